#include <gtest/gtest.h>

#include "platform/system/CodePage.h"
#include "platform/system/FontEngine.h"
#include "swf/text/FontTags.h"
#include "swf/text/GlyphOutlineBuilder.h"
#include "swf/text/GlyphPen.h"
#include "tests/support/BufferBytes.h"

using namespace swf;
using Rec = swftest::ShapeRecord;

namespace {

// The glyph of a text in Arial, as a font holds it.
SwfBuffer Build(GlyphOutlineBuilder& builder, std::string_view text) {
  SwfBuffer glyph;
  builder.BuildGlyph("Arial", text, glyph);
  return glyph;
}

// The glyph as a reader sees it in a font, where glyphs have one fill bit.
std::vector<Rec> Records(const SwfBuffer& glyph) {
  swftest::BitReader in(glyph.Bytes());
  const int fillBits = in.UB(4), lineBits = in.UB(4);
  return swftest::ReadShapeRecords(in, fillBits, lineBits);
}

// A glyph drawn with the pen alone: the widths, the pen's records, the end.
template <typename Draw>
std::vector<Rec> PenRecords(Draw draw) {
  SwfBuffer glyph;
  GlyphShape::WriteWidths(glyph, DefineFontTag::kGlyphWidths);
  GlyphPen pen;
  pen.StartEmitting(glyph);
  draw(pen);
  EndShapeRecord().Write(glyph, DefineFontTag::kGlyphWidths);
  return Records(glyph);
}

struct Extent {
  int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  int moves = 0, fills = 0;
};

// Walks the pen over the records: the extent of every point reached.
Extent Walk(const std::vector<Rec>& records) {
  Extent e;
  int64_t x = 0, y = 0;
  auto take = [&] {
    e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
    e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
  };
  for (const auto& r : records) {
    if (r.kind == Rec::kStyleChange) {
      x = r.moveX, y = r.moveY;
      e.moves += r.moveTo;
      e.fills += r.fill1Flag;
    } else {
      x += r.dx + r.cx + r.ax;
      y += r.dy + r.cy + r.ay;
    }
    take();
  }
  return e;
}

TEST(GlyphOutlines, CapitalXTouchesTheTopAndGetsItsAdvance) {
  GlyphOutlineBuilder builder;
  const auto records = Records(Build(builder, "X"));
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records.front().kind, Rec::kStyleChange);
  EXPECT_TRUE(records.front().fill1Flag && records.front().moveTo);
  EXPECT_EQ(records.front().fill1, 1u);
  EXPECT_EQ(records.back().kind, Rec::kEnd);
  for (size_t i = 1; i + 1 < records.size(); ++i) EXPECT_EQ(records[i].kind, Rec::kStraight);

  const Extent e = Walk(records);
  EXPECT_EQ(e.minY, 0);  // the top of the X
  const Rect& b = builder.GlyphBounds();
  // Measured with the pen positions: the origin (0) and the advance 20 + 573 + 19.
  EXPECT_EQ(b.Xmin, -10);
  EXPECT_EQ(b.Xmax, 622);
  EXPECT_EQ(b.Ymin, -10);
  EXPECT_EQ(b.Ymax - 10, e.maxY);  // the pen at the baseline is the lowest point
  EXPECT_EQ(b.Xmax - b.Xmin + 1, 633);
}

TEST(GlyphOutlines, LettersFollowEachOtherBySumOfAbcWidths) {
  GlyphOutlineBuilder one, two;
  const auto single = Records(Build(one, "X"));
  const auto pair = Records(Build(two, "XX"));
  ASSERT_EQ(pair.size(), 2 * single.size() - 1);
  const auto& second = pair[single.size() - 1];
  EXPECT_TRUE(second.fill1Flag && second.moveTo);
  EXPECT_EQ(second.moveX, single.front().moveX + 612);
  EXPECT_EQ(second.moveY, single.front().moveY);
  EXPECT_EQ(two.GlyphBounds().Xmax, one.GlyphBounds().Xmax + 612);
}

