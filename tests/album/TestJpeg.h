#pragma once

#include "tests/support/SwfReader.h"

namespace swftest {

// A baseline JPEG of `width` x `height` pixels of a colour gradient, made with TurboJPEG.
Bytes MakeJpeg(int width, int height);

struct JpegDimensions {
  int width = 0, height = 0;
};

// The size TurboJPEG decodes from the JPEG; 0 x 0 when it cannot.
JpegDimensions DecodedSize(const Bytes& jpeg);

// The JPEG file a bitmap's image data holds, without the EOI SOI that players expect
// in front of it.
Bytes JpegInBitmap(const Bytes& imageData);

}  // namespace swftest
