/*
 * Checks the two narrowing conversions to int32: SaturateToInt32 clamps a 64-bit integer to the
 * int32 range, and TruncateToInt32 drops a double's fraction toward zero and then clamps, with NaN
 * giving 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "swf/core/Conversions.h"

using namespace swf;

namespace {

TEST(Conversions, SaturateToInt32KeepsWhatFitsAndStopsAtTheEnds) {
  const struct {
    int64_t value;
    int32_t expected;
  } cases[] = {
      {0, 0},
      {-1, -1},
      {INT32_MAX, INT32_MAX},
      {INT32_MIN, INT32_MIN},
      {int64_t{INT32_MAX} + 1, INT32_MAX},
      {int64_t{INT32_MIN} - 1, INT32_MIN},
      {INT64_MAX, INT32_MAX},
      {INT64_MIN, INT32_MIN},
  };
  // The cases one past each end show that clamping starts exactly at the int32 limits.
  for (const auto& c : cases) EXPECT_EQ(SaturateToInt32(c.value), c.expected) << c.value;
}

TEST(Conversions, TruncateToInt32CutsTowardZeroAndSaturates) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {0.5, 0},
      {-0.5, 0},
      {2147483647.0, INT32_MAX},
      {2147483647.9, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {kInfinity, INT32_MAX},
      {-kInfinity, INT32_MIN},
      {std::nan(""), 0},
  };
  // 2147483647.9 and -2147483648.9 probe values less than one past each end, which must truncate
  // to the limit rather than step beyond it.
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

}  // namespace
