#pragma once

#include <cstddef>
#include <cstdint>

namespace swf {

struct StoreFile;

// Where a file's bytes were copied in the snapshot store, and a read-only view of
// them.
struct StoredRange {
  int Fd = -1;
  uint64_t Offset = 0;
  size_t Size = 0;
  const uint8_t* View = nullptr;
  StoreFile* File = nullptr;  // the store's file that holds the range
};

// An unnamed temporary file per process in the temporary folder that holds private
// copies of input files. The kernel copies the bytes in and, when a movie is written,
// out again (on file systems that share blocks, without copying them at all), so
// large pictures never pass through the process's memory, and yet a picture stays as
// it was when it was made even if its file changes later. Room given back is handed
// out again, so the file stays about as large as the pictures alive. The store
// vanishes with the process; after a fork each process puts its new pictures in a
// file of its own.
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

}  // namespace swf
