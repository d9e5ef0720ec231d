#pragma once

namespace platform {

// Read leases on input files. While this process holds one, the kernel makes any
// other opener for writing (or truncation) of the file wait until the lease is
// given up, and tells this process first: `broken` is then called with the leased
// descriptor on a thread of the lease watcher's own, and must give the lease up
// (fcntl F_SETLEASE F_UNLCK) once it has kept what it needs, as the writer waits
// for that (at most the kernel's lease-break-time, 45 s by default).
//
// The kernel tells by a signal: the real-time signal SIGRTMAX - 1, whose handler
// hands the descriptor to the watcher. Leases are not taken when another handler
// owns that signal, nor where the kernel refuses them (a file of another owner
// without CAP_LEASE, one open for writing, file systems without leases).
//
// Takes a read lease on `fd` (open for reading only). False, with nothing taken,
// when no lease can be had.
bool TakeReadLease(int fd, void (*broken)(int fd));

}  // namespace platform
