/*
 * Checks the SWF primitive records. It covers the bit widths picked for values and the exact bytes
 * that rectangles, matrices, colour transforms and colours write. It also reads back the fields of
 * a stage-sized rectangle and checks which records report that their values do not fit the width
 * fields.
 */
#include <gtest/gtest.h>

#include "swf/core/BitCount.h"
#include "swf/core/Color.h"
#include "swf/core/ColorTransform.h"
#include "swf/core/Matrix.h"
#include "swf/core/Rect.h"
#include "tests/support/BufferBytes.h"

using namespace swf;
using swftest::HexWritten;

namespace {

// BitCount gives the bits in the value's magnitude plus the second argument: 255 has 8, so with 1
// added it gives 9, and 0 with 0 added needs none.
TEST(PrimitiveRecords, BitCountAndMaxMagnitude) {
  EXPECT_EQ(BitCount(0, 1), 1);
  EXPECT_EQ(BitCount(0, 0), 0);
  EXPECT_EQ(BitCount(1, 0), 1);
  EXPECT_EQ(BitCount(1, 1), 2);
  EXPECT_EQ(BitCount(255, 1), 9);
  EXPECT_EQ(BitCount(256, 1), 10);
  EXPECT_EQ(BitCount(65535, 1), 17);
  EXPECT_EQ(BitCount(65536, 1), 18);
  EXPECT_EQ(MaxMagnitude(-7, 3, 0, 5), 7u);
  // The magnitude of INT32_MIN, 2^31, has no int32 form, so MaxMagnitude must hand it back
  // unsigned.
  EXPECT_EQ(MaxMagnitude(INT32_MIN, 0, 0, 0), 0x80000000u);
}

TEST(PrimitiveRecords, Encodings) {
  const struct {
    const char* name;
    std::string hex;
    const char* expected;
  } cases[] = {
      {"empty rect", HexWritten([](SwfBuffer& b) { Rect{}.Write(b); }), "08 00"},
      {"identity matrix", HexWritten([](SwfBuffer& b) { Matrix::Identity().Write(b); }), "00"},
      {"zero matrix", HexWritten([](SwfBuffer& b) { Matrix::Translate(0, 0).Write(b); }), "02 00"},
      {"every term",
       HexWritten([](SwfBuffer& b) { Matrix::ScaleRotateTranslate(65536, 65536, 0, 0, 100, 50).Write(b); }),
       "C9 00 00 40 00 21 10 C8 64"},
      {"scale without rotate",
       HexWritten([](SwfBuffer& b) { Matrix::ScaleTranslate(65536, 65536, 100, 50).Write(b); }),
       "C9 00 00 40 00 08 64 32"},
      {"no-op cxform", HexWritten([](SwfBuffer& b) { ColorTransform::None().Write(b); }), "04"},
      {"add cxform",
       HexWritten([](SwfBuffer& b) { ColorTransform::Add({255, 0, 0, 255}).Write(b); }),
       "A5 FE 00 00 3F C0"},
      {"rgb", HexWritten([](SwfBuffer& b) { Color::Rgb(10, 20, 30).Write(b); }), "0A 14 1E"},
      {"packed rgba", HexWritten([](SwfBuffer& b) { Color::Packed(0x80FF0000).Write(b); }), "00 00 FF 80"},
  };
  // The name streamed after a failed comparison tells which case wrote the wrong bytes.
  for (const auto& c : cases) EXPECT_EQ(c.hex, c.expected) << c.name;
}

TEST(PrimitiveRecords, RectOfStageTakes65Bits) {
  SwfBuffer b;
  Rect::FromCorners(0, 0, 11000, 8000).Write(b);
  EXPECT_EQ(b.Length(), 9u);  // n = 15: 5 + 60 bits
  swftest::BitReader in(b.Bytes());
  const auto rect = swftest::ReadRect(in);
  // 11000 is below 2^14, so it takes 14 magnitude bits plus a sign bit: 15.
  EXPECT_EQ(rect.nbits, 15);
  EXPECT_EQ(rect.xmax, 11000);
  EXPECT_EQ(rect.ymax, 8000);
}

TEST(PrimitiveRecords, FitsChecksTheWidthFields) {
  // A 5-bit width allows at most 31 bits. That holds 2^30 - 1 with its sign, but not 2^30, which
  // needs 32.
  EXPECT_TRUE(Rect::FromCorners(-(1 << 30) + 1, 0, (1 << 30) - 1, 0).Fits());
  EXPECT_FALSE(Rect::FromCorners(0, 0, 1 << 30, 0).Fits());
  EXPECT_TRUE(Matrix::Identity().Fits());
  EXPECT_FALSE(Matrix::ScaleTranslate(INT32_MAX, 0, 0, 0).Fits());
  EXPECT_FALSE(Matrix::Translate(INT32_MIN, 0).Fits());
}

}  // namespace
