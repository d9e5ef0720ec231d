#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/Unexported.h"

namespace platform {

struct StoreFile;

// Where a file's bytes were copied in the snapshot store.
struct StoredRange {
  int Fd = -1;
  uint64_t Offset = 0;
  size_t Size = 0;
  StoreFile* File = nullptr;  // the store's file that holds the range
};

// An unnamed temporary file per process in the temporary folder that holds private
// copies of input files. The kernel copies the bytes in and, when a movie is written,
// out again (on file systems that share blocks, without copying them at all), so
// pictures never pass through the process's memory, and yet a picture stays as it
// was when it was made even if its file changes later. Room given back is handed
// out again, so the file stays about as large as the pictures alive, and it is cut
// short when its last range goes. The store vanishes with the process; after a fork
// each process puts its new pictures in a file of its own.
//
// Copies `size` bytes from the start of `source` into the store. Returns false
// when the store cannot take them (no temporary folder, a full disk, a file past the
// process's file size limit, a copy the kernel refuses): the caller then reads the
// file into memory instead.
bool StoreCopy(int source, size_t size, StoredRange& range);

// Gives the range's room back.
void StoreRelease(const StoredRange& range);

// Copies a stored range to the current position of `out`. Returns 0 or an errno;
// EINVAL when the kernel cannot copy into `out`, before anything was copied.
int StoreCopyOut(const StoredRange& range, int out);

// Registers the store's fork handlers. Whoever copies into the store from fork
// handlers of its own calls this before registering them, so that the store's
// handlers run after theirs before a fork and before theirs after it.
PLATFORM_UNEXPORTED void RegisterStoreForkHandlers();

}  // namespace platform
