// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace curvarium {
namespace {

TEST(TrigTest, ProcessorSineAndCosine) {
  EXPECT_EQ(Sine(0.0L), 0.0L);
  EXPECT_EQ(Cosine(0.0L), 1.0L);
  for (long double x : {0.1L, 1.3L, -2.0L, 100.0L, 12345.678L}) {
    EXPECT_NEAR(static_cast<double>(Sine(x)), static_cast<double>(std::sin(x)), 1e-15);
    EXPECT_NEAR(static_cast<double>(Cosine(x)), static_cast<double>(std::cos(x)), 1e-15);
  }
}

TEST(TrigTest, ArgumentsOf2To63AndMoreGiveZero) {
  const long double below = std::nextafter(0x1p63L, 0.0L);
  EXPECT_NE(Sine(below), 0.0L);
  for (long double x : {0x1p63L, -0x1p63L, 1e30L, -1e4000L}) {
    EXPECT_EQ(Sine(x), 0.0L);
    EXPECT_EQ(Cosine(x), 0.0L);
  }
}

}  // namespace
}  // namespace curvarium
