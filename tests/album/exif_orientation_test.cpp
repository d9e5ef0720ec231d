// The Exif orientation tag: read from a JPEG's segments, and carried into a re-encoded one.
#include <gtest/gtest.h>

#include "album/ExifOrientation.h"
#include "tests/album/TestJpeg.h"

using namespace swftest;

namespace {

// SOI, a JFIF APP0, then `segments`, then the start of the image data.
Bytes Jpeg(const Bytes& segments) {
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  jpeg.insert(jpeg.end(), segments.begin(), segments.end());
  const Bytes scan = {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
  jpeg.insert(jpeg.end(), scan.begin(), scan.end());
  return jpeg;
}

// A little-endian Exif block whose IFD0 holds a width tag, then orientation as `type`.
Bytes LittleEndianExif(uint8_t value, uint8_t type = 3) {
  return {0xFF, 0xE1, 0x00, 0x2E, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0, 2, 0,
          0x00, 0x01, 3, 0, 1, 0, 0, 0, 0x40, 0, 0, 0,       // ImageWidth
          0x12, 0x01, type, 0, 1, 0, 0, 0, value, 0, 0, 0,  // Orientation
          0, 0, 0, 0};
}

TEST(ExifOrientation, ReadsTheTagOfEitherByteOrder) {
  for (int orientation = 1; orientation <= 8; ++orientation)
    EXPECT_EQ(ReadExifOrientation(Jpeg(ExifOrientationSegment(orientation))), orientation);
  EXPECT_EQ(ReadExifOrientation(Jpeg(LittleEndianExif(8))), 8);

  // Nothing to read: 0.
  EXPECT_EQ(ReadExifOrientation(Jpeg({})), 0);
  EXPECT_EQ(ReadExifOrientation(Jpeg(LittleEndianExif(9))), 0);
  EXPECT_EQ(ReadExifOrientation(Jpeg(LittleEndianExif(6, 4))), 0);  // not a SHORT
  Bytes cut = Jpeg(LittleEndianExif(6));
  cut.resize(40);
  EXPECT_EQ(ReadExifOrientation(cut), 0);
  Bytes xmp = ExifOrientationSegment(6);
  xmp[4] = 'X';  // an APP1 that is no Exif block
  EXPECT_EQ(ReadExifOrientation(Jpeg(xmp)), 0);
  EXPECT_EQ(ReadExifOrientation({'n', 'o'}), 0);
}

TEST(ExifOrientation, SurvivesReEncodingAsASegmentOfItsOwn) {
  const Bytes plain = MakeJpeg(16, 8);
  Bytes turned = plain;
  AddExifOrientation(turned, 6);
  EXPECT_EQ(ReadExifOrientation(turned), 6);
  // Still a picture of the same size.
  EXPECT_EQ(DecodedSize(turned).width, 16);
  EXPECT_EQ(DecodedSize(turned).height, 8);

  // Upright, or no JPEG: nothing added.
  for (int orientation : {0, 1, 9}) {
    Bytes same = plain;
    AddExifOrientation(same, orientation);
    EXPECT_EQ(same, plain) << orientation;
  }
  Bytes text = {'h', 'i'};
  AddExifOrientation(text, 6);
  EXPECT_EQ(text, (Bytes{'h', 'i'}));
}

}  // namespace
