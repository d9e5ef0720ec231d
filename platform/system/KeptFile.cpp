#include "platform/system/KeptFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <shared_mutex>
#include <utility>

#include "platform/system/FileLease.h"
#include "platform/system/KeptFiles.h"
#include "platform/system/KernelCopy.h"

namespace platform {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

int ReadAt(int fd, uint64_t offset, std::span<uint8_t> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return EIO;  // the file ended early
    done += static_cast<size_t>(got);
  }
  return 0;
}

int WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return 0;
}

}  // namespace

KeptFile::KeptFile(const std::string& path, const struct stat& identity)
    : path_(path), identity_(identity), size_(static_cast<uint64_t>(identity.st_size)) {}

KeptFile::~KeptFile() {
  if (leased_ >= 0) {
    KeptFiles& all = TheKeptFiles();
    std::lock_guard lock(all.mutex);
    all.byLease.erase(leased_);
    --all.leased;
    close(leased_);  // gives the lease up
  }
  {
    KeptFiles& all = TheKeptFiles();
    std::lock_guard lock(all.mutex);
    const auto key = std::make_pair(identity_.st_dev, identity_.st_ino);
    if (auto found = all.byFile.find(key); found != all.byFile.end() && found->second.expired()) {
      all.byFile.erase(found);
    }
  }
  if (stored_.Fd >= 0) StoreRelease(stored_);
}

Status KeptFile::Failure(int error) const {
  return Status::UnreadableFile("cannot read '" + path_ + "': " + std::strerror(error));
}

// Identity and times as when kept. A file still leased was opened by no writer
// since. Otherwise the times tell, but the kernel stamps a change with a clock that
// ticks coarsely, so a file changed in the tick it was read in may look unchanged
// later: they are trusted only when the change time lies before the reading.
bool KeptFile::Unchanged(const struct stat& now) const {
  return now.st_dev == identity_.st_dev && now.st_ino == identity_.st_ino && now.st_size == identity_.st_size &&
         SameTime(now.st_mtim, identity_.st_mtim) && SameTime(now.st_ctim, identity_.st_ctim) &&
         (leased_ >= 0 || Before(identity_.st_ctim, readAt_));
}

// The KeptFile of the file whose identity and times are `now`, if it is kept and unchanged.
std::shared_ptr<KeptFile> KeptFile::Same(const struct stat& now) {
  std::shared_ptr<KeptFile> same;
  {
    KeptFiles& all = TheKeptFiles();
    std::shared_lock lock(all.mutex);
    if (auto found = all.byFile.find({now.st_dev, now.st_ino}); found != all.byFile.end()) same = found->second.lock();
  }
  if (!same) return nullptr;
  std::lock_guard lock(same->mutex_);
  return same->lost_ == 0 && same->Unchanged(now) ? same : nullptr;
}

std::shared_ptr<KeptFile> KeptFile::Known(const std::string& path) {
  struct stat now {};
  if (stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return nullptr;
  return Same(now);
}

Status KeptFile::Keep(int fd, const std::string& path, std::shared_ptr<KeptFile>& kept) {
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME_COARSE, &readAt);
  struct stat now {};
  if (fstat(fd, &now) != 0) return Status::UnreadableFile("cannot read '" + path + "': " + std::strerror(errno));
  if (auto same = Same(now)) {
    kept = std::move(same);
    return Status::Ok();
  }

  KeptFiles& all = TheKeptFiles();
  const auto key = std::make_pair(now.st_dev, now.st_ino);
  std::shared_ptr<KeptFile> made(new KeptFile(path, now));
  made->readAt_ = readAt;
  // Others find it from here on, and wait for its bytes.
  std::lock_guard madeLock(made->mutex_);
  {
    std::lock_guard lock(all.mutex);
    all.byFile[key] = made;
    if (all.MayLease()) {
      const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (own >= 0) {
        // Known to the watcher before the lease can break.
        all.byLease[own] = made;
        if (TakeReadLease(own, OnLeaseBroken)) {
          made->leased_ = own;
          ++all.leased;
        } else {
          all.byLease.erase(own);
          close(own);
        }
      }
    }
  }
  // Bytes that could not be kept are lost for those who found the file meanwhile too.
  if (made->leased_ < 0 && !StoreCopy(fd, made->size_, made->stored_)) {
    try {
      made->memory_.reset(new uint8_t[made->size_]);
    } catch (const std::bad_alloc&) {
      made->lost_ = ENOMEM;
      return Status::UnreadableFile("cannot read '" + path + "': there is not enough memory for it");
    }
    if (int error = ReadAt(fd, 0, {made->memory_.get(), made->size_})) {
      made->lost_ = error;
      return made->Failure(error);
    }
  }
  kept = made;
  return Status::Ok();
}

StoredRange KeptFile::Stored() const {
  std::lock_guard lock(mutex_);
  return stored_;
}

void KeptFile::Preserve() {
  std::lock_guard lock(mutex_);
  PreserveLocked();
}

bool KeptFile::Checked() const {
  std::lock_guard lock(mutex_);
  return checked_;
}

void KeptFile::SetChecked() {
  std::lock_guard lock(mutex_);
  checked_ = true;
}

// The writer that broke the lease waits until it is given up, so the bytes are
// still those kept.
void KeptFile::PreserveLocked() {
  if (leased_ < 0) return;
  if (!StoreCopy(leased_, size_, stored_)) {
    try {
      memory_.reset(new uint8_t[size_]);
      lost_ = ReadAt(leased_, 0, {memory_.get(), size_});
    } catch (const std::bad_alloc&) {
      lost_ = ENOMEM;
    }
  }
  KeptFiles& all = TheKeptFiles();
  std::lock_guard lock(all.mutex);
  all.byLease.erase(leased_);
  --all.leased;
  close(leased_);
  leased_ = -1;
}

Status KeptFile::Read(uint64_t offset, std::span<uint8_t> into) {
  std::lock_guard lock(mutex_);
  if (offset > size_ || into.size() > size_ - offset) return Failure(EINVAL);
  if (lost_) return Failure(lost_);
  int error = 0;
  if (leased_ >= 0) {
    error = ReadAt(leased_, offset, into);
  } else if (stored_.Fd >= 0) {
    error = ReadAt(stored_.Fd, stored_.Offset + offset, into);
  } else {
    std::memcpy(into.data(), memory_.get() + offset, into.size());
  }
  return error ? Failure(error) : Status::Ok();
}

int KeptFile::CopyOut(int out) {
  std::lock_guard lock(mutex_);
  if (lost_) return lost_;
  if (leased_ >= 0) {
    // The lease is the check that the file is unchanged. One breaking now is given
    // up once the bytes are in the store: the writer waits until then. One the
    // kernel ended (a watcher that did not answer within the lease-break-time) is
    // told apart by the file's size and modification time.
    if (fcntl(leased_, F_GETLEASE) == F_RDLCK) return KernelCopy(leased_, 0, out, nullptr, size_);
    struct stat now {};
    if (fstat(leased_, &now) != 0) return errno;
    if (now.st_size != identity_.st_size || !SameTime(now.st_mtim, identity_.st_mtim)) return ESTALE;
    PreserveLocked();
    if (lost_) return lost_;
  }
  if (stored_.Fd >= 0) return StoreCopyOut(stored_, out);
  return WriteAll(out, memory_.get(), size_);
}

}  // namespace platform
