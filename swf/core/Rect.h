#pragma once

#include <cstdint>

namespace swf {

class SwfBuffer;

// RECT, in twips, stored in encoding order.
struct Rect {
  int32_t Xmin = 0;
  int32_t Xmax = 0;
  int32_t Ymin = 0;
  int32_t Ymax = 0;

  // Note the argument order (xmin, ymin, xmax, ymax), unlike the field order.
  static Rect FromCorners(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    return Rect{xmin, xmax, ymin, ymax};
  }

  // Whether every coordinate fits the 5-bit width field of the encoding.
  bool Fits() const;
  void Write(SwfBuffer& buffer) const;

  bool operator==(const Rect&) const = default;
};

}  // namespace swf
