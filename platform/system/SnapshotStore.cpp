#include "platform/system/SnapshotStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/FileDescriptor.h"
#include "platform/system/FileLease.h"

namespace platform {
namespace {

// Ranges start on page boundaries, where the kernel can share blocks.
uint64_t RoundUp(uint64_t size) {
  static const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

// The largest file size this process may write: the kernel ends a process that
// writes past it with SIGXFSZ, so the store stays below it instead.
uint64_t FileSizeLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

}  // namespace

// One file of the store: the room handed out up to its end, and the room given back
// before the end, kept apart from its neighbours (given-back neighbours are joined)
// and never touching the end (the file is cut short instead). So when no range is
// live any more the file is empty.
struct StoreFile {
  int fd = -1;
  uint64_t end = 0;
  size_t live = 0;
  std::map<uint64_t, uint64_t> free;  // offset -> length
  // Shared with another process since a fork: see AfterFork.
  bool shared = false;

  // The first room given back that holds `size` bytes, else room at the end; false
  // when the room found would reach past `limit`.
  bool Take(size_t size, uint64_t limit, uint64_t& offset) {
    const uint64_t length = RoundUp(size);
    auto hole = std::find_if(free.begin(), free.end(), [length](const auto& room) { return room.second >= length; });
    offset = hole != free.end() ? hole->first : end;
    if (offset + size > limit) return false;
    if (hole == free.end()) {
      end += length;
    } else if (hole->second == length) {
      free.erase(hole);
    } else {
      auto rest = free.extract(hole);
      rest.key() += length;
      rest.mapped() -= length;
      free.insert(std::move(rest));
    }
    ++live;
    return true;
  }

  // Room given back before the end stays in the file, to be handed out again, until
  // the ranges after it go too: then one cut gives it all back at once.
  void GiveBack(uint64_t offset, size_t size) {
    --live;
    if (shared) return;
    const uint64_t length = RoundUp(size);
    auto next = free.lower_bound(offset);
    auto previous = next == free.begin() ? free.end() : std::prev(next);
    const bool afterPrevious = previous != free.end() && previous->first + previous->second == offset;
    const bool beforeNext = next != free.end() && offset + length == next->first;
    if (offset + length == end) {
      end = afterPrevious ? previous->first : offset;
      if (afterPrevious) free.erase(previous);
      ftruncate(fd, static_cast<off_t>(end));
      return;
    }
    if (afterPrevious) {
      previous->second += length;
      if (beforeNext) {
        previous->second += next->second;
        free.erase(next);
      }
    } else if (beforeNext) {
      auto joined = free.extract(next);
      joined.key() = offset;
      joined.mapped() += length;
      free.insert(std::move(joined));
    } else {
      // Without memory for the entry the room is not handed out again.
      try {
        free.emplace(offset, length);
      } catch (const std::bad_alloc&) {
      }
    }
  }
};

namespace {

// The file new ranges go to, opened when first needed, and every file with live
// ranges, each reached through its ranges.
struct Store {
  std::mutex mutex;
  StoreFile* current = nullptr;
  bool unavailable = false;  // the temporary folder refused the file

  StoreFile* Current() {
    if (current || unavailable) return current;
    auto* file = new (std::nothrow) StoreFile;
    if (!file) return nullptr;
    const char* tmp = std::getenv("TMPDIR");
    file->fd = open(tmp && *tmp ? tmp : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file->fd < 0) {
      delete file;
      unavailable = true;
    } else {
      current = file;
    }
    return current;
  }

