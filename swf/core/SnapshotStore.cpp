#include "swf/core/SnapshotStore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/FileDescriptor.h"

namespace swf {
namespace {

// Ranges start on page boundaries, so that each can be mapped on its own.
uint64_t RoundUp(uint64_t size) {
  static const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

// The store's file and how much of it is handed out. When no range is live any
// more the file is emptied and filled again from the start.
struct Store {
  std::mutex mutex;
  int fd = -2;  // -2: not opened yet; -1: not available
  uint64_t end = 0;
  size_t live = 0;

  int Open() {
    if (fd == -2) {
      const char* tmp = std::getenv("TMPDIR");
      fd = open(tmp && *tmp ? tmp : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    return fd;
  }
};

Store& TheStore() {
  static Store* store = new Store;  // lives as long as the process, like its file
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
  Store& store = TheStore();
  uint64_t offset;
  int fd;
  {
    std::lock_guard lock(store.mutex);
    fd = store.Open();
    if (fd < 0) return false;
    offset = store.end;
    store.end += RoundUp(size);
    ++store.live;
  }
  range = StoredRange{fd, offset, size, nullptr};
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
  if (--store.live == 0) {
    ftruncate(store.fd, 0);
    store.end = 0;
  } else {
    fallocate(store.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(range.Offset),
              static_cast<off_t>(RoundUp(range.Size)));
  }
}

int StoreCopyOut(const StoredRange& range, int out) {
  return KernelCopy(range.Fd, range.Offset, out, nullptr, range.Size);
}

}  // namespace swf
