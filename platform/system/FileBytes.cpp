/*
 * Allocates and frees the buffers behind FileBytes: the size constructor maps large buffers and
 * takes small ones from the heap, and the Release deleter records which by mappedSize, so one
 * unique_ptr type frees both.
 */
#include "platform/system/FileBytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/system/KeptFile.h"

namespace platform {
namespace {

constexpr size_t kMapFrom = 64 * 1024;  // smaller buffers come from the heap

}  // namespace

FileBytes::FileBytes(size_t size) : size_(size) {
  if (size >= kMapFrom) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    data_ = std::unique_ptr<uint8_t[], Release>(static_cast<uint8_t*>(mapped), Release{size});
  } else {
    data_ = std::unique_ptr<uint8_t[], Release>(new uint8_t[size], Release{});
  }
}

// data_ stays null; the size comes from the kept file.
FileBytes::FileBytes(std::shared_ptr<KeptFile> kept) : size_(kept->Size()), kept_(std::move(kept)) {}

FileBytes::FileBytes(std::span<const uint8_t> bytes) : FileBytes(bytes.size()) {
  std::copy(bytes.begin(), bytes.end(), data_.get());
}

void FileBytes::Release::operator()(uint8_t* data) const {
  // A nonzero size marks an mmap, which munmap needs back.
  if (mappedSize) {
    munmap(data, mappedSize);
  } else {
    delete[] data;
  }
}

}  // namespace platform
