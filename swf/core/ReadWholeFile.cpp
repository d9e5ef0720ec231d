/*
 * Reads a file into a FileBytes, which holds its bytes in one of three ways: heap memory below 64
 * KiB, a private anonymous mapping from there up, or a range of the snapshot store. The Release
 * deleter frees each kind in its own way. Both entry points open without blocking and accept only
 * a regular file no larger than kMaxFileSize. SnapshotFile tries the store for large files before
 * falling back to a plain read.
 */
#include "swf/core/ReadWholeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/FileDescriptor.h"

namespace swf {
namespace {

// 0x7FFFFFFF is the largest value a signed 32-bit length holds.
constexpr off_t kMaxFileSize = 0x7FFFFFFF;
constexpr size_t kMapFrom = 64 * 1024;

Status Failure(const std::string& path, const char* what) {
  return Status::UnreadableFile("cannot read '" + path + "': " + what);
}

}  // namespace

FileBytes::FileBytes(size_t size) : size_(size) {
  if (size >= kMapFrom) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    data_ = std::unique_ptr<uint8_t[], Release>(static_cast<uint8_t*>(mapped), Release{size, {}});
  } else {
    data_ = std::unique_ptr<uint8_t[], Release>(new uint8_t[size], Release{});
  }
}

FileBytes::FileBytes(const StoredRange& range)
    : data_(const_cast<uint8_t*>(range.View), Release{0, range}), size_(range.Size) {}

FileBytes::FileBytes(std::span<const uint8_t> bytes) : FileBytes(bytes.size()) {
  std::copy(bytes.begin(), bytes.end(), data_.get());
}

// A store range is marked by a valid Fd and a mapping by a nonzero size; heap memory leaves both
// at their defaults.
void FileBytes::Release::operator()(uint8_t* data) const {
  if (stored.Fd >= 0) {
    StoreRelease(stored);
  } else if (mappedSize) {
    munmap(data, mappedSize);
  } else {
    delete[] data;
  }
}

namespace {

// Opens path for reading if it is a regular file that a movie can hold.
Status OpenRegularFile(const std::string& path, platform::FileDescriptor& file, size_t& size) {
  if (!file.valid()) return Failure(path, std::strerror(errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Failure(path, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Failure(path, "it is a folder");
  // Pipes and devices have no size and may never end.
  if (!S_ISREG(info.st_mode)) return Failure(path, "it is not a regular file");
  if (info.st_size > kMaxFileSize) return Failure(path, "the file is too large for a movie");
  size = static_cast<size_t>(info.st_size);
  return Status::Ok();
}

Status ReadOpenFile(const std::string& path, int fd, size_t size, FileBytes& bytes) {
  try {
    // The bytes reach the caller only once all of them have arrived, so on failure the caller's
    // bytes keep what they held; a failed allocation arrives as bad_alloc.
    FileBytes data(size);
    size_t done = 0;
    // read may return less than asked for; the loop retries after a signal and takes 0 to mean the
    // file is shorter than fstat reported.
    while (done < data.size()) {
      const ssize_t got = read(fd, data.data() + done, data.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Failure(path, std::strerror(errno));
      if (got == 0) return Failure(path, "the file ended early");
      done += static_cast<size_t>(got);
    }
    bytes = std::move(data);
  } catch (const std::bad_alloc&) {
    return Failure(path, "there is not enough memory for it");
  }
  return Status::Ok();
}

// Opened without blocking, so that a pipe with no writer cannot hold the caller.
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

}  // namespace

Status ReadWholeFile(const std::string& path, FileBytes& bytes, bool* opened) {
  platform::FileDescriptor file(OpenForReading(path));
  // This is set even when the file is then refused, so a caller can tell a path that could not be
  // opened from a file that was rejected.
  if (opened) *opened = file.valid();
  size_t size = 0;
  if (Status status = OpenRegularFile(path, file, size); !status.ok()) return status;
  return ReadOpenFile(path, file.get(), size, bytes);
}

Status SnapshotFile(const std::string& path, FileBytes& bytes) {
  platform::FileDescriptor file(OpenForReading(path));
  size_t size = 0;
  if (Status status = OpenRegularFile(path, file, size); !status.ok()) return status;
  // Small files cost less in memory than a page of the store and its copies.
  StoredRange range;
  // When the store refuses the copy, the file is read into memory like any other.
  if (size >= kMapFrom && StoreCopy(file.get(), size, range)) {
    bytes = FileBytes(range);
    return Status::Ok();
  }
  return ReadOpenFile(path, file.get(), size, bytes);
}

}  // namespace swf
