#include "platform/system/KeptFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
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

KeptFile::KeptFile(const std::string& path, const struct stat& identity, const timespec& readAt)
    : path_(path), identity_(identity), readAt_(readAt), size_(static_cast<uint64_t>(identity.st_size)) {}

KeptFile::~KeptFile() {
  KeptFiles& all = TheKeptFiles();
  {
    std::lock_guard lock(all.mutex);
    // Out of the watcher's table before the descriptor's number can be another's.
    if (leased_ >= 0) all.byLease.erase(leased_);
    const auto key = std::make_pair(identity_.st_dev, identity_.st_ino);
    if (auto found = all.byFile.find(key); found != all.byFile.end() && found->second.expired()) {
      all.byFile.erase(found);
    }
  }
  if (leased_ >= 0) {
    close(leased_);  // gives the lease up
    all.ReturnLease();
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
  std::shared_lock lock(same->mutex_);
  return same->lost_ == 0 && same->Unchanged(now) ? same : nullptr;
}

std::shared_ptr<KeptFile> KeptFile::Known(const std::string& path) {
  struct stat now {};
  if (stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return nullptr;
  return Same(now);
}

Status KeptFile::Keep(std::unique_ptr<RegularFile> file, std::shared_ptr<KeptFile>& kept) {
  const struct stat& now = file->Identity();
  if (auto same = Same(now)) {
    kept = std::move(same);
    return Status::Ok();
  }

  KeptFiles& all = TheKeptFiles();
  const int fd = file->Descriptor();
  std::shared_ptr<KeptFile> made(new KeptFile(file->Path(), now, file->LookedAt()));
  // Others find it from here on and wait for its bytes, and so do the lease watcher
  // and a fork about to happen: the lease is taken after the table's lock is given
  // back, so that threads keeping files at once do not wait on each other's calls,
  // yet it never breaks, nor is forked, unseen.
  std::unique_lock publish(all.publishing);
  std::lock_guard madeLock(made->mutex_);
  const bool mayLease = all.ReserveLease();
  {
    std::lock_guard lock(all.mutex);
    all.byFile[{now.st_dev, now.st_ino}] = made;
    if (mayLease) all.byLease[fd] = made;
  }
  publish.unlock();
  if (mayLease && TakeReadLease(fd, OnLeaseBroken)) {
    made->leased_ = file->ReleaseDescriptor();
  } else if (mayLease) {
    {
      std::lock_guard lock(all.mutex);
      all.byLease.erase(fd);
    }
    all.ReturnLease();
  }
  // Bytes that could not be kept are lost for those who found the file meanwhile too.
  if (made->leased_ < 0 && !StoreCopy(fd, made->size_, made->stored_)) {
    try {
      made->memory_.reset(new uint8_t[made->size_]);
    } catch (const std::bad_alloc&) {
      made->lost_ = ENOMEM;
      return file->Failure("there is not enough memory for it");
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
  std::shared_lock lock(mutex_);
  return stored_;
}

void KeptFile::Preserve() {
  std::lock_guard lock(mutex_);
  PreserveLocked();
}

bool KeptFile::Checked() const { return checked_.load(std::memory_order_acquire); }

void KeptFile::SetChecked() { checked_.store(true, std::memory_order_release); }

void KeptFile::HoldForFork() {
  mutex_.lock();
  PreserveLocked();
}

void KeptFile::ReleaseAfterFork(bool child) {
  if (child) {
    new (&mutex_) std::shared_mutex;
  } else {
    mutex_.unlock();
  }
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
  {
    std::lock_guard lock(all.mutex);
    all.byLease.erase(leased_);
  }
  close(leased_);
  leased_ = -1;
  all.ReturnLease();
}

Status KeptFile::Read(uint64_t offset, std::span<uint8_t> into) {
  std::shared_lock lock(mutex_);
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
  {
    // A lease still held is the check that the file is unchanged.
    std::shared_lock lock(mutex_);
    if (leased_ < 0 || fcntl(leased_, F_GETLEASE) == F_RDLCK) return CopyOutLocked(out);
  }
  std::lock_guard lock(mutex_);
  if (leased_ >= 0 && fcntl(leased_, F_GETLEASE) != F_RDLCK) {
    // One breaking now is given up once the bytes are in the store: the writer
    // waits until then. One the kernel ended (a watcher that did not answer within
    // the lease-break-time) is told apart by the file's size and modification time.
    struct stat now {};
    if (fstat(leased_, &now) != 0) return errno;
    if (now.st_size != identity_.st_size || !SameTime(now.st_mtim, identity_.st_mtim)) return ESTALE;
    PreserveLocked();
  }
  return CopyOutLocked(out);
}

int KeptFile::CopyOutLocked(int out) const {
  if (lost_) return lost_;
  if (leased_ >= 0) return KernelCopy(leased_, 0, out, nullptr, size_);
  if (stored_.Fd >= 0) return StoreCopyOut(stored_, out);
  return WriteAll(out, memory_.get(), size_);
}

}  // namespace platform
