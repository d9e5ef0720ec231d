#pragma once

#include <cstdint>

#include "swf/core/SwfBuffer.h"

namespace platform {
struct OutlinePolygon;
}

namespace swf {

// Draws native glyph outlines (y up, relative to an origin) either into collected
// bounds (y down) or as shape records of a glyph (y down), written as a font holds
// them: records are written as they are drawn, so that a title of hundreds of them
// keeps none. Degenerate segments get a one-unit nudge so that players draw them.
class GlyphPen {
 public:
  // Measuring: every point drawn widens the bounds.
  void StartMeasuring();
  // Emitting: records are written to `glyph` with a font's style index widths.
  void StartEmitting(SwfBuffer& glyph);

  void SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
  }
  int32_t OriginX() const { return originX_; }
  int32_t OriginY() const { return originY_; }

  // Widens the bounds by a point (x, y), y down.
  void Include(int64_t x, int64_t y);
  // A polygon with coordinates in 16.16; the first polygon of a character selects the fill.
  void DrawPolygon(const platform::OutlinePolygon& polygon, bool firstOfCharacter);

  void MoveToWithFill(int32_t x, int32_t y);
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  void CurveTo(int32_t qx, int32_t qy, int32_t ax, int32_t ay);
  void Close(int32_t x, int32_t y);

  // The bounds collected since measuring started; when nothing was drawn they are
  // what an earlier measurement left.
  int64_t MinX() const { return minX_; }
  int64_t MaxX() const { return maxX_; }
  int64_t MinY() const { return minY_; }
  int64_t MaxY() const { return maxY_; }

 private:
  void Move(int32_t x, int32_t y, bool selectFill);

  SwfBuffer* glyph_ = nullptr;
  int32_t originX_ = 0, originY_ = 0;
  int32_t currentX_ = 0, currentY_ = 0;
  bool boundsEmpty_ = true;
  int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

}  // namespace swf