TEST(GlyphOutlines, SpacesAndEmptyTextsAreASingleMove) {
  GlyphOutlineBuilder x;
  const int64_t baseline = Walk(Records(Build(x, "X"))).maxY;
  const struct {
    const char* text;
    int32_t moveX;  // the pen's origin after the text's characters but the last
  } cases[] = {{"", 0}, {"   ", 2 * 255}};  // a space is 255 units wide
  for (const auto& c : cases) {
    GlyphOutlineBuilder builder;
    const auto records = Records(Build(builder, c.text));
    ASSERT_EQ(records.size(), 2u) << '"' << c.text << '"';
    EXPECT_TRUE(records[0].moveTo && records[0].fill1Flag);
    EXPECT_EQ(records[0].moveX, c.moveX);
    EXPECT_EQ(records[0].moveY, baseline);
    EXPECT_EQ(records[1].kind, Rec::kEnd);
  }
  GlyphOutlineBuilder empty;
  Build(empty, "");
  EXPECT_EQ(empty.GlyphBounds(), x.GlyphBounds());  // an empty text keeps the bounds of "X"
  GlyphOutlineBuilder spaces;
  Build(spaces, "  ");
  EXPECT_GT(spaces.GlyphBounds().Xmax, 0);  // the pen moved
}

TEST(GlyphOutlines, DegenerateSegmentsGetAOneUnitNudge) {
  const auto records = PenRecords([](GlyphPen& pen) {
    pen.MoveToWithFill(10, 10);
    pen.LineTo(10, 10);          // zero length: dx 1
    pen.CurveTo(10, 10, 20, 0);  // control at the pen: control dx -1
    pen.CurveTo(30, 0, 30, 0);   // anchor at the control: anchor dx -1
    pen.Close(10, 10);
  });
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[1].dx, 1);
  EXPECT_EQ(records[1].dy, 0);
  EXPECT_EQ(records[2].cx, -1);
  EXPECT_EQ(records[3].ax, -1);
  EXPECT_EQ(records[4].kind, Rec::kStraight);  // back to the start
}

// The records the pen emits for one polygon from `start` with one quadratic spline.
static std::vector<Rec> SplineRecords(platform::PointFx start, std::vector<platform::PointFx> points) {
  platform::OutlinePolygon polygon;
  polygon.start = start;
  platform::PolyCurve spline;
  spline.type = platform::PolyCurve::Type::QSpline;
  spline.points = std::move(points);
  polygon.curves.push_back(spline);
  return PenRecords([&](GlyphPen& pen) { pen.DrawPolygon(polygon, true); });
}

TEST(GlyphOutlines, SplinesBecomeCurvesThroughMidpoints) {
  const auto records = SplineRecords({0, 0}, {{100 << 16, 0}, {100 << 16, 100 << 16}, {0, 100 << 16}});
  ASSERT_EQ(records.size(), 5u);  // move, two curves, close, end
  // First curve: control (100, 0), anchor the midpoint (100, 50); y flips.
  EXPECT_EQ(records[1].cx, 100);
  EXPECT_EQ(records[1].cy, 0);
  EXPECT_EQ(records[1].ax, 0);
  EXPECT_EQ(records[1].ay, -50);
  EXPECT_EQ(records[2].ax, -100);
  EXPECT_EQ(records[2].ay, 0);
  EXPECT_EQ(records[3].dy, 100);
}

// Outline points take the upper 16 bits of their 16.16 values (-0.5 is -1), and
// midpoints are cut toward zero ((-100 + -1) / 2 is -50).
TEST(GlyphOutlines, NegativeValuesTakeTheirUpperBitsAndMidpointsAreCutTowardZero) {
  const auto records =
      SplineRecords({-(1 << 15), 0}, {{-100 * 65536, -1 * 65536}, {-1 * 65536, -100 * 65536}, {0, 0}});
  EXPECT_EQ(std::pair(records[0].moveX, records[0].moveY), std::pair(-1, 0));
  // Control (-100, -1) from (-1, 0), anchor (-50, -50); y flips.
  EXPECT_EQ(std::vector<int32_t>({records[1].cx, records[1].cy, records[1].ax, records[1].ay}),
            std::vector<int32_t>({-99, 1, 50, 49}));
}

