#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swf {

// Narrowing to a record's 32-bit fields. Values past 32 bits saturate rather than
// wrap: they fit no record anyway and are refused where the record is checked,
// while a wrapped value could land on a wrong place that fits.

constexpr int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Cuts toward zero, as a cast does within range. NaN, which has no place, is 0.
inline int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace swf
