#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/system/KeptFile.h"
#include "swf/core/TagCode.h"

namespace swf {

// The serialisation target of every encoder: a growable byte store with a bit cursor
// (most significant bit first), little-endian integer writes and the SWF tag header.
// Media payloads are attached by reference as blobs and spliced in only when the
// buffer is appended to another buffer or written to a file.
class SwfBuffer {
 public:
  SwfBuffer();

  // Writes the low `count` bits (0..32) of value, most significant first. Negative
  // values give their two's-complement low bits, which is SWF's SB[n] encoding.
  void WriteBits(uint32_t value, int count);
  void WriteSignedBits(int32_t value, int count) { WriteBits(static_cast<uint32_t>(value), count); }
  // Up to kMaxBitRun bits at once, nothing above them set: a record's fields gathered
  // into one write, as each write costs more than its bits.
  static constexpr int kMaxBitRun = 56;
  void WriteBitRun(uint64_t bits, int count);
  // Whole bytes on an aligned buffer skip the bit cursor: most of a movie is written so.
  void WriteUI8(uint32_t value) {
    if (IsAligned()) {
      bytes_.push_back(static_cast<uint8_t>(value));
    } else {
      WriteBits(value & 0xFF, 8);
    }
  }
  void WriteUI16(uint32_t value);
  void WriteUI32(uint32_t value);
  // Completes a pending byte with zero bits.
  void Align();
  void WriteString(std::string_view text, bool terminate);
  // Bytes as they are, copied in bulk on an aligned buffer.
  void WriteBytes(std::span<const uint8_t> bytes);
  // A kept blob (data null) is copied by the kernel from where it is kept, or read
  // and gathered with the bytes around it when it is small.
  void AttachBlob(const uint8_t* data, uint32_t size, platform::KeptFile* kept = nullptr);
  // Room for `bytes` bytes in all, for a buffer whose length is known ahead.
  void Reserve(size_t bytes) { bytes_.reserve(bytes); }
  // Empty again, keeping its room, for a buffer used over and over.
  void Clear();

  // The SWF RECORDHEADER: the short form up to length 62, the long form from 63.
  void WriteTagHeader(TagCode code, uint32_t length);
  // Header with the body's TotalLength, then the body appended.
  void WriteTag(TagCode code, SwfBuffer& body);

  // Appends the source's complete bytes and moves its blobs here. The source must
  // be aligned; an aligned target copies in bulk.
  void Append(SwfBuffer& source);
  // Writes bytes and blobs in output order to a file descriptor, gathered into few
  // system calls, and drops the blobs. Returns 0, or the errno of the failed write.
  int WriteToFile(int fd);

  uint32_t Length() const { return static_cast<uint32_t>(bytes_.size()); }
  // 64 bits, so that a movie past the 32-bit FileLength can be recognised.
  uint64_t TotalLength() const;
  bool IsAligned() const { return freeBits_ == 8; }
  std::span<uint8_t> Bytes() { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  struct Blob {
    uint32_t Position;  // Length() of the buffer when the blob was attached
    const uint8_t* Data;
    uint32_t Size;
    platform::KeptFile* Kept;  // where the bytes are kept, for a blob not in memory
  };

  void CompleteByte();

  std::vector<uint8_t> bytes_;
  std::vector<Blob> blobs_;
  uint8_t pendingByte_ = 0;
  int freeBits_ = 8;
};

}  // namespace swf
