// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace curvarium {
namespace {

TEST(RoundingTest, RoundGoesToNearestWithHalvesToEven) {
  struct Case {
    long double input;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.5L, 2},           {3.5L, 4},          {-93.5L, -94},       {-2.5L, -2},
      {0.5L, 0},           {-0.5L, 0},         {1.4999999L, 1},     {10.19L, 10},
      {2147483647.4L, 2147483647},             {-2147483648.5L, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.input), c.expected) << static_cast<double>(c.input);
}

TEST(RoundingTest, TruncCutsTowardZero) {
  struct Case {
    long double input;
    std::int32_t expected;
  };
  const Case cases[] = {
      {117.9L, 117}, {-117.9L, -117}, {162.5L, 162}, {-0.99L, 0}, {2147483647.99L, INT32_MAX},
      {-2147483648.99L, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Trunc(c.input), c.expected) << static_cast<double>(c.input);
}

TEST(RoundingTest, OutOfRangeIsAnInvalidOperation) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  for (long double value : {2147483647.5L, -2147483648.6L, 1e10L, -1e19L, 0x1p63L, nan, inf}) {
    try {
      Round(value);
      ADD_FAILURE() << "Round accepted " << static_cast<double>(value);
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
  }
  for (long double value : {2147483648.0L, -2147483649.0L, 1e30L, nan, -inf}) {
    EXPECT_THROW(Trunc(value), RunError) << static_cast<double>(value);
  }
}

}  // namespace
}  // namespace curvarium
