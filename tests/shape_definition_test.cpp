/*
 * Checks the DefineShape3 tags that shapes write when they are added to a movie's frames, by
 * decoding each tag back into its fills, lines, index widths and shape records. The fixture's
 * Define helper adds a shape to the next unused frame and returns the decoded definition, so each
 * call looks only at that frame's tags. The tests cover default and set styles, gradient matrices
 * and stops, and when a shape is defined again or only placed. They also cover how polygon paths
 * and long edges are written, and values that are refused before any tag is written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "swf/core/CharacterIds.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/JpegFile.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/PolygonShape.h"
#include "swf/shapes/RectangleShape.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/TagNames.h"

using namespace swf;
using swftest::ShapeRecord;

namespace {

// Define uses the movie_ held by the fixture; frameIndex_ counts the frames that Define has used
// so far.
class ShapeDefinition : public swftest::MovieFixture {
 protected:
  // Adds the shape to a new frame and decodes the definition it appended.
  swftest::DefineShape3 Define(ShapeBase& shape) {
    // Each call takes a new frame, so tags from earlier additions never mix into the scan below.
    Frame& frame = *movie_.GetFrame(frameIndex_++);
    const Status status = frame.AddObject(shape);
    EXPECT_TRUE(status.ok()) << status.Message();
    // A frame can also hold a placement tag, so only the first DefineShape3 is decoded. If none
    // was written, the test is marked failed and an empty definition is returned.
    for (const auto& tag : frame.Tags()) {
      const auto written = swftest::Written(*tag);
      if (swftest::NameOf(written) == "DefineShape3") return swftest::DecodeDefineShape3(written);
    }
    ADD_FAILURE() << "no DefineShape3";
    return {};
  }

  int frameIndex_ = 0;
};

TEST_F(ShapeDefinition, DefaultRectangleHasWhiteFillAndBlackOutline) {
  RectangleShape rect(0, 0, 100, 50);
  const auto s = Define(rect);
  EXPECT_EQ(s.id, 1);
  EXPECT_EQ(s.bounds.xmax, 100);
  EXPECT_EQ(s.bounds.ymax, 50);
  // With one fill style and one line style, both index widths are 1 bit, and the opening style
  // change refers to each style as index 1.
  ASSERT_EQ(s.fills.size(), 1u);
  EXPECT_EQ(s.fills[0].type, 0);
  EXPECT_EQ(s.fills[0].color, (swftest::RgbaRecord{255, 255, 255, 255}));
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0].width, 20);
  EXPECT_EQ(s.lines[0].color, (swftest::RgbaRecord{0, 0, 0, 255}));
  EXPECT_EQ(s.fillBits, 1);
  EXPECT_EQ(s.lineBits, 1);
  // The six records are the opening style change with its move, four edges and the end record. The
  // edges reach 101 by 51 for a 100 by 50 box.
  ASSERT_EQ(s.records.size(), 6u);
  EXPECT_EQ(s.records[0].kind, ShapeRecord::kStyleChange);
  EXPECT_TRUE(s.records[0].moveTo && s.records[0].fill1Flag && s.records[0].lineStyleFlag);
  EXPECT_FALSE(s.records[0].fill0Flag);
  EXPECT_EQ(s.records[0].fill1, 1u);
  EXPECT_EQ(s.records[0].line, 1u);
  EXPECT_EQ(s.records[1].dx, 101);
  EXPECT_EQ(s.records[2].dy, 51);
  EXPECT_EQ(s.records[5].kind, ShapeRecord::kEnd);
}

TEST_F(ShapeDefinition, StyleSettersShapeTheStyleArrays) {
  RectangleShape noFill(0, 0, 100, 50);
  // After SetNoFill, SetSolidFill only changes a colour. With no fill and a line width of 0, both
  // style arrays are empty and both widths drop to 0 bits.
  noFill.SetNoFill();
  noFill.SetSolidFill(Color::Rgba(255, 0, 0, 255));  // kind stays None
  ASSERT_TRUE(noFill.SetLineWidth(0).ok());
  const auto s = Define(noFill);
  EXPECT_TRUE(s.fills.empty());
  EXPECT_TRUE(s.lines.empty());
  EXPECT_EQ(s.fillBits, 0);
  EXPECT_EQ(s.lineBits, 0);

  RectangleShape colored(0, 0, 10, 10);
  // The set colours must reach the tag unchanged, alpha included.
  colored.SetSolidFill(Color::Rgba(1, 2, 3, 4));
  colored.SetLineColor(Color::Rgba(5, 6, 7, 8));
  const auto c = Define(colored);
  EXPECT_EQ(c.fills[0].color, (swftest::RgbaRecord{1, 2, 3, 4}));
  EXPECT_EQ(c.lines[0].color, (swftest::RgbaRecord{5, 6, 7, 8}));
}

TEST_F(ShapeDefinition, Gradients) {
  const Color red = Color::Rgba(255, 0, 0, 255), blue = Color::Rgba(0, 0, 255, 128);
  // Each case gives the expected fill type (0x10 for the linear cases, 0x12 for the radial one),
  // the matrix scale and translation, and the stop ratios. A 100 by 50 box gives scale 101 by 51
  // and translation 50,25. For -5..0 the centre -2.5 is cut toward zero to -2. Each SetLinearFill
  // call adds two stops, and a later SetLinearFillCenter turns a radial fill linear and moves its
  // centre.
  const struct {
    const char* name;
    Rect bounds;
    std::function<void(ShapeBase&)> style;
    int type;
    int32_t scaleX, scaleY, translateX, translateY;
    std::vector<int> ratios;
  } cases[] = {
      {"linear", Rect::FromCorners(0, 0, 100, 50), [&](ShapeBase& s) { (void)s.SetLinearFill(red, blue); },
       0x10, 101, 51, 50, 25, {0, 255}},
      {"centre cut toward zero", Rect::FromCorners(-5, -5, 0, 0),
       [&](ShapeBase& s) { (void)s.SetLinearFill(red, blue); }, 0x10, 6, 6, -2, -2, {0, 255}},
      {"radial", Rect::FromCorners(0, 0, 300, 400), [&](ShapeBase& s) { (void)s.SetRadialFill(red, blue); },
       0x12, 1002, 1002, 150, 200, {0, 255}},
      {"two linear calls", Rect::FromCorners(0, 0, 100, 50),
       [&](ShapeBase& s) { (void)s.SetLinearFill(red, blue); (void)s.SetLinearFill(blue, red); },
       0x10, 101, 51, 50, 25, {0, 255, 0, 255}},
      {"radial made linear", Rect::FromCorners(0, 0, 100, 50),
       [&](ShapeBase& s) { (void)s.SetRadialFill(red, blue); s.SetLinearFillCenter(0, 0); },
       0x10, 101, 51, 0, 0, {0, 255}},
  };
  for (const auto& c : cases) {
    RectangleShape rect(c.bounds.Xmin, c.bounds.Ymin, c.bounds.Xmax, c.bounds.Ymax);
    c.style(rect);
    const auto s = Define(rect);
    ASSERT_EQ(s.fills.size(), 1u) << c.name;
    const auto& fill = s.fills[0];
    EXPECT_EQ(fill.type, c.type) << c.name;
    // Every case expects a scale part and no rotation part.
    EXPECT_TRUE(fill.matrix.hasScale && !fill.matrix.hasRotate) << c.name;
    EXPECT_EQ(fill.matrix.scaleX, c.scaleX) << c.name;
    EXPECT_EQ(fill.matrix.scaleY, c.scaleY) << c.name;
    EXPECT_EQ(fill.matrix.translateX, c.translateX) << c.name;
    EXPECT_EQ(fill.matrix.translateY, c.translateY) << c.name;
    std::vector<int> ratios;
    for (const auto& g : fill.gradient) ratios.push_back(g.ratio);
    EXPECT_EQ(ratios, c.ratios) << c.name;
  }
}

// The gradient is set while the polygon is only its start point, so its matrix uses that one-point
// box. A width of 0 gives scale 1, and the translation is the start x, 40, not the later box.
TEST_F(ShapeDefinition, PolygonGradientBeforeEdgesUsesTheStartPoint) {
  PolygonShape p(40, 30);
  ASSERT_TRUE(p.SetLinearFill(Color::Rgba(0, 0, 0, 255), Color::Rgba(9, 9, 9, 255)).ok());
  p.AddStraightLine(100, 100);
  const auto s = Define(p);
  EXPECT_EQ(s.fills[0].matrix.scaleX, 1);
  EXPECT_EQ(s.fills[0].matrix.translateX, 40);
}

TEST_F(ShapeDefinition, SecondDefinitionKeepsTheGradient) {
  RectangleShape rect(0, 0, 100, 50);
  ASSERT_TRUE(rect.SetRadialFill(Color::Rgba(1, 1, 1, 255), Color::Rgba(2, 2, 2, 255)).ok());
  const auto first = Define(rect);
  // Changing only the line width writes a new definition with a new id, and that definition keeps
  // the radial gradient and its matrix.
  ASSERT_TRUE(rect.SetLineWidth(40).ok());
  const auto second = Define(rect);
  EXPECT_NE(second.id, first.id);
  ASSERT_EQ(second.fills.size(), 1u);
  EXPECT_EQ(second.fills[0].type, 0x12);
  EXPECT_EQ(second.fills[0].gradient.size(), 2u);
  EXPECT_EQ(second.fills[0].matrix.scaleX, first.fills[0].matrix.scaleX);
  // New colours after a definition start a new gradient instead of adding to it.
  ASSERT_TRUE(rect.SetLinearFill(Color::Rgba(3, 3, 3, 255), Color::Rgba(4, 4, 4, 255)).ok());
  const auto third = Define(rect);
  ASSERT_EQ(third.fills[0].gradient.size(), 2u);
  EXPECT_EQ(third.fills[0].gradient[0].color.r, 3);
}

TEST_F(ShapeDefinition, GradientHoldsAtMostEightColours) {
  RectangleShape rect(0, 0, 10, 10);
  const Color c = Color::Rgba(0, 0, 0, 255);
  // Each call adds two stops, so four calls fill all eight places. The fifth call is refused and
  // leaves those eight stops in place.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rect.SetLinearFill(c, c).ok());
  const Status fifth = rect.SetLinearFill(c, c);
  EXPECT_FALSE(fifth.ok());
  EXPECT_EQ(Define(rect).fills[0].gradient.size(), 8u);
}

TEST_F(ShapeDefinition, DefinedOnceUntilAStyleChanges) {
  RectangleShape rect(0, 0, 10, 10);
  Define(rect);
  rect.Translate(5, 5);
  rect.SetDepth(3);
  // Translate and SetDepth do not require a new definition.
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(rect).ok());
  EXPECT_EQ(movie_.GetFrame(1)->Tags().size(), 1u);  // placement only
  // A style setter makes the next addition write a definition as well as a placement, with the
  // next id, 2.
  rect.SetSolidFill(Color::Rgba(1, 1, 1, 255));
  ASSERT_TRUE(movie_.GetFrame(2)->AddObject(rect).ok());
  EXPECT_EQ(movie_.GetFrame(2)->Tags().size(), 2u);
  EXPECT_EQ(rect.CharacterId(), 2);
}

TEST_F(ShapeDefinition, EveryStyleSetterMakesTheNextAdditionDefineAnew) {
  JpegBytes jpeg;
  ASSERT_TRUE(ReadJpegFile(std::string(FIXTURES_DIR) + "/quadrants.jpg", jpeg).ok());
  const Color red = Color::Rgba(255, 0, 0, 255);
  const struct {
    const char* name;
    std::function<void(RectangleShape&)> set;
  } setters[] = {
      {"line width", [](RectangleShape& r) { ASSERT_TRUE(r.SetLineWidth(40).ok()); }},
      {"line colour", [&](RectangleShape& r) { r.SetLineColor(red); }},
      {"solid fill", [&](RectangleShape& r) { r.SetSolidFill(red); }},
      {"no fill", [](RectangleShape& r) { r.SetNoFill(); }},
      {"linear fill", [&](RectangleShape& r) { ASSERT_TRUE(r.SetLinearFill(red, red).ok()); }},
      {"radial fill", [&](RectangleShape& r) { ASSERT_TRUE(r.SetRadialFill(red, red).ok()); }},
      {"linear centre", [](RectangleShape& r) { r.SetLinearFillCenter(1, 1); }},
      {"radial centre", [](RectangleShape& r) { r.SetRadialFillCenter(1, 1); }},
      {"bitmap fill", [&](RectangleShape& r) { ASSERT_TRUE(r.SetBitmapFill(2, 2, jpeg).ok()); }},
  };
  // For each setter, a fresh rectangle is defined once and then changed by the setter. It must
  // then be defined again, with a different id.
  for (const auto& s : setters) {
    RectangleShape rect(0, 0, 10, 10);
    const auto first = Define(rect);
    s.set(rect);
    const auto second = Define(rect);
    EXPECT_NE(second.id, first.id) << s.name;
  }
}

TEST_F(ShapeDefinition, PathChangesAfterDefinitionWaitForAStyleChange) {
  PolygonShape p(0, 0);
  p.AddStraightLine(10, 0);
  EXPECT_EQ(Define(p).records.size(), 3u);
  // A path added after the definition does not by itself cause a new one, so frame 5 gets only a
  // placement. The next style change writes the longer path: 4 records instead of 3.
  p.AddStraightLine(0, 10);
  ASSERT_TRUE(movie_.GetFrame(5)->AddObject(p).ok());
  EXPECT_EQ(movie_.GetFrame(5)->Tags().size(), 1u);
  p.SetNoFill();
  EXPECT_EQ(Define(p).records.size(), 4u);
}

TEST_F(ShapeDefinition, PolygonWritesMovesAndCurvesAsBuilt) {
  PolygonShape p(0, 0);
  p.AddCurvedLine(100, -100, 0, 200);
  p.AddNewPath(500, 500);
  const auto s = Define(p);
  // The records are the start move, one curve, a move-only style change to the new path, and the
  // end. The move is to 500 absolute, although the curve ended at 100,100.
  ASSERT_EQ(s.records.size(), 4u);
  EXPECT_EQ(s.records[1].kind, ShapeRecord::kCurved);
  EXPECT_EQ(s.records[1].cy, -100);
  EXPECT_EQ(s.records[1].ay, 200);
  EXPECT_EQ(s.records[2].kind, ShapeRecord::kStyleChange);
  EXPECT_TRUE(s.records[2].moveTo);
  EXPECT_FALSE(s.records[2].fill1Flag || s.records[2].lineStyleFlag);
  EXPECT_EQ(s.records[2].moveX, 500);
}

TEST_F(ShapeDefinition, PolygonWritesEverySegmentInOrder) {
  PolygonShape p(0, 0);
  for (int i = 1; i <= 1000; ++i) p.AddStraightLine(i, -i);
  const auto s = Define(p);
  ASSERT_EQ(s.records.size(), 1002u);  // the move to the start, the edges, the end
  EXPECT_EQ(s.records[0].kind, ShapeRecord::kStyleChange);
  // Record i carries the i-th edge's deltas, unchanged and in order.
  for (int i = 1; i <= 1000; ++i) {
    ASSERT_EQ(s.records[i].kind, ShapeRecord::kStraight) << i;
    ASSERT_EQ(s.records[i].dx, i);
    ASSERT_EQ(s.records[i].dy, -i);
  }
}

TEST_F(ShapeDefinition, LongEdgesAreSplitSoEveryDeltaFits) {
  RectangleShape wide(0, 0, 200000, 10);
  PolygonShape curve(0, 0);
  curve.AddCurvedLine(300000, 0, 0, 300000);
  // Both shapes have deltas far past what 17 bits can hold (the rectangle's 201 by 200001 edges
  // and the curve's 300000), so their edges must be split into several records.
  for (ShapeBase* shape : {static_cast<ShapeBase*>(&wide), static_cast<ShapeBase*>(&curve)}) {
    const auto s = Define(*shape);
    int64_t x = 0, y = 0;
    for (const auto& r : s.records) {
      EXPECT_LE(r.numBits, 17);
      // Summing every delta checks that the split pieces end where the whole edges did. The closed
      // rectangle returns to 0,0 and the curve reaches 300000,300000.
      x += r.dx + r.cx + r.ax;
      y += r.dy + r.cy + r.ay;
    }
    EXPECT_GT(s.records.size(), 3u);
    if (shape == &wide) {
      EXPECT_EQ(x, 0);
      EXPECT_EQ(y, 0);
    } else {
      EXPECT_EQ(x, 300000);
      EXPECT_EQ(y, 300000);
    }
  }
}

TEST_F(ShapeDefinition, ValuesPastTheFieldsAreRefused) {
  RectangleShape huge(0, 0, 1 << 30, 10);
  // A width of 2^30, and later a translation to INT32_MAX, are refused by AddObject. After both,
  // the frame has no tags and the movie has no definition.
  EXPECT_FALSE(movie_.GetFrame(0)->AddObject(huge).ok());
  RectangleShape moved(0, 0, 10, 10);
  moved.Translate(INT32_MAX, 0);
  EXPECT_FALSE(movie_.GetFrame(0)->AddObject(moved).ok());
  EXPECT_TRUE(movie_.GetFrame(0)->Tags().empty());
  EXPECT_FALSE(moved.DefinedIn(movie_));

  RectangleShape rect(0, 0, 10, 10);
  // A width of 65536 is refused and leaves the default width of 20. 65535 is the largest width
  // accepted.
  EXPECT_FALSE(rect.SetLineWidth(65536).ok());
  EXPECT_EQ(Define(rect).lines.at(0).width, 20);
  EXPECT_TRUE(rect.SetLineWidth(65535).ok());
}

}  // namespace
