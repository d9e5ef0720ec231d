#pragma once

#include <memory>

#include "swf/shapes/RectangleShape.h"

namespace swf {

// A rectangle without outline, filled with a JPEG stretched over it.
class PictureShape : public RectangleShape {
 public:
  // bitmapWidth and bitmapHeight are the picture's size in pixels. Refuses a size
  // below 1 × 1.
  static Status Make(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t bitmapWidth,
                     int32_t bitmapHeight, JpegBytes data, std::unique_ptr<PictureShape>& picture);

 private:
  using RectangleShape::RectangleShape;
};

}  // namespace swf