  // A forked child shares the store's file with its parent: the same bytes, one
  // end for both, but each process's own idea of which room is free. Were either
  // to go on handing out room, punching holes or cutting the file short, it would
  // overwrite or empty pictures the other still holds. So after a fork both sides
  // leave a file with live ranges as it is: its ranges stay readable, and it is closed once this process gives back its
  // last one (the kernel frees it when the other process has closed it too). New
  // pictures go to a file of each process's own. A file without live ranges is
  // kept by the parent and closed by the child, which holds nothing in it. (Other
  // ways of starting a process run a program at once, and the file is closed on
  // exec.)
  void AfterFork(bool child) {
    if (!current) return;
    if (current->live > 0) {
      current->shared = true;
      current = nullptr;
    } else if (child) {
      close(current->fd);
      delete current;
      current = nullptr;
    }
  }
};

Store& TheStore() {
  static Store* store = [] {
    auto* made = new Store;  // lives as long as the process, like its files
    // The lock is held across the fork, so the child never inherits it taken.
    pthread_atfork([] { TheStore().mutex.lock(); },
                   [] {
                     TheStore().AfterFork(false);
                     TheStore().mutex.unlock();
                   },
                   [] {
                     TheStore().AfterFork(true);
                     TheStore().mutex.unlock();
                   });
    return made;
  }();
  return *store;
}

// True when the kernel may fall back to another way of copying.
bool Unsupported(int error) { return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS; }

// Copies with copy_file_range where the two files allow it (block sharing or an
// in-kernel copy), else with sendfile, which copies between any two files.
// `outOffset` null means the current position of `out`.
int KernelCopy(int in, uint64_t inOffset, int out, const uint64_t* outOffset, size_t size) {
  loff_t from = static_cast<loff_t>(inOffset);
  loff_t to = outOffset ? static_cast<loff_t>(*outOffset) : 0;
  bool useSendfile = false;
  while (size > 0) {
    ssize_t copied;
    if (!useSendfile) {
      copied = copy_file_range(in, &from, out, outOffset ? &to : nullptr, size, 0);
      if (copied < 0 && Unsupported(errno) && !outOffset) {
        useSendfile = true;
        continue;
      }
    } else {
      off_t offset = from;
      copied = sendfile(out, in, &offset, size);
      if (copied > 0) from = offset;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) return errno;
    if (copied == 0) return EIO;  // the source ended early
    size -= static_cast<size_t>(copied);
  }
  return 0;
}

}  // namespace

bool StoreCopy(int source, size_t size, StoredRange& range) {
  const uint64_t limit = FileSizeLimit();
  Store& store = TheStore();
  StoreFile* file;
  uint64_t offset;
  {
    std::lock_guard lock(store.mutex);
    file = store.Current();
    if (!file || !file->Take(size, limit, offset)) return false;
  }
  const int fd = file->fd;
  range = StoredRange{fd, offset, size, file};
  int code = KernelCopy(source, 0, fd, &offset, size);
  if (Unsupported(code)) {
    // Between two file systems only sendfile copies, and it writes at the file's
    // position: a description of the store of this copy's own has one.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    platform::FileDescriptor own(open(self.c_str(), O_WRONLY | O_CLOEXEC));
    if (!own.valid() || lseek(own.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
      code = errno;
    } else {
      code = KernelCopy(source, 0, own.get(), nullptr, size);
    }
  }
  if (code != 0) {
    StoreRelease(range);
    range = StoredRange{};
  }
  return code == 0;
}

void StoreRelease(const StoredRange& range) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  StoreFile* file = range.File;
  file->GiveBack(range.Offset, range.Size);
  if (file->shared && file->live == 0) {
    close(file->fd);
    delete file;
  }
}

int StoreCopyOut(const StoredRange& range, int out) {
  return KernelCopy(range.Fd, range.Offset, out, nullptr, range.Size);
}

namespace {

// Every KeptFile alive: by device and inode, to be shared, and by leased descriptor,
// for the lease watcher. Locked after a KeptFile's own lock, never before one; shared
// by lookups, so that threads making pictures at once do not wait on one another.
struct KeptFiles {
  std::shared_mutex mutex;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<KeptFile>> byFile;
  std::map<int, std::weak_ptr<KeptFile>> byLease;
  // Leases hold at most a quarter of the process's descriptors, so that an album of
  // many thousand pictures leaves the caller room; past it files are copied.
  size_t leased = 0;
  bool MayLease() const {
    rlimit limit;
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 && leased < limit.rlim_cur / 4;
  }

  // Leased files that a process forks with would be the parent's alone to watch, so
  // they are copied into the store first and their leases given up.
  std::vector<std::shared_ptr<KeptFile>> Leased() {
    std::vector<std::shared_ptr<KeptFile>> all;
    for (auto& [fd, kept] : byLease) {
      if (auto alive = kept.lock()) all.push_back(std::move(alive));
    }
    return all;
  }
};

void OnLeaseBroken(int fd);

KeptFiles& TheKeptFiles() {
  static KeptFiles* files = [] {
    TheStore();  // its fork handlers are registered first, so they run after these
    auto* made = new KeptFiles;  // lives as long as the process, like the store
    pthread_atfork(
        [] {
          KeptFiles& all = TheKeptFiles();
          for (;;) {
            std::unique_lock lock(all.mutex);
            auto leased = all.Leased();
            if (leased.empty()) {
              lock.release();  // held until after the fork
              return;
            }
            lock.unlock();
            for (auto& kept : leased) kept->Preserve();
          }
        },
        [] { TheKeptFiles().mutex.unlock(); },
        // The child's one thread took the lock under its parent's thread id, by which a
        // reader-writer lock tells its writer: a fresh lock takes its place.
        [] { new (&TheKeptFiles().mutex) std::shared_mutex; });
    return made;
  }();
  return *files;
}

void OnLeaseBroken(int fd) {
  std::shared_ptr<KeptFile> kept;
  {
    KeptFiles& all = TheKeptFiles();
    std::shared_lock lock(all.mutex);
    if (auto found = all.byLease.find(fd); found != all.byLease.end()) kept = found->second.lock();
  }
  if (kept) kept->Preserve();
}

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
