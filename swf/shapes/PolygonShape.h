#pragma once

#include <vector>

#include "swf/shapes/ShapeBase.h"

namespace swf {

// A free path from a start point: straight edges, quadratic curves and moves that
// start new sub-paths with the same styles. Path operations recompute the bounds
// (control points excluded) but keep an existing definition.
class PolygonShape : public ShapeBase {
 public:
  PolygonShape(int32_t originX, int32_t originY);

  void AddStraightLine(int32_t dx, int32_t dy);
  // Control point = pen + control delta; end point = control point + anchor delta.
  void AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY);
  // Moves the pen to the absolute point (x, y).
  void AddNewPath(int32_t x, int32_t y);

  Status AddToFrame(Frame& frame, Movie& movie) override;

 private:
  void Append(const PathSegment& element);

  std::vector<PathSegment> elements_;  // element 0 is the start point
  int64_t penX_;
  int64_t penY_;
  int64_t minX_, maxX_, minY_, maxY_;
};

}  // namespace swf
