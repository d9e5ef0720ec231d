/*
 * Checks how placement tags are encoded, how a PlacementTransform builds its matrix about the
 * centre of given bounds, and how a display object keeps its depth. Each test builds its own
 * values, so they share no state.
 */
#include <gtest/gtest.h>

#include "swf/movie/PlacementTags.h"
#include "swf/movie/PlacementTransform.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/FakeObject.h"

using namespace swf;
using swftest::HexWritten;

namespace {

TEST(PlacementTags, Encodings) {
  EXPECT_EQ(HexWritten([](SwfBuffer& b) { PlaceObject2Tag(0, 1, std::nullopt).Write(b); }),
            "85 06 02 00 00 01 00");
  EXPECT_EQ(HexWritten([](SwfBuffer& b) { RemoveObjectTag(1, 0).Write(b); }), "44 01 01 00 00 00");
  PlacementTransform moved;
  moved.TranslateX = 100;
  moved.TranslateY = 50;
  const Matrix m = moved.BuildMatrix(Rect::FromCorners(0, 0, 2000, 1000));
  EXPECT_EQ(HexWritten([&m](SwfBuffer& b) { PlaceObject2Tag(0, 1, m).Write(b); }),
            "8E 06 06 00 00 01 00 C9 00 00 40 00 21 10 C8 64");
}

// Scales and skews are 16.16 fixed point (65536 is 1.0), and rotation is degrees times 65536. The
// translation keeps the bounds' centre (1000, 500) in place: for a quarter turn, x' = -y + tx and
// y' = x + ty, so tx = 1500 and ty = -500.
TEST(PlacementTransform, BuildsTheMatrixAboutTheCentreOfTheBounds) {
  const struct {
    const char* name;
    int32_t tx, ty, rotation, sx, sy;
    int32_t scaleX, scaleY, skew0, skew1, translateX, translateY;
  } cases[] = {
      {"translate", 100, 50, 0, 65536, 65536, 65536, 65536, 0, 0, 100, 50},
      {"quarter turn", 0, 0, 5898240, 65536, 65536, 0, 0, 65536, -65536, 1500, -500},
      {"double width", 0, 0, 0, 131072, 65536, 131072, 65536, 0, 0, -1000, 0},
      {"eighth turn", 0, 0, 2949120, 65536, 65536, 46340, 46340, 46340, -46340, 647, -560},
  };
  for (const auto& c : cases) {
    const PlacementTransform t{c.tx, c.ty, c.rotation, c.sx, c.sy};
    const Matrix m = t.BuildMatrix(Rect::FromCorners(0, 0, 2000, 1000));
    // Both flags are expected even for a plain translation.
    EXPECT_TRUE(m.HasScale() && m.HasRotate()) << c.name;
    EXPECT_EQ(m.ScaleX(), c.scaleX) << c.name;
    EXPECT_EQ(m.ScaleY(), c.scaleY) << c.name;
    EXPECT_EQ(m.RotateSkew0(), c.skew0) << c.name;
    EXPECT_EQ(m.RotateSkew1(), c.skew1) << c.name;
    EXPECT_EQ(m.TranslateX(), c.translateX) << c.name;
    EXPECT_EQ(m.TranslateY(), c.translateY) << c.name;
  }
}

// Extreme inputs must give a matrix that reports it does not fit, rather than wrapping round.
TEST(PlacementTransform, ExtremeValuesDoNotOverflow) {
  const PlacementTransform t{INT32_MAX, INT32_MIN, 0, INT32_MAX, INT32_MIN};
  EXPECT_FALSE(t.BuildMatrix(Rect::FromCorners(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)).Fits());
}

TEST(PlacementTransform, IdentityMeansNoMatrix) {
  PlacementTransform t;
  EXPECT_TRUE(t.IsIdentity());
  t.TranslateX = 0;
  // 65536 is a scale of 1.0, so this is still the identity.
  t.ScaleX = 65536;
  EXPECT_TRUE(t.IsIdentity());
  t.Rotation = 1;
  EXPECT_FALSE(t.IsIdentity());
}

TEST(DisplayObject, NewObjectDefaultsAndDepthCut) {
  swftest::FakeObject object;
  EXPECT_EQ(object.Depth(), 1);
  EXPECT_EQ(object.CharacterId(), -1);
  EXPECT_FALSE(object.HasTransform());
  // Depth keeps only its low 16 bits: -1 becomes 65535 and 0x12345 becomes 0x2345.
  object.SetDepth(-1);
  EXPECT_EQ(object.Depth(), 65535);
  object.SetDepth(0x12345);
  EXPECT_EQ(object.Depth(), 0x2345);
}

}  // namespace
