/*
 * Defines and places a rectangle whose outline is rebuilt from the current bounds each time a new
 * definition is needed.
 */
#pragma once

#include "swf/shapes/ShapeBase.h"

namespace swf {

class RectangleShape : public ShapeBase {
 public:
  RectangleShape(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax)
      : ShapeBase(Rect::FromCorners(xmin, ymin, xmax, ymax)) {}

  Status AddToFrame(Frame& frame, Movie& movie) override {
    return DefineAndPlace(frame, movie, [this] { return RectangleOutline(Bounds()); });
  }
};

}  // namespace swf
