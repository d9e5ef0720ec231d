/*
 * Records a path as segments behind a leading move to the origin. The pen and the extreme pen
 * positions are tracked in 64-bit values, so the bounds follow every step. When the shape is
 * defined, element 0 becomes the outline's start and the rest become its segments.
 */
#include "swf/shapes/PolygonShape.h"

#include <algorithm>

#include "swf/core/Conversions.h"

namespace swf {

PolygonShape::PolygonShape(int32_t originX, int32_t originY)
    : ShapeBase(Rect::FromCorners(originX, originY, originX, originY)),
      penX_(originX),
      penY_(originY),
      minX_(originX),
      maxX_(originX),
      minY_(originY),
      maxY_(originY) {
  elements_.push_back(PathSegment::Move(originX, originY));
}

void PolygonShape::Append(const PathSegment& element) {
  elements_.push_back(element);

  switch (element.kind) {
    case PathSegment::Kind::Move:
      penX_ = element.X;
      penY_ = element.Y;
      break;
    case PathSegment::Kind::Straight:
      penX_ += element.X;
      penY_ += element.Y;
      break;
    case PathSegment::Kind::Curve:
      penX_ += int64_t{element.ControlDX} + element.X;
      penY_ += int64_t{element.ControlDY} + element.Y;
      break;
  }
  minX_ = std::min(minX_, penX_);
  maxX_ = std::max(maxX_, penX_);
  minY_ = std::min(minY_, penY_);
  maxY_ = std::max(maxY_, penY_);
  // Pen positions past the int32 range are clamped only here; the 64-bit extremes keep their true
  // values for later steps.
  SetBounds(SaturateToInt32(minX_), SaturateToInt32(minY_), SaturateToInt32(maxX_), SaturateToInt32(maxY_));
}

void PolygonShape::AddStraightLine(int32_t dx, int32_t dy) { Append(PathSegment::Straight(dx, dy)); }

void PolygonShape::AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX,
                                 int32_t anchorDY) {
  Append(PathSegment::Curve(controlDX, controlDY, anchorDX, anchorDY));
}

void PolygonShape::AddNewPath(int32_t x, int32_t y) { Append(PathSegment::Move(x, y)); }

Status PolygonShape::AddToFrame(Frame& frame, Movie& movie) {
  return DefineAndPlace(frame, movie, [this] {
    // Built only when a new definition is made, from the elements as they stand at that call; they
    // are copied in order.
    return Outline{elements_[0].X, elements_[0].Y, {elements_.begin() + 1, elements_.end()}};
  });
}

}  // namespace swf
