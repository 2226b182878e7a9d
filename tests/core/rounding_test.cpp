// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace curvarium {
namespace {

// Checks the conversion of Extended values to 32-bit integers by Round and Trunc, including the
// fractions that still fit beside INT32_MIN and INT32_MAX. Values whose result does not fit, NaN
// and infinity must end in a RunError.
TEST(RoundingTest, RoundGoesToNearestWithHalvesToEven) {
  struct Case {
    Extended input;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.5_x, 2},
      {3.5_x, 4},
      {-93.5_x, -94},
      {-2.5_x, -2},
      {0.5_x, 0},
      {-0.5_x, 0},
      {1.4999999_x, 1},
      {10.19_x, 10},
      {2147483647.4_x, 2147483647},
      {-2147483648.5_x, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.input), c.expected) << static_cast<double>(c.input);
}

TEST(RoundingTest, TruncCutsTowardZero) {
  struct Case {
    Extended input;
    std::int32_t expected;
  };
  const Case cases[] = {
      {117.9_x, 117},
      {-117.9_x, -117},
      {162.5_x, 162},
      {-0.99_x, 0},
      {2147483647.99_x, INT32_MAX},
      {-2147483648.99_x, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Trunc(c.input), c.expected) << static_cast<double>(c.input);
}

// The limit applies to the converted result, not to the argument: 2147483647.4 rounds to INT32_MAX
// and passes, while 2147483647.5 is a tie that goes to the even 2147483648 and must throw.
TEST(RoundingTest, OutOfRangeIsAnInvalidOperation) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  for (Extended value : {2147483647.5_x, -2147483648.6_x, 1e10_x, -1e19_x, 0x1p63_x, nan, inf}) {
    // Caught by hand because the message text is compared too.
    try {
      Round(value);
      ADD_FAILURE() << "Round accepted " << static_cast<double>(value);
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
  }
  for (Extended value : {2147483648.0_x, -2147483649.0_x, 1e30_x, nan, -inf}) {
    EXPECT_THROW(Trunc(value), RunError) << static_cast<double>(value);
  }
}

}  // namespace
}  // namespace curvarium
