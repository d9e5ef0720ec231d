#include "platform/system/SnapshotStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "platform/system/FileDescriptor.h"
#include "platform/system/KernelCopy.h"
#include "platform/system/StoreFile.h"

namespace platform {
namespace {

// The largest file size this process may write: the kernel ends a process that
// writes past it with SIGXFSZ, so the store stays below it instead.
uint64_t FileSizeLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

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
  if (CopyUnsupported(code)) {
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

void RegisterStoreForkHandlers() { TheStore(); }

}  // namespace platform
