#pragma once

#include "swf/core/Conversions.h"
#include "swf/shapes/ShapeBase.h"

namespace swf {

// An ellipse inscribed in its bounds.
class OvalShape : public ShapeBase {
 public:
  OvalShape(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax)
      : ShapeBase(Rect::FromCorners(xmin, ymin, xmax, ymax)) {}

  Status AddToFrame(Frame& frame, Movie& movie) override {
    return DefineAndPlace(frame, movie, [this] { return OvalOutline(Bounds()); });
  }
};

// An oval on the bounds centre ± radius. Out-of-range corners stay out of range,
// and the definition refuses them.
class CircleShape : public OvalShape {
 public:
  CircleShape(int32_t centerX, int32_t centerY, int32_t radius)
      : OvalShape(SaturateToInt32(int64_t{centerX} - radius), SaturateToInt32(int64_t{centerY} - radius),
                  SaturateToInt32(int64_t{centerX} + radius), SaturateToInt32(int64_t{centerY} + radius)) {}
};

}  // namespace swf
