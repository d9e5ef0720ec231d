/*
 * Checks the outlines computed for rectangle, oval and circle shapes, and the bounds that polygon
 * shapes track as edges and paths are added. Outlines are compared segment by segment; oval values
 * are cut toward zero, and the deltas of every closed outline must sum to zero.
 */
#include <gtest/gtest.h>

#include "swf/shapes/OvalShape.h"
#include "swf/shapes/Outline.h"
#include "swf/shapes/PolygonShape.h"
#include "swf/shapes/RectangleShape.h"

using namespace swf;
using Seg = PathSegment;

namespace {

TEST(ShapeGeometry, RectangleOutlineReachesOneTwipPastItsBounds) {
  const Outline o = RectangleOutline(Rect::FromCorners(0, 0, 100, 50));
  EXPECT_EQ(o.StartX, 0);
  EXPECT_EQ(o.StartY, 0);
  // Each edge is one twip longer than its side of the box, so 0..100 spans 101.
  EXPECT_EQ(o.Segments, (std::vector<Seg>{Seg::Straight(101, 0), Seg::Straight(0, 51),
                                          Seg::Straight(-101, 0), Seg::Straight(0, -51)}));
}

TEST(ShapeGeometry, OvalCurvesAreCutTowardZeroAndClose) {
  // The start points sit where the numbers put them, at 45 degrees around the centre. For r=100
  // centred on 0, 100 × 0.707 is cut to 70. For a 200 by 100 oval centred on 100,50, 100 + 70.7
  // and 50 + 35.4 are cut to 170 and 85.
  const struct {
    const char* name;
    Rect bounds;
    int32_t startX, startY;
    std::vector<Seg> curves;  // checked up to their count
  } cases[] = {
      {"circle r=100", Rect::FromCorners(-100, -100, 100, 100), 70, 70,
       {Seg::Curve(-29, 29, -41, 0), Seg::Curve(-41, 0, -29, -29), Seg::Curve(-29, -29, 0, -41),
        Seg::Curve(0, -41, 29, -29), Seg::Curve(29, -29, 41, 0), Seg::Curve(41, 0, 29, 29),
        Seg::Curve(29, 29, 0, 41), Seg::Curve(0, 41, -29, 29)}},
      {"oval 200x100", Rect::FromCorners(0, 0, 200, 100), 170, 85,
       {Seg::Curve(-29, 14, -41, 0), Seg::Curve(-41, 0, -29, -14), Seg::Curve(-29, -14, 0, -20)}},
      {"oval 1000x1000", Rect::FromCorners(0, 0, 1000, 1000), 853, 853, {Seg::Curve(-146, 146, -207, 0)}},
      // Xmin is added before the cut: -229.3 is cut to -229, not -400 + 170.
      {"circle at -300", Rect::FromCorners(-400, -400, -200, -200), -229, -229, {Seg::Curve(-29, 29, -41, 0)}},
  };
  for (const auto& c : cases) {
    const Outline o = OvalOutline(c.bounds);
    EXPECT_EQ(o.StartX, c.startX) << c.name;
    EXPECT_EQ(o.StartY, c.startY) << c.name;
    // There are always eight curves, though each case lists only the first few.
    ASSERT_EQ(o.Segments.size(), 8u) << c.name;
    for (size_t i = 0; i < c.curves.size(); ++i) EXPECT_EQ(o.Segments[i], c.curves[i]) << c.name << " " << i;
    // The summed control and anchor deltas must be zero, so that the values cut toward zero still
    // close the outline.
    int64_t x = 0, y = 0;
    for (const Seg& s : o.Segments) {
      x += s.ControlDX + s.X;
      y += s.ControlDY + s.Y;
    }
    EXPECT_EQ(x, 0) << c.name;
    EXPECT_EQ(y, 0) << c.name;
  }
}

TEST(ShapeGeometry, CircleIsTheOvalAroundItsCentre) {
  CircleShape circle(0, 0, 100);
  EXPECT_EQ(circle.Bounds(), Rect::FromCorners(-100, -100, 100, 100));
}

TEST(ShapeGeometry, PolygonBoundsFollowThePenButNotControlPoints) {
  PolygonShape p(10, 10);
  p.AddStraightLine(100, 0);
  p.AddStraightLine(0, 100);
  EXPECT_EQ(p.Bounds(), Rect::FromCorners(10, 10, 110, 110));
  // Starting a new path extends the bounds to the new pen position 500,500, even with no edge
  // drawn from it.
  p.AddNewPath(500, 500);
  EXPECT_EQ(p.Bounds(), Rect::FromCorners(10, 10, 500, 500));

  PolygonShape curve(0, 0);
  curve.AddCurvedLine(100, -100, 0, 200);
  // The control point at 100,-100 lies outside these bounds; only the pen positions 0,0 and
  // 100,100 count.
  EXPECT_EQ(curve.Bounds(), Rect::FromCorners(0, 0, 100, 100));
}

TEST(ShapeGeometry, PolygonBoundsFollowEverySegment) {
  PolygonShape p(0, 0);
  for (int i = 1; i <= 1000; ++i) p.AddStraightLine(i, -i);
  // The pen ends at 1 + 2 + … + 1000 = 500500 in x and at the negative of that in y.
  EXPECT_EQ(p.Bounds(), Rect::FromCorners(0, -500500, 500500, 0));
}

}  // namespace
