#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// A JPEG file is a start-of-image marker, then marker segments: FF, any number of FF
// fill bytes, the marker's code, and for most codes a 16-bit length (counting itself,
// not the marker) and that many bytes less two. The codes named here, the walk over
// the markers, and the frame header's fields are shared by every reader of JPEG heads.
namespace platform::jpeg {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStuffedZero = 0x00;  // FF 00 in image data is a data byte FF
constexpr uint8_t kTemporary = 0x01;    // TEM
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kLosslessFrame = 0xC3;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kJpegExtension = 0xC8;
constexpr uint8_t kFirstArithmeticFrame = 0xC9;
constexpr uint8_t kArithmeticConditioning = 0xCC;
constexpr uint8_t kLastFrame = 0xCF;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kQuantisationTables = 0xDB;
constexpr uint8_t kApplication0 = 0xE0;
constexpr uint8_t kApplication1 = 0xE1;

// SOF0 to SOF15, less DHT, JPG and DAC, which share the range.
constexpr bool IsFrameHeader(uint8_t marker) {
  return marker >= kBaselineFrame && marker <= kLastFrame && marker != kHuffmanTables && marker != kJpegExtension &&
         marker != kArithmeticConditioning;
}

// SOF0 to SOF3: baseline, extended, progressive and lossless frames, Huffman-coded and
// not differential, as every common decoder reads them.
constexpr bool IsHuffmanFrame(uint8_t marker) { return marker >= kBaselineFrame && marker <= kLosslessFrame; }

constexpr bool IsRestart(uint8_t marker) { return marker >= kFirstRestart && marker <= kLastRestart; }

// Markers that stand alone, without a length: TEM and RST0 to RST7.
constexpr bool HasNoLength(uint8_t marker) { return marker == kTemporary || IsRestart(marker); }

// Where the fields of a frame header lie in its segment, after the length: the sample
// precision, the height and the width (16 bits each, high byte first), the number of
// components, then 3 bytes per component.
constexpr size_t kFrameHeight = 1;
constexpr size_t kFrameWidth = 3;
constexpr size_t kFrameComponentCount = 5;
constexpr size_t kFrameComponents = 6;

// Bytes in memory, read front to back as MarkerWalker reads them.
class SpanReader {
 public:
  explicit SpanReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Has(size_t count) const { return bytes_.size() - at_ >= count; }
  // The byte `ahead` places on; 0 past the end.
  uint8_t Peek(size_t ahead) const { return Has(ahead + 1) ? bytes_[at_ + ahead] : 0; }
  void Skip(uint64_t count) { at_ += static_cast<size_t>(std::min<uint64_t>(count, bytes_.size() - at_)); }
  size_t Position() const { return at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Walks a JPEG file's markers front to back. A Reader has
//   bool Has(size_t count)      whether `count` bytes from the current one are there,
//   uint8_t Peek(size_t ahead)  the byte `ahead` places on,
//   void Skip(uint64_t count)   moves on.
template <class Reader>
class MarkerWalker {
 public:
  enum class Next { Marker, NotAMarker, End };

  explicit MarkerWalker(Reader& bytes) : bytes_(bytes) {}

  // Reads the marker at the current byte (FF, its fill bytes, its code) into `code` and
  // stands after it. NotAMarker, when the current byte is no FF, moves nothing; End
  // tells that the bytes end before the code.
  Next ReadMarker(uint8_t& code) {
    if (!bytes_.Has(1)) return Next::End;
    if (bytes_.Peek(0) != kMarkerPrefix) return Next::NotAMarker;
    while (bytes_.Has(1) && bytes_.Peek(0) == kMarkerPrefix) bytes_.Skip(1);
    if (!bytes_.Has(1)) return Next::End;
    code = bytes_.Peek(0);
    bytes_.Skip(1);
    return Next::Marker;
  }

  // The length of the segment whose marker was just read, from the current byte on
  // (where the walk stays); nullopt when the bytes end inside it.
  std::optional<uint16_t> SegmentLength() const {
    if (!bytes_.Has(2)) return std::nullopt;
    return static_cast<uint16_t>(bytes_.Peek(0) << 8 | bytes_.Peek(1));
  }

 private:
  Reader& bytes_;
};

}  // namespace platform::jpeg
