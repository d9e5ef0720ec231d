#include "swf/core/ReadWholeFile.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace swf {
namespace {

constexpr long kMaxFileSize = 0x7FFFFFFF;
constexpr size_t kMapFrom = 64 * 1024;

Status Failure(const std::string& path, const char* what) {
  return Status::Error("cannot read '" + path + "': " + what);
}

}  // namespace

FileBytes::FileBytes(size_t size) : size_(size) {
  if (size >= kMapFrom) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    data_ = std::unique_ptr<uint8_t[], Release>(static_cast<uint8_t*>(mapped), Release{size});
  } else {
    data_ = std::unique_ptr<uint8_t[], Release>(new uint8_t[size], Release{0});
  }
}

FileBytes::FileBytes(std::span<const uint8_t> bytes) : FileBytes(bytes.size()) {
  std::copy(bytes.begin(), bytes.end(), data_.get());
}

void FileBytes::Release::operator()(uint8_t* data) const {
  if (mappedSize) {
    munmap(data, mappedSize);
  } else {
    delete[] data;
  }
}

Status ReadWholeFile(const std::string& path, FileBytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Failure(path, std::strerror(errno));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);

  if (std::fseek(file, 0, SEEK_END) != 0) return Failure(path, std::strerror(errno));
  const long size = std::ftell(file);
  if (size < 0) return Failure(path, std::strerror(errno));
  if (size > kMaxFileSize) return Failure(path, "the file is too large for a movie");
  std::rewind(file);

  try {
    FileBytes data(static_cast<size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file) != data.size()) {
      return Failure(path, std::ferror(file) ? std::strerror(errno) : "the file ended early");
    }
    bytes = std::move(data);
  } catch (const std::bad_alloc&) {
    return Failure(path, "there is not enough memory for it");
  }
  return Status::Ok();
}

}  // namespace swf
