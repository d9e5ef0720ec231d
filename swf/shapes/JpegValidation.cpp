#include "swf/shapes/JpegValidation.h"

#include <cstddef>

namespace swf {
namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

// SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and RST0 to RST7.
bool HasNoLength(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

uint32_t BigEndian16(std::span<const uint8_t> bytes, size_t at) { return uint32_t{bytes[at]} << 8 | bytes[at + 1]; }

}  // namespace

Status CheckJpeg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != kMarkerPrefix || bytes[1] != kStartOfImage) {
    return Status::Unsupported("it is not a JPEG file: it does not start with the start-of-image marker FF D8");
  }
  size_t at = 2;
  for (;;) {
    if (at >= bytes.size()) break;
    // A marker is FF, any number of FF fill bytes, then its code.
    if (bytes[at] != kMarkerPrefix) {
      return Status::Unsupported("it is not a valid JPEG file: a segment before its frame header is damaged");
    }
    while (at < bytes.size() && bytes[at] == kMarkerPrefix) ++at;
    if (at >= bytes.size()) break;
    const uint8_t marker = bytes[at++];
    if (HasNoLength(marker)) continue;
    if (marker == kEndOfImage) break;
    if (marker == kStartOfScan || marker == kStartOfImage || marker == 0) {
      return Status::Unsupported("it is not a valid JPEG file: it has no frame header before its image data");
    }
    if (at + 2 > bytes.size()) break;
    const uint32_t length = BigEndian16(bytes, at);
    if (length < 2 || at + length > bytes.size()) break;
    if (IsFrameHeader(marker)) {
      // Precision, height, width, the component count, then 3 bytes per component.
      const uint32_t components = length >= 8 ? bytes[at + 7] : 0;
      if (length < 8 || components == 0 || length != 8 + 3 * components || BigEndian16(bytes, at + 5) == 0) {
        return Status::Unsupported("it is not a valid JPEG file: its frame header is damaged");
      }
      return Status::Ok();
    }
    at += length;
  }
  return Status::Unsupported("it is not a complete JPEG file: it ends before its frame header");
}

}  // namespace swf
