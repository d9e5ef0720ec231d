// The Exif orientation tag carried into a re-encoded picture, read back with the
// picture's head as the album reads it.
#include <gtest/gtest.h>

#include <fstream>

#include "album/ExifOrientation.h"
#include "album/PictureFiles.h"
#include "tests/album/TestJpeg.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

// The orientation the album finds in the picture; 0 when it finds no picture.
int Orientation(const Bytes& jpeg) {
  TempDir dir;
  std::ofstream(dir.File("p.jpg"), std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                            static_cast<std::streamsize>(jpeg.size()));
  const auto head = ReadPictureSize(dir.File("p.jpg"));
  return head ? head->Orientation : 0;
}

TEST(ExifOrientation, EachWrittenTagIsReadBack) {
  const Bytes plain = MakeJpeg(16, 8);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    Bytes jpeg = plain;
    const Bytes segment = ExifOrientationSegment(orientation);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    EXPECT_EQ(Orientation(jpeg), orientation);
  }
}

TEST(ExifOrientation, SurvivesReEncodingAsASegmentOfItsOwn) {
  const Bytes plain = MakeJpeg(16, 8);
  Bytes turned = plain;
  AddExifOrientation(turned, 6);
  EXPECT_EQ(Orientation(turned), 6);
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
