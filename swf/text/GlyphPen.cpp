/*
 * Turns outline polygons from the platform font engine into either bounds or glyph shape records,
 * choosing by whether glyph_ points at a buffer. StartMeasuring clears it and marks the bounds
 * empty; StartEmitting sets it and leaves the bounds alone, so a caller measures and then emits.
 * Each drawing call adds the origin, tracks the current point, and when emitting writes deltas
 * from that point with y negated, turning the engine's y-up into y-down.
 */
#include "swf/text/GlyphPen.h"

#include <algorithm>

#include "platform/system/FontEngine.h"
#include "swf/shapes/ShapeRecords.h"
#include "swf/text/FontTags.h"

namespace swf {
namespace {

// The integer part of a 16.16 value.
int32_t Whole(int32_t fixed) { return fixed >> 16; }

}  // namespace

// Only the empty flag is reset, so min and max keep old values until the first Include.
void GlyphPen::StartMeasuring() {
  glyph_ = nullptr;
  boundsEmpty_ = true;
}

void GlyphPen::StartEmitting(SwfBuffer& glyph) { glyph_ = &glyph; }

// The first point after a reset sets all four limits at once.
void GlyphPen::Include(int64_t x, int64_t y) {
  if (boundsEmpty_) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    boundsEmpty_ = false;
    return;
  }
  minX_ = std::min(minX_, x);
  maxX_ = std::max(maxX_, x);
  minY_ = std::min(minY_, y);
  maxY_ = std::max(maxY_, y);
}

// Later polygons of a character only move, keeping the fill the first one selected.
void GlyphPen::DrawPolygon(const platform::OutlinePolygon& polygon, bool firstOfCharacter) {
  const int32_t startX = Whole(polygon.start.x), startY = Whole(polygon.start.y);
  if (firstOfCharacter) {
    MoveToWithFill(startX, startY);
  } else {
    MoveTo(startX, startY);
  }
  for (const auto& curve : polygon.curves) {
    const auto& p = curve.points;
    if (curve.type == platform::PolyCurve::Type::Line) {
      for (const auto& point : p) LineTo(Whole(point.x), Whole(point.y));
      continue;
    }
    // A quadratic B-spline: the on-curve points between controls are their midpoints.
    for (size_t j = 0; j + 1 < p.size(); ++j) {
      const int32_t qx = Whole(p[j].x), qy = Whole(p[j].y);
      int32_t ax = Whole(p[j + 1].x), ay = Whole(p[j + 1].y);
      if (j + 2 < p.size()) {
        ax = static_cast<int32_t>((int64_t{qx} + ax) / 2);
        ay = static_cast<int32_t>((int64_t{qy} + ay) / 2);
      }
      CurveTo(qx, qy, ax, ay);
    }
  }
  Close(startX, startY);
}

void GlyphPen::MoveToWithFill(int32_t x, int32_t y) { Move(x, y, true); }

void GlyphPen::MoveTo(int32_t x, int32_t y) { Move(x, y, false); }

void GlyphPen::Move(int32_t x, int32_t y, bool selectFill) {
  // The move position is absolute, not a delta from the current point; y is negated for y down.
  const int32_t X = x + originX_, Y = y + originY_;
  if (glyph_) {
    StyleChangeRecord::Fields fields;
    fields.StateFillStyle1 = selectFill;
    fields.StateMoveTo = true;
    fields.MoveDeltaX = X;
    fields.MoveDeltaY = -Y;
    fields.FillStyle1 = selectFill ? 1 : 0;
    StyleChangeRecord(fields).Write(*glyph_, DefineFontTag::kGlyphWidths);
  } else {
    Include(X, -int64_t{Y});
  }
  currentX_ = X;
  currentY_ = Y;
}

void GlyphPen::LineTo(int32_t x, int32_t y) {
  const int32_t X = x + originX_, Y = y + originY_;
  if (glyph_) {
    // A zero-length line gets dx 1, so no empty edge is written.
    const int32_t dx = X == currentX_ && Y == currentY_ ? 1 : X - currentX_;
    StraightEdgeRecord(dx, currentY_ - Y).Write(*glyph_, DefineFontTag::kGlyphWidths);
  } else {
    Include(X, -int64_t{Y});
  }
  currentX_ = X;
  currentY_ = Y;
}

void GlyphPen::CurveTo(int32_t qx, int32_t qy, int32_t ax, int32_t ay) {
  const int32_t QX = qx + originX_, QY = qy + originY_;
  const int32_t AX = ax + originX_, AY = ay + originY_;
  if (glyph_) {
    // A control point on the current point, or an anchor on the control, is nudged by -1 in x.
    const int32_t controlDX = QX == currentX_ && QY == currentY_ ? -1 : QX - currentX_;
    const int32_t anchorDX = AX == QX && AY == QY ? -1 : AX - QX;
    CurvedEdgeRecord(controlDX, currentY_ - QY, anchorDX, QY - AY).Write(*glyph_, DefineFontTag::kGlyphWidths);
  } else {
    // Measuring includes the control point too, so the bounds cover the whole curve's hull.
    Include(AX, -int64_t{AY});
    Include(QX, -int64_t{QY});
  }
  currentX_ = AX;
  currentY_ = AY;
}

void GlyphPen::Close(int32_t x, int32_t y) {
  const int32_t X = x + originX_, Y = y + originY_;
  // A closing edge is written only if the pen is not already at the start, and gets no nudge.
  if (glyph_ && (X != currentX_ || Y != currentY_)) {
    StraightEdgeRecord(X - currentX_, currentY_ - Y).Write(*glyph_, DefineFontTag::kGlyphWidths);
  }
  currentX_ = X;
  currentY_ = Y;
}

}  // namespace swf
