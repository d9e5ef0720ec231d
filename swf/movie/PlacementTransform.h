#pragma once

#include <cstdint>

#include "swf/core/Matrix.h"
#include "swf/core/Rect.h"

namespace swf {

// The placement transform of a shape: translation in twips, rotation in 1/65536
// degree and 16.16 scales, applied about the centre of the shape's bounds.
struct PlacementTransform {
  int32_t TranslateX = 0;
  int32_t TranslateY = 0;
  int32_t Rotation = 0;
  int32_t ScaleX = 0x10000;
  int32_t ScaleY = 0x10000;

  bool IsIdentity() const;
  // The full-form matrix (scale and rotate terms always present).
  Matrix BuildMatrix(const Rect& bounds) const;
};

}  // namespace swf
