// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "extended_values.h"

namespace curvarium {
namespace {

// Compares Sine and Cosine on Extended values with the standard library's double results, to
// within 1e-15, and checks that both turn to zero from 2^63 on.
TEST(TrigTest, ProcessorSineAndCosine) {
  EXPECT_EQ(Sine(0.0_x), 0.0_x);
  EXPECT_EQ(Cosine(0.0_x), 1.0_x);
  for (Extended x : {0.1_x, 1.3_x, -2.0_x, 100.0_x, 12345.5_x}) {
    EXPECT_NEAR(static_cast<double>(Sine(x)), std::sin(static_cast<double>(x)), 1e-15);
    EXPECT_NEAR(static_cast<double>(Cosine(x)), std::cos(static_cast<double>(x)), 1e-15);
  }
}

TEST(TrigTest, ArgumentsOf2To63AndMoreGiveZero) {
  // The neighbour just below 2^63 must still give a real sine, which pins the limit exactly.
  const Extended below = NextTowardZero(0x1p63_x);
  EXPECT_NE(Sine(below), 0.0_x);
  for (Extended x : {0x1p63_x, -0x1p63_x, 1e30_x, -1e4000_x}) {
    EXPECT_EQ(Sine(x), 0.0_x);
    EXPECT_EQ(Cosine(x), 0.0_x);
  }
}

}  // namespace
}  // namespace curvarium
