#pragma once

#include <cstdint>

namespace swf {

// Width of a variable-width field: the significant bits of magnitude plus extraBits
// (1 for the sign bit of signed fields). A magnitude of 0 gives extraBits.
int BitCount(uint32_t magnitude, int extraBits);

// The largest absolute value of the four arguments.
uint32_t MaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d);

// Bit-width fields are 5 bits wide: signed values whose magnitude passes this limit
// cannot be written.
constexpr uint32_t kMaxFieldMagnitude = (1u << 30) - 1;

}  // namespace swf
