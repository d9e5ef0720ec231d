#include <gtest/gtest.h>

#include <thread>

#include "platform/system/CodePage.h"
#include "platform/system/FontEngine.h"

using namespace platform;

namespace {

TEST(FontEngine, ArialResolvesToLiberationSansOnAThousandTwentyFourCell) {
  auto font = Font::Create("Arial", 1024);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->EmSize(), 917);  // 1024 × 2048 / (1854 + 434), rounded

  AbcWidth widths[256];
  ASSERT_TRUE(font->GetCharAbcWidths(0, 255, widths));
  EXPECT_EQ(widths['X'].A, 20);
  EXPECT_EQ(widths['X'].B, 573u);
  EXPECT_EQ(widths['X'].C, 19);
  EXPECT_EQ(widths['g'].A, 38);
  EXPECT_EQ(widths['g'].B, 413u);
  EXPECT_EQ(widths['g'].C, 59);

  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(font->GetTextExtent("Xg", cx, cy));
  EXPECT_EQ(cx, 1122);
  EXPECT_EQ(cy, 1024);
}

TEST(FontEngine, OutlinesComeInTheNativeForm) {
  auto font = Font::Create("Arial", 1024);
  std::vector<OutlinePolygon> polygons;
  ASSERT_TRUE(font->GetGlyphOutline('X', polygons));
  ASSERT_EQ(polygons.size(), 1u);  // X is one straight-edged contour
  for (const auto& curve : polygons[0].curves) EXPECT_EQ(curve.type, PolyCurve::Type::Line);

  ASSERT_TRUE(font->GetGlyphOutline('o', polygons));
  ASSERT_EQ(polygons.size(), 2u);
  bool spline = false;
  for (const auto& polygon : polygons) {
    for (const auto& curve : polygon.curves) spline |= curve.type == PolyCurve::Type::QSpline;
    // A spline that wraps around ends on its polygon's start point.
    const auto& last = polygon.curves.back();
    if (last.type == PolyCurve::Type::QSpline) {
      EXPECT_EQ(last.points.back(), polygon.start);
    }
  }
  EXPECT_TRUE(spline);

  ASSERT_TRUE(font->GetGlyphOutline(' ', polygons));
  EXPECT_TRUE(polygons.empty());
}

TEST(FontEngine, UnknownFaceFallsBackAndMissingCharactersComeFromAnotherFace) {
  auto font = Font::Create("No Such Face At All", 1024);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(SetAnsiCodePage(936));
  std::vector<OutlinePolygon> polygons;
  // 中 in code page 936 is D6 D0.
  EXPECT_TRUE(font->GetGlyphOutline(0xD6D0, polygons));
  EXPECT_GT(polygons.size(), 1u);
  ASSERT_TRUE(SetAnsiCodePage(1252));
}

TEST(FontEngine, FaceNamesInTheCodePageFindTheirFace) {
  const int english = Font::Create("WenQuanYi Micro Hei", 1024)->EmSize();
  ASSERT_NE(Font::Create("No Such Face At All", 1024)->EmSize(), english);
  ASSERT_TRUE(SetAnsiCodePage(936));
  // 文泉驿微米黑, the face's Chinese family name, in code page 936.
  auto font = Font::Create("\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA", 1024);
  ASSERT_TRUE(SetAnsiCodePage(1252));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->EmSize(), english);
}

// Glyphs are kept per font: a face or height of its own never draws another's, and a
// character is the one the code page names when it is asked for.
TEST(FontEngine, KeptGlyphsBelongToTheirFontAndCharacter) {
  struct Drawn {
    std::vector<OutlinePolygon> outline;
    AbcWidth abc;
    int32_t width = 0;
  };
  const auto draw = [](const std::string& face, int cell, unsigned code) {
    Drawn drawn;
    auto font = Font::Create(face, cell);
    EXPECT_NE(font, nullptr);
    if (!font) return drawn;
    EXPECT_TRUE(font->GetGlyphOutline(code, drawn.outline));
    EXPECT_TRUE(font->GetCharAbcWidth(code, drawn.abc));
    int32_t cy = 0;
    const char text[] = {static_cast<char>(code), 0};
    EXPECT_TRUE(font->GetTextExtent(text, drawn.width, cy));
    return drawn;
  };
  const Drawn arial = draw("Arial", 1024, 'X');
  const Drawn again = draw("Arial", 1024, 'X');
  const Drawn half = draw("Arial", 512, 'X');
  const Drawn courier = draw("Courier New", 1024, 'X');
  ASSERT_FALSE(arial.outline.empty());
  EXPECT_EQ(again.outline[0].start, arial.outline[0].start);
  EXPECT_EQ(again.abc.B, arial.abc.B);
  EXPECT_EQ(again.width, arial.width);
  // Half the cell, half the glyph, within a unit.
  EXPECT_NEAR(half.outline[0].start.x, arial.outline[0].start.x / 2, 65536);
  EXPECT_NEAR(half.width, arial.width / 2, 1);
  EXPECT_NEAR(half.abc.B, arial.abc.B / 2, 1);
  EXPECT_NE(courier.width, arial.width);
  EXPECT_NE(courier.outline[0].start, arial.outline[0].start);

  // 0xC4 is Ä in code page 1252 and Д in 1251, in a font made before the change too.
  auto font = Font::Create("Arial", 1024);
  std::vector<OutlinePolygon> latin, cyrillic;
  ASSERT_TRUE(font->GetGlyphOutline(0xC4, latin));
  ASSERT_TRUE(SetAnsiCodePage(1251));
  const bool drawn = font->GetGlyphOutline(0xC4, cyrillic);
  ASSERT_TRUE(SetAnsiCodePage(1252));
  ASSERT_TRUE(drawn);
  EXPECT_NE(latin.size(), cyrillic.size());  // Ä has its dots, Д is one contour
}

