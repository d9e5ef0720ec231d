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

std::vector<std::shared_ptr<KeptFile>> KeptFiles::Leased() {
  std::vector<std::shared_ptr<KeptFile>> all;
  for (auto& [fd, kept] : byLease) {
    if (auto alive = kept.lock()) all.push_back(std::move(alive));
  }
  return all;
}

KeptFiles& TheKeptFiles() {
  static KeptFiles* files = [] {
    RegisterStoreForkHandlers();  // first, so that they run after these
    auto* made = new KeptFiles;   // lives as long as the process, like the store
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
        // reader-writer lock tells its writer: a fresh lock takes its place. The child
        // holds no lease, whatever its parent's threads had counted meanwhile.
        [] {
          new (&TheKeptFiles().mutex) std::shared_mutex;
          TheKeptFiles().leased.store(0);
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
