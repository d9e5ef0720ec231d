#include "swf/core/SnapshotStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "platform/FileDescriptor.h"

namespace swf {
namespace {

// Ranges start on page boundaries, so that each can be mapped on its own.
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
    fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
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
      // Without memory for the entry the room stays empty but is not handed out again.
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
  // leave a file with live ranges as it is: its ranges stay readable and are only
  // unmapped when given back, and it is closed once this process gives back its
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
  range = StoredRange{fd, offset, size, nullptr, file};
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
  bool ok = code == 0;
  if (ok) {
    void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(offset));
    ok = view != MAP_FAILED;
    if (ok) range.View = static_cast<const uint8_t*>(view);
  }
  if (!ok) StoreRelease(range);
  return ok;
}

void StoreRelease(const StoredRange& range) {
  if (range.View) munmap(const_cast<uint8_t*>(range.View), range.Size);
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

}  // namespace swf
