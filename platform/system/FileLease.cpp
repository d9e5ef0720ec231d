#include "platform/system/FileLease.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>
#include <thread>

namespace platform {
namespace {

std::atomic<void (*)(int)> g_broken{nullptr};
std::atomic<int> g_notices{-1};  // the write end of the watcher's pipe

int LeaseSignal() { return SIGRTMAX - 1; }

// Only write(2) here: the handler may interrupt any thread anywhere.
void OnLeaseSignal(int, siginfo_t* info, void*) {
  const int fd = g_notices.load(std::memory_order_relaxed);
  if (info->si_code != POLL_MSG || fd < 0) return;
  const int saved = errno;
  const int leased = info->si_fd;
  // The pipe never blocks the handler; were it ever full, the writer would only
  // wait for the kernel to end the lease, and the copy at the write would then
  // see the change and refuse the file.
  [[maybe_unused]] const ssize_t written = write(fd, &leased, sizeof leased);
  errno = saved;
}

bool OwnsSignal() {
  struct sigaction current {};
  return sigaction(LeaseSignal(), nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
         current.sa_sigaction == OnLeaseSignal;
}

void Watch(int notices) {
  for (;;) {
    int fd;
    const ssize_t got = read(notices, &fd, sizeof fd);
    if (got < 0 && errno == EINTR) continue;
    if (got != sizeof fd) return;
    if (auto broken = g_broken.load()) broken(fd);
  }
}

// The handler and the watcher, set up once per process; false when the signal is
// another's or no thread can be started.
bool StartWatcher() {
  // Whether this process runs a watcher: a forked child has the handler and the
  // pipe but no watcher thread, and starts one of its own.
  static std::atomic<bool> watching{false};
  if (watching.load(std::memory_order_acquire)) return OwnsSignal();
  static std::mutex mutex;
  static bool started = false;
  static int readEnd = -1;
  std::lock_guard lock(mutex);
  if (watching.load(std::memory_order_relaxed)) return OwnsSignal();
  struct sigaction current {};
  if (sigaction(LeaseSignal(), nullptr, &current) != 0) return false;
  if (!started && current.sa_handler != SIG_DFL) return false;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  try {
    std::thread(Watch, ends[0]).detach();
  } catch (const std::system_error&) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  const int old = g_notices.exchange(ends[1]);
  if (old >= 0) close(old);
  if (readEnd >= 0) close(readEnd);
  readEnd = ends[0];
  if (!started) {
    struct sigaction action {};
    action.sa_sigaction = OnLeaseSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(LeaseSignal(), &action, nullptr) != 0) return false;
    // Not held across a fork (a thread keeping a file may wait here while the fork
    // waits for that file): the child starts from a fresh lock instead.
    pthread_atfork(nullptr, nullptr, [] {
      new (&mutex) std::mutex;
      watching.store(false, std::memory_order_relaxed);
    });
  }
  started = true;
  watching.store(true, std::memory_order_release);
  return true;
}

}  // namespace

bool TakeReadLease(int fd, void (*broken)(int fd)) {
  g_broken.store(broken);
  if (!StartWatcher()) return false;
  return fcntl(fd, F_SETSIG, LeaseSignal()) == 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
}

}  // namespace platform
