#include "album/ExifOrientation.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShort = 3;

// Big- ("MM") or little-endian ("II") reads of the TIFF block inside the Exif segment;
// bytes past its end read as 0.
class TiffView {
 public:
  TiffView(const uint8_t* data, size_t size) : data_(data), size_(size), big_(size >= 2 && data[0] == 'M') {}

  uint16_t Word(size_t at) const {
    if (at + 2 > size_ || at + 2 < at) return 0;
    return big_ ? static_cast<uint16_t>(data_[at] << 8 | data_[at + 1])
                : static_cast<uint16_t>(data_[at + 1] << 8 | data_[at]);
  }
  uint32_t Long(size_t at) const {
    const uint32_t first = Word(at), second = Word(at + 2);
    return big_ ? first << 16 | second : second << 16 | first;
  }
  bool Valid() const {
    return size_ >= 8 && ((data_[0] == 'M' && data_[1] == 'M') || (data_[0] == 'I' && data_[1] == 'I')) &&
           Word(2) == 42;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool big_;
};

int OrientationInTiff(const TiffView& tiff) {
  if (!tiff.Valid()) return 0;
  const size_t ifd = tiff.Long(4);
  const uint16_t entries = tiff.Word(ifd);
  for (uint16_t k = 0; k < entries; ++k) {
    const size_t entry = ifd + 2 + size_t{12} * k;
    if (tiff.Word(entry) != kOrientationTag) continue;
    const uint16_t value = tiff.Word(entry + 8);
    return tiff.Word(entry + 2) == kShort && value >= 1 && value <= 8 ? value : 0;
  }
  return 0;
}

}  // namespace

int ReadExifOrientation(const std::vector<uint8_t>& jpeg) {
  static constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 0;
  size_t at = 2;
  // Segments follow one another up to the image data: each is FF, a marker, and a length
  // that counts itself.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;
    const size_t length = static_cast<size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]);
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    const uint8_t* body = jpeg.data() + at + 4;
    const size_t bodySize = length - 2;
    if (marker == 0xE1 && bodySize >= sizeof kExifHeader &&
        std::equal(kExifHeader, kExifHeader + sizeof kExifHeader, body))
      return OrientationInTiff(TiffView(body + sizeof kExifHeader, bodySize - sizeof kExifHeader));
    at += 2 + length;
  }
  return 0;
}

std::vector<uint8_t> ExifOrientationSegment(int orientation) {
  const uint8_t value = static_cast<uint8_t>(orientation);
  return {
      0xFF, 0xE1, 0x00, 0x22,                          // APP1, 34 bytes from the length on
      'E', 'x', 'i', 'f', 0x00, 0x00,                  // Exif
      'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,    // big-endian TIFF, IFD0 at 8
      0x00, 0x01,                                      // one entry
      0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,  // orientation, one SHORT
      0x00, value, 0x00, 0x00,                         // its value
      0x00, 0x00, 0x00, 0x00,                          // no next IFD
  };
}

void AddExifOrientation(std::vector<uint8_t>& jpeg, int orientation) {
  if (orientation < 2 || orientation > 8 || jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return;
  const std::vector<uint8_t> segment = ExifOrientationSegment(orientation);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
}
