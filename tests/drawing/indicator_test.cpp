// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/indicator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace curvarium {
namespace {

// Draws the indicator on a fresh surface and checks its pixels: two equal rosettes side by side,
// which a second drawing in another colour must hide.
TEST(IndicatorTest, FirstStepLandsAtOffsetTenOne) {
  ClientSurface surface;
  DrawIndicator(surface, kRed);
  EXPECT_EQ(surface.GetPixel(448, 391), kRed);
  EXPECT_EQ(surface.GetPixel(620, 391), kRed);
}

TEST(IndicatorTest, RosetteStaysWithin14PixelsAndBothFiguresMatch) {
  ClientSurface surface;
  DrawIndicator(surface, kRed);
  int painted = 0;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.GetPixel(x, y) != kRed) continue;
      ++painted;
      const int centre = x < 524 ? kIndicatorLeftX : kIndicatorRightX;
      EXPECT_LE(std::abs(x - centre), 14);
      EXPECT_LE(std::abs(y - kIndicatorY), 14);
      // The sum of both centres minus this one is the other centre, so each painted pixel needs a
      // twin at the same offset there.
      EXPECT_EQ(surface.GetPixel(x - centre + (kIndicatorLeftX + kIndicatorRightX - centre), y),
                kRed);
    }
  }
  // Guards against the loop passing because nothing was painted.
  EXPECT_GT(painted, 100);
  // The idle drawing covers the busy one completely.
  DrawIndicator(surface, kGreen);
  for (Colour pixel : surface.pixels()) EXPECT_NE(pixel, kRed);
}

}  // namespace
}  // namespace curvarium
