#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/FontEngine.h"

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

}  // namespace
