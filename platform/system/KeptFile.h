#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>

#include "platform/system/ByteSource.h"
#include "platform/system/RegularFile.h"
#include "platform/system/SnapshotStore.h"
#include "platform/system/Status.h"
#include "platform/system/Unexported.h"

namespace platform {

// An input file's bytes as they were when it was kept, without copying them while
// that can be avoided. A file this process may lease is kept open under a read
// lease: nobody can open it for writing or truncate it without the kernel telling
// this process first, and before the lease is given up the bytes are copied into the
// store. So a movie copies them from the file itself when it is written, unless the
// file was opened for writing meanwhile; replacing or deleting it changes nothing, as
// the open file keeps its bytes. A file that cannot be leased (another owner's, one
// open for writing, too many open files) is copied into the store at once, else
// read into memory. The same file kept again, unchanged (device, inode, size and
// modification and change times), shares one KeptFile.
class KeptFile final : public ByteSource {
 public:
  // Keeps the file as it was when opened; a leased file's descriptor is kept open.
  static Status Keep(std::unique_ptr<RegularFile> file, std::shared_ptr<KeptFile>& kept);
  // The file at `path` when it is kept already and unchanged, found without opening
  // it; else null.
  static std::shared_ptr<KeptFile> Known(const std::string& path);
  ~KeptFile() override;
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  uint64_t Size() const override { return size_; }
  // Copies the bytes to the current position of `out`: 0 or an errno, EINVAL when the
  // kernel cannot copy into `out`, before anything was copied.
  int CopyOut(int out);
  // Reads bytes from `offset` on into `into`.
  Status Read(uint64_t offset, std::span<uint8_t> into) override;
  // The copy in the store; Fd -1 while the bytes come from the file or memory.
  StoredRange Stored() const;
  // Copies a leased file's bytes into the store (else memory) and gives the lease up.
  void Preserve();
  // Whether the bytes passed the check of what they are kept as (pictures), so that
  // a file used again is not read again.
  bool Checked() const;
  void SetChecked();
  // Around a fork: held alone, with a lease given up and its bytes preserved, so
  // that the child inherits the bytes whole and the lock free. The child takes a
  // fresh lock, as the one held is its parent's thread's. Only the store's fork
  // handlers call them.
  PLATFORM_UNEXPORTED void HoldForFork();
  PLATFORM_UNEXPORTED void ReleaseAfterFork(bool child);

 private:
  KeptFile(const std::string& path, const struct stat& identity, const timespec& readAt);
  static std::shared_ptr<KeptFile> Same(const struct stat& now);
  void PreserveLocked();
  // Under the lock, shared or not.
  int CopyOutLocked(int out) const;
  Status Failure(int error) const;
  bool Unchanged(const struct stat& now) const;

  // Shared by reads and copies, which may run at once (the same arrow in albums
  // made side by side); held alone while the bytes are kept or preserved.
  mutable std::shared_mutex mutex_;
  std::string path_;
  struct stat identity_ {};
  timespec readAt_{};  // the coarse clock before the file was looked at
  uint64_t size_ = 0;
  int leased_ = -1;  // the file itself, under a read lease
  StoredRange stored_;
  std::unique_ptr<uint8_t[]> memory_;
  int lost_ = 0;  // the errno of a copy that failed when the lease broke
  std::atomic<bool> checked_{false};
};

}  // namespace platform