// Curved letters below the baseline, after a "j" whose ABC widths are not all
// positive: the records and bounds pin the cut of negative 16.16 values, the
// midpoints, the pen's advance by |A| + |B| + |C| and the origin at the top of "X".
TEST(GlyphOutlines, CurvedLettersWithDescendersGiveTheseRecords) {
  GlyphOutlineBuilder builder;
  EXPECT_EQ(swftest::Hex(Build(builder, "jg").Bytes()),
      "10 14 EF 55 F6 6C F6 14 36 53 76 2C 01 58 8D 56 53 00 22 F2 8F CB 98 FC "
      "A0 12 DE 01 A7 E6 AC 2D 2E 05 23 E0 19 84 A3 78 00 A3 CB 7B 36 14 39 51 "
      "00 AB 3D EC D7 35 88 06 8F 0C B4 70 F2 8D B5 47 D6 51 08 4D 92 94 E1 25 "
      "A0 27 3C 80 00 17 3D 9B 2C 0E 5D 2B EC 18 96 C1 79 60 26 A7 00 D6 C5 9B "
      "5B 14 02 06 70 06 00 5B C3 98 B7 09 70 02 56 60 13 18 95 31 72 AB 30 19 "
      "40 72 05 7E 50 57 C1 7D D8 4C 9B F8 60 01 33 85 73 9C 00 CC 9A 80 01 5A "
      "6A 30 92 80 8B BE B4 BC 2A E3 D3 2E 3D 36 C0 4B 08 06 35 B3 72 16 80 32 "
      "4C 00 C8 34 59 30 D9 5A 00 04 A9 80 1D D5 29 ED 24 2B 4A 46 B0 08 C0 00");
  EXPECT_EQ(builder.GlyphBounds(), (Rect{-33, 770, -44, 831}));
}

// A double-byte character is measured as the widths of "A" and "B" from its origin.
TEST(GlyphOutlines, DoubleByteCharactersAreMeasuredByTheWidthOfA) {
  ASSERT_TRUE(platform::SetAnsiCodePage(936));
  GlyphOutlineBuilder builder;
  Build(builder, platform::WideToAnsi(u"\u4e2d"));
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  EXPECT_EQ(builder.GlyphBounds(), (Rect{-10, 790, -89, 726}));
}

TEST(GlyphOutlines, ALeadByteAtTheEndIsAOneByteCharacter) {
  ASSERT_TRUE(platform::SetAnsiCodePage(936));
  GlyphOutlineBuilder cut, single;
  const auto withLead = Records(Build(cut, "X\xD6"));
  const auto alone = Records(Build(single, "X"));
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  // The lone 0xD6 draws what the font shows for that byte after the X, and the
  // pen moves on by its width.
  EXPECT_GT(withLead.size(), alone.size());
  EXPECT_GT(cut.GlyphBounds().Xmax, single.GlyphBounds().Xmax);
}

TEST(GlyphOutlines, ChineseTitleIsOneGlyphWithEveryContour) {
  ASSERT_TRUE(platform::SetAnsiCodePage(936));
  const std::string title = platform::WideToAnsi(u"\u4e2d\u6587");
  auto font = platform::Font::Create("Arial", 1024);
  std::vector<platform::OutlinePolygon> first, second;
  ASSERT_TRUE(font->GetGlyphOutline(0xD6D0, first));
  ASSERT_TRUE(font->GetGlyphOutline(0xCEC4, second));
  GlyphOutlineBuilder builder;
  const auto records = Records(Build(builder, title));
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const Extent e = Walk(records);
  EXPECT_EQ(e.moves, static_cast<int>(first.size() + second.size()));
  EXPECT_EQ(e.fills, 2);  // one per character
}

}  // namespace
