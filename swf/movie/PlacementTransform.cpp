#include "swf/movie/PlacementTransform.h"

#include <algorithm>
#include <cmath>

namespace swf {
namespace {

// Cuts toward zero. Values past 32 bits saturate; they do not fit a matrix anyway
// and are refused where the matrix is checked.
int32_t Truncate(double value) {
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

bool PlacementTransform::IsIdentity() const {
  return TranslateX == 0 && TranslateY == 0 && Rotation == 0 && ScaleX == 0x10000 &&
         ScaleY == 0x10000;
}

// The precision of each step is part of the output: the centre is truncated, the
// scale factors and the six intermediates are rounded to single precision.
Matrix PlacementTransform::BuildMatrix(const Rect& bounds) const {
  const auto sum = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };
  const int32_t cx = Truncate(sum(bounds.Xmin, bounds.Xmax) * 0.5);
  const int32_t cy = Truncate(sum(bounds.Ymin, bounds.Ymax) * 0.5);
  const float sx = static_cast<float>(ScaleX * (1.0 / 65536));
  const float sy = static_cast<float>(ScaleY * (1.0 / 65536));
  const double theta = Rotation * (1.0 / 65536) * 0.017453292519943295;
  const double c = std::cos(theta);
  const double s = std::sin(theta);

  const float a = static_cast<float>(sx * c);
  const float b = static_cast<float>(sx * s);
  const float cTerm = static_cast<float>(-(sy * s));
  const float d = static_cast<float>(sy * c);
  const float e = static_cast<float>(c * cx - s * cy);
  const float f = static_cast<float>(s * cx + c * cy);

  return Matrix::ScaleRotateTranslate(
      Truncate(a * 65536.0), Truncate(d * 65536.0), Truncate(b * 65536.0), Truncate(cTerm * 65536.0),
      Truncate(static_cast<double>(TranslateX) + cx - Truncate(static_cast<double>(e) * sx)),
      Truncate(static_cast<double>(TranslateY) + cy - Truncate(static_cast<double>(f) * sy)));
}

}  // namespace swf
