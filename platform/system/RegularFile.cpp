/*
 * Opens a path read-only without blocking and accepts it only as a regular file, recording its
 * fstat identity and a coarse clock reading taken just before. Each read checks with fstat that
 * the size is unchanged and then loops on pread, so a file that grew or shrank is reported as
 * changed rather than returned as other bytes.
 */
#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {

// Opened without blocking, so that a pipe with no writer cannot hold the caller.
RegularFile::RegularFile(const std::string& path)
    : path_(path), file_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

Status RegularFile::Open(const std::string& path, std::unique_ptr<RegularFile>& file, bool* opened) {
  std::unique_ptr<RegularFile> made(new RegularFile(path));
  // errno is saved at once, as the constructor's open set it and the calls that build the failure
  // may overwrite it.
  const int error = errno;
  if (opened) *opened = made->file_.valid();
  if (!made->file_.valid()) return made->Failure(std::strerror(error));
  // The clock is read before fstat, so any later change is stamped no earlier than this reading.
  clock_gettime(CLOCK_REALTIME_COARSE, &made->lookedAt_);
  struct stat& info = made->identity_;
  if (fstat(made->file_.get(), &info) != 0) return made->Failure(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return made->Failure("it is a folder");
  if (!S_ISREG(info.st_mode)) return made->Failure("it is not a regular file");
  file = std::move(made);
  return Status::Ok();
}

Status RegularFile::Failure(const std::string& what) const {
  return Status::UnreadableFile("cannot read '" + path_ + "': " + what);
}

Status RegularFile::ReadFailure(const std::string& what) {
  readFailed_ = true;
  return Failure(what);
}

Status RegularFile::Read(uint64_t offset, std::span<uint8_t> into) {
  constexpr const char* kChanged = "the file changed size while it was read";
  struct stat info {};
  if (fstat(file_.get(), &info) != 0) return ReadFailure(std::strerror(errno));
  const uint64_t size = Size();
  if (static_cast<uint64_t>(info.st_size) != size) return ReadFailure(kChanged);
  if (offset > size || into.size() > size - offset) return ReadFailure("cannot read past the end of the file");
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = pread(file_.get(), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadFailure(std::strerror(errno));
    // pread returning 0 before the end means the file shrank after the size check.
    if (got == 0) return ReadFailure(kChanged);
    done += static_cast<size_t>(got);
  }
  return Status::Ok();
}

}  // namespace platform
