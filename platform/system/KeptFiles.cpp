#include "platform/system/KeptFiles.h"

#include <pthread.h>
#include <sys/resource.h>

#include <mutex>
#include <new>

#include "platform/system/KeptFile.h"
#include "platform/system/SnapshotStore.h"

namespace platform {

namespace {

constexpr size_t kLimitReadEvery = 16;  // leases

}  // namespace

bool KeptFiles::ReserveLease() {
  const size_t taken = leased.fetch_add(1, std::memory_order_relaxed);
  if (taken % kLimitReadEvery == 0 || taken >= quarter.load(std::memory_order_relaxed)) {
    rlimit limit;
    quarter.store(getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur / 4 : 0, std::memory_order_relaxed);
  }
  if (taken < quarter.load(std::memory_order_relaxed)) return true;
  ReturnLease();
  return false;
}

void KeptFiles::ReturnLease() { leased.fetch_sub(1, std::memory_order_relaxed); }

KeptFiles& TheKeptFiles() {
  static KeptFiles* files = [] {
    RegisterStoreForkHandlers();  // first, so that they run after these
    auto* made = new KeptFiles;   // lives as long as the process, like the store
    // A fork waits until no thread keeps, reads or preserves a file, and holds every
    // file's lock and the table's until it is done: a child of a thread keeping a
    // file would otherwise find it half kept and its lock taken for ever. Leased
    // files would be the parent's alone to watch, so they are copied into the store
    // and their leases given up first.
    pthread_atfork(
        [] {
          KeptFiles& all = TheKeptFiles();
          all.publishing.lock();
          {
            std::shared_lock lock(all.mutex);
            for (auto& [file, kept] : all.byFile) {
              if (auto alive = kept.lock()) all.heldForFork.push_back(std::move(alive));
            }
          }
          for (auto& kept : all.heldForFork) kept->HoldForFork();
          all.mutex.lock();
        },
        [] {
          KeptFiles& all = TheKeptFiles();
          all.mutex.unlock();
          for (auto& kept : all.heldForFork) kept->ReleaseAfterFork(false);
          all.publishing.unlock();
          all.heldForFork.clear();
        },
        // The child's one thread took the locks under its parent's thread id, by which
        // a reader-writer lock tells its writer: fresh locks take their place. The
        // child holds no lease, whatever its parent's threads had counted meanwhile.
        [] {
          KeptFiles& all = TheKeptFiles();
          new (&all.mutex) std::shared_mutex;
          for (auto& kept : all.heldForFork) kept->ReleaseAfterFork(true);
          all.leased.store(0);
          all.publishing.unlock();
          all.heldForFork.clear();
        });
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

}  // namespace platform
