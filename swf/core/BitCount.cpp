/*
 * Sizes variable-width fields: BitCount(5, 1) is 3 bits plus a sign bit, 4.
 */
#include "swf/core/BitCount.h"

#include <algorithm>
#include <bit>

namespace swf {

int BitCount(uint32_t magnitude, int extraBits) {
  return std::bit_width(magnitude) + extraBits;
}

uint32_t MaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d) {
  auto magnitude = [](int32_t v) {
    // Unsigned negation gives INT32_MIN its magnitude 2147483648 without signed overflow.
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  };
  return std::max({magnitude(a), magnitude(b), magnitude(c), magnitude(d)});
}

}  // namespace swf
