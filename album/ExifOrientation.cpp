#include "album/ExifOrientation.h"

#include "platform/system/JpegMarkers.h"

using namespace platform::jpeg;

std::vector<uint8_t> ExifOrientationSegment(int orientation) {
  const uint8_t value = static_cast<uint8_t>(orientation);
  return {
      kMarkerPrefix, kApplication1, 0x00, 0x22,        // APP1, 34 bytes from the length on
      'E', 'x', 'i', 'f', 0x00, 0x00,                  // Exif
      'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,    // big-endian TIFF, IFD0 at 8
      0x00, 0x01,                                      // one entry
      0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,  // orientation, one SHORT
      0x00, value, 0x00, 0x00,                         // its value
      0x00, 0x00, 0x00, 0x00,                          // no next IFD
  };
}

void AddExifOrientation(std::vector<uint8_t>& jpeg, int orientation) {
  if (orientation < 2 || orientation > 8 || jpeg.size() < 2 || jpeg[0] != kMarkerPrefix || jpeg[1] != kStartOfImage)
    return;
  const std::vector<uint8_t> segment = ExifOrientationSegment(orientation);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
}
