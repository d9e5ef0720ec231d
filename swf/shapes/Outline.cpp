#include "swf/shapes/Outline.h"

#include <algorithm>
#include <cstdlib>

#include "swf/shapes/DefineShape3Tag.h"

namespace swf {
namespace {

int64_t Width(const Rect& r) { return int64_t{r.Xmax} - r.Xmin; }
int64_t Height(const Rect& r) { return int64_t{r.Ymax} - r.Ymin; }

int32_t Cut(double value) { return static_cast<int32_t>(value); }

void AddStraight(int64_t dx, int64_t dy, DefineShape3Tag& tag) {
  const int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
  const int64_t pieces = std::max<int64_t>(1, (longest + kMaxEdgeDelta - 1) / kMaxEdgeDelta);
  for (int64_t i = 0; i < pieces; ++i) {
    tag.AddRecord(std::make_unique<StraightEdgeRecord>(
        static_cast<int32_t>(dx * (i + 1) / pieces - dx * i / pieces),
        static_cast<int32_t>(dy * (i + 1) / pieces - dy * i / pieces)));
  }
}

// Halves a curve that is too long for one record (de Casteljau at t = 1/2); the
// pieces' deltas add up to the whole exactly.
void AddCurve(int64_t cx, int64_t cy, int64_t ax, int64_t ay, DefineShape3Tag& tag) {
  if (std::max({std::llabs(cx), std::llabs(cy), std::llabs(ax), std::llabs(ay)}) <= kMaxEdgeDelta) {
    tag.AddRecord(std::make_unique<CurvedEdgeRecord>(static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                                                     static_cast<int32_t>(ax), static_cast<int32_t>(ay)));
    return;
  }
  const int64_t endX = cx + ax, endY = cy + ay;
  const int64_t q0x = cx / 2, q0y = cy / 2;
  const int64_t q1x = (cx + endX) / 2, q1y = (cy + endY) / 2;
  const int64_t midX = (q0x + q1x) / 2, midY = (q0y + q1y) / 2;
  AddCurve(q0x, q0y, midX - q0x, midY - q0y, tag);
  AddCurve(q1x - midX, q1y - midY, endX - q1x, endY - q1y, tag);
}

}  // namespace

Outline RectangleOutline(const Rect& bounds) {
  const auto w = static_cast<int32_t>(Width(bounds) + 1);
  const auto h = static_cast<int32_t>(Height(bounds) + 1);
  return Outline{bounds.Xmin,
                 bounds.Ymin,
                 {PathSegment::Straight(w, 0), PathSegment::Straight(0, h),
                  PathSegment::Straight(-w, 0), PathSegment::Straight(0, -h)}};
}

// Stretched to the unit square, the oval is the circle of radius 1/2 about (1/2, 1/2).
// Each 45-degree arc is one quadratic curve whose anchors lie on the circle and whose
// control point is where the tangents at the anchors meet: tan 22.5° = √2 − 1 times
// the radius along the tangent from the anchor on an axis. In fractions of the width
// (or height):
//   C = (1 + cos 45°) / 2 = 0.85355…, the anchors at 45° (the start is at C, C);
//   B = tan 22.5° / 2 = 0.20710…, from an anchor on an axis to its control point;
//   A = 1 − C = 0.14644…, from an anchor at 45° to either control point, along
//       each axis (cos 45° − tan 22.5° = 1 − cos 45°).
// The constants are C cut to four decimals, A as 1 minus that, and B cut to three;
// these exact values are part of the output.
Outline OvalOutline(const Rect& bounds) {
  constexpr double A = 0.1465, B = 0.207, C = 0.8535;
  const double w = static_cast<double>(Width(bounds));
  const double h = static_cast<double>(Height(bounds));
  const int32_t aw = Cut(A * w), ah = Cut(A * h), bw = Cut(B * w), bh = Cut(B * h);
  return Outline{Cut(bounds.Xmin + C * w),
                 Cut(bounds.Ymin + C * h),
                 {
                     PathSegment::Curve(-aw, ah, -bw, 0),
                     PathSegment::Curve(-bw, 0, -aw, -ah),
                     PathSegment::Curve(-aw, -ah, 0, -bh),
                     PathSegment::Curve(0, -bh, aw, -ah),
                     PathSegment::Curve(aw, -ah, bw, 0),
                     PathSegment::Curve(bw, 0, aw, ah),
                     PathSegment::Curve(aw, ah, 0, bh),
                     PathSegment::Curve(0, bh, -aw, ah),
                 }};
}

void AppendOutlineRecords(const Outline& outline, uint32_t fillStyle1, uint32_t lineStyle,
                          DefineShape3Tag& tag) {
  StyleChangeRecord::Fields start;
  start.StateLineStyle = true;
  start.StateFillStyle1 = true;
  start.StateMoveTo = true;
  start.MoveDeltaX = outline.StartX;
  start.MoveDeltaY = outline.StartY;
  start.FillStyle1 = fillStyle1;
  start.LineStyle = lineStyle;
  tag.AddRecord(std::make_unique<StyleChangeRecord>(start));

  for (const PathSegment& segment : outline.Segments) {
    switch (segment.kind) {
      case PathSegment::Kind::Move:
        tag.AddRecord(StyleChangeRecord::MoveTo(segment.X, segment.Y));
        break;
      case PathSegment::Kind::Straight:
        AddStraight(segment.X, segment.Y, tag);
        break;
      case PathSegment::Kind::Curve:
        AddCurve(segment.ControlDX, segment.ControlDY, segment.X, segment.Y, tag);
        break;
    }
  }
  tag.AddRecord(std::make_unique<EndShapeRecord>());
}

}  // namespace swf
