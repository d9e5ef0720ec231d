/*
 * Keeps the atomic counts of live objects and server locks that decide whether the library is in
 * use.
 */
#include "automation/Module.h"

#include <atomic>

namespace vantor {
namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_serverLocks{0};

}  // namespace

void LockModule() { ++g_objects; }
void UnlockModule() { --g_objects; }

void LockServer(bool lock) {
  if (lock) {
    ++g_serverLocks;
    return;
  }
  long locks = g_serverLocks;
  // A failed exchange reloads locks and retries, so the count never drops below zero.
  while (locks > 0 && !g_serverLocks.compare_exchange_weak(locks, locks - 1)) {
  }
}

bool ModuleInUse() { return g_objects != 0 || g_serverLocks != 0; }

}  // namespace vantor
