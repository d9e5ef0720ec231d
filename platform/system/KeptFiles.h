#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "platform/system/Unexported.h"

namespace platform {

class KeptFile;

// Every KeptFile alive: by device and inode, to be shared, and by leased descriptor,
// for the lease watcher. Locked after a KeptFile's own lock, never before one; shared
// by lookups, so that threads making pictures at once do not wait on one another.
struct PLATFORM_UNEXPORTED KeptFiles {
  std::shared_mutex mutex;
  // Taken before a file's lock and the table's to add a file to the table. A fork
  // holds it from its start, so that the files it waits for are all it finds.
  std::mutex publishing;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<KeptFile>> byFile;
  std::map<int, std::weak_ptr<KeptFile>> byLease;
  // Leases hold at most a quarter of the process's descriptors, so that an album of
  // many thousand pictures leaves the caller room; past it files are copied. True,
  // with a lease counted, when one more may be taken; each is given back once.
  bool ReserveLease();
  void ReturnLease();
  std::atomic<size_t> leased{0};
  // A quarter of the descriptor limit as last read. It is read again every few
  // leases rather than at each, so a limit the caller lowers is heeded within a
  // few files (and a lease past the true limit is simply refused by the kernel).
  std::atomic<size_t> quarter{0};

  // The files a fork holds until it is done.
  std::vector<std::shared_ptr<KeptFile>> heldForFork;
};

// The process's table, made with its fork handlers when first needed.
PLATFORM_UNEXPORTED KeptFiles& TheKeptFiles();

// The lease watcher's call when the lease on `fd` breaks: the file it keeps is preserved.
PLATFORM_UNEXPORTED void OnLeaseBroken(int fd);

}  // namespace platform