// An outline read in place stays valid while the font lives; past the glyphs a font
// keeps, it is the font's own copy until the next one.
TEST(FontEngine, OutlinesAreReadInPlacePastTheKeptGlyphsToo) {
  ASSERT_TRUE(SetAnsiCodePage(kUtf8CodePage));
  // A height no other test uses: a font whose kept glyphs this test alone fills.
  auto font = Font::Create("Arial", 1001);
  ASSERT_NE(font, nullptr);
  const std::vector<OutlinePolygon>* o = font->GlyphOutline('o');
  ASSERT_NE(o, nullptr);
  // Private-use characters fill what the font keeps.
  for (unsigned code = 0xE000; code < 0xE000 + 2100; ++code) font->CanDraw(code);
  const std::vector<OutlinePolygon>* x = font->GlyphOutline('X');
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->size(), 1u);
  const PointFx xStart = (*x)[0].start;
  const std::vector<OutlinePolygon>* b = font->GlyphOutline('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->size(), 3u);
  std::vector<OutlinePolygon> copied;
  ASSERT_TRUE(font->GetGlyphOutline('X', copied));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].start, xStart);
  EXPECT_EQ(o->size(), 2u);
  ASSERT_TRUE(SetAnsiCodePage(1252));
}

// Threads drawing with fonts of one face and height at once, some characters from
// another face, see what one thread alone sees.
TEST(FontEngine, ThreadsShareAFontsGlyphs) {
  ASSERT_TRUE(SetAnsiCodePage(kUtf8CodePage));
  const std::vector<unsigned> codes = {'A', 'g', 0x4E2D, 0x6587, 0x00E9, ' ', 0x0416};
  const auto drawAll = [&](const std::string& face) {
    std::vector<std::vector<OutlinePolygon>> outlines;
    auto font = Font::Create(face, 1024);
    for (unsigned code : codes) {
      outlines.emplace_back();
      if (!font || !font->GetGlyphOutline(code, outlines.back())) outlines.back().clear();
    }
    return outlines;
  };
  // A face of its own, so that the threads are the first to draw with it.
  const std::string face = "Threads Face";
  std::vector<std::vector<std::vector<OutlinePolygon>>> seen(8);
  std::vector<std::thread> threads;
  for (auto& outlines : seen) threads.emplace_back([&] { outlines = drawAll(face); });
  for (auto& thread : threads) thread.join();
  const auto alone = drawAll(face);
  ASSERT_TRUE(SetAnsiCodePage(1252));
  const auto samePolygons = [](const std::vector<OutlinePolygon>& a, const std::vector<OutlinePolygon>& b) {
    if (a.size() != b.size()) return false;
    for (size_t p = 0; p < a.size(); ++p) {
      if (!(a[p].start == b[p].start) || a[p].curves.size() != b[p].curves.size()) return false;
      for (size_t c = 0; c < a[p].curves.size(); ++c)
        if (a[p].curves[c].type != b[p].curves[c].type || a[p].curves[c].points != b[p].curves[c].points) return false;
    }
    return true;
  };
  EXPECT_GT(alone[2].size(), 1u);  // 中 from a face that has it
  for (size_t t = 0; t < seen.size(); ++t)
    for (size_t c = 0; c < codes.size(); ++c) EXPECT_TRUE(samePolygons(seen[t][c], alone[c])) << t << " " << c;
}

}  // namespace
