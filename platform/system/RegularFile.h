#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>

#include "platform/system/ByteSource.h"
#include "platform/system/FileDescriptor.h"

namespace platform {

// A regular file open for reading. Folders, pipes and devices are refused: a pipe
// with no writer would hold the caller, and a device may never end. Every reason
// names the file.
class RegularFile final : public ByteSource {
 public:
  // `opened`, if given, tells whether the file could be opened at all.
  static Status Open(const std::string& path, std::unique_ptr<RegularFile>& file, bool* opened = nullptr);

  int Descriptor() const { return file_.get(); }
  // Hands the descriptor over to the caller, who closes it; the file is closed here.
  int ReleaseDescriptor() { return file_.Release(); }
  const std::string& Path() const { return path_; }
  // The file's identity and times when it was opened, and the coarse clock just
  // before they were looked at: a change made after that is stamped no earlier.
  const struct stat& Identity() const { return identity_; }
  const timespec& LookedAt() const { return lookedAt_; }
  uint64_t Size() const override { return static_cast<uint64_t>(identity_.st_size); }
  // Fails once the file is no longer the size it had when opened: its bytes may
  // then be other bytes, written while it was read.
  Status Read(uint64_t offset, std::span<uint8_t> into) override;
  // True once a read has failed: the file could not be read, whatever it holds.
  bool ReadFailed() const { return readFailed_; }

  // A reason naming the file: "cannot read '<path>': <what>".
  Status Failure(const std::string& what) const;

 private:
  explicit RegularFile(const std::string& path);

  Status ReadFailure(const std::string& what);

  std::string path_;
  platform::FileDescriptor file_;
  struct stat identity_ {};
  timespec lookedAt_{};
  bool readFailed_ = false;
};

}  // namespace platform
