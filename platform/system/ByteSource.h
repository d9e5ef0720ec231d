#pragma once

#include <cstdint>
#include <span>

#include "platform/system/Status.h"

namespace platform {

// Bytes read a piece at a time from where they are, so that a reader of a long
// file never needs it whole.
class ByteSource {
 public:
  // Out of line, so that the function table is made once, in the system layer,
  // whatever the optimisation.
  virtual ~ByteSource();

  // The size when the source was opened.
  virtual uint64_t Size() const = 0;
  // Fills `into` with the bytes from `offset` on: all of them, or the reason why not.
  virtual Status Read(uint64_t offset, std::span<uint8_t> into) = 0;
};

// Bytes already in memory.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint64_t Size() const override { return bytes_.size(); }
  Status Read(uint64_t offset, std::span<uint8_t> into) override;

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace platform
