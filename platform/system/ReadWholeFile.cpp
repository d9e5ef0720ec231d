#include "platform/system/ReadWholeFile.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "platform/system/RegularFile.h"

namespace platform {
namespace {

constexpr uint64_t kMaxFileSize = 0x7FFFFFFF;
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

FileBytes::FileBytes(std::shared_ptr<KeptFile> kept) : size_(kept->Size()), kept_(std::move(kept)) {}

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

namespace {

// Opens path for reading if it is a regular file that a movie can hold.
Status OpenForMovie(const std::string& path, std::unique_ptr<RegularFile>& file, bool* opened = nullptr) {
  if (Status status = RegularFile::Open(path, file, opened); !status.ok()) return status;
  if (file->Size() > kMaxFileSize) return file->Failure("the file is too large for a movie");
  return Status::Ok();
}

Status ReadOpenFile(RegularFile& file, FileBytes& bytes) {
  try {
    FileBytes data(file.Size());
    if (Status status = file.Read(0, {data.data(), data.size()}); !status.ok()) return status;
    bytes = std::move(data);
  } catch (const std::bad_alloc&) {
    return file.Failure("there is not enough memory for it");
  }
  return Status::Ok();
}

}  // namespace

Status ReadWholeFile(const std::string& path, FileBytes& bytes, bool* opened) {
  std::unique_ptr<RegularFile> file;
  if (Status status = OpenForMovie(path, file, opened); !status.ok()) return status;
  return ReadOpenFile(*file, bytes);
}

Status SnapshotFile(const std::string& path, FileBytes& bytes) {
  // A file used again and again (the same arrow on every page) is opened once.
  if (auto known = KeptFile::Known(path)) {
    bytes = FileBytes(std::move(known));
    return Status::Ok();
  }
  std::unique_ptr<RegularFile> file;
  if (Status status = OpenForMovie(path, file); !status.ok()) return status;
  std::shared_ptr<KeptFile> kept;
  if (Status status = KeptFile::Keep(file->Descriptor(), path, kept); !status.ok()) return status;
  bytes = FileBytes(std::move(kept));
  return Status::Ok();
}

}  // namespace platform
