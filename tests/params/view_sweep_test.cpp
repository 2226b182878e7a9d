// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom animations: the root that makes each frame's magnification the same, and the frames of a
// zoom and of a pan.
#include "params/view_sweep.h"

#include <gtest/gtest.h>

#include <limits>

#include "params/number_conversion.h"

namespace curvarium {
namespace {

Extended ValueOf(const std::string& text) {
  return ConvertReal(text).value;
}

TEST(ViewSweepTest, RootOfIsTheLargestValueWhosePowerDoesNotExceed) {
  struct Case {
    Extended value;
    int m;
    Extended root;
  };
  const Case exact[] = {{8, 3, 2}, {Extended(1) / 4, 2, Extended(1) / 2}, {5, 1, 5}, {1, 7, 1}};
  for (const Case& c : exact) EXPECT_TRUE(RootOf(c.value, c.m) == c.root) << c.m;

  // Two has no square root among the 80-bit values: the one below it, and not the next.
  const Extended root = RootOf(2, 2);
  const Extended next = root + std::numeric_limits<Extended>::epsilon();
  EXPECT_TRUE(root * root <= 2);
  EXPECT_TRUE(next * next > 2);
}

TEST(ViewSweepTest, AZoomMagnifiesEvenlyAboutThePointBothViewsShowInOnePlace) {
  const ViewTexts from;  // the whole area at 401 x 401
  const ViewTexts to{"100", "50", "200", "150", 99, 99};
  const int frames = 6;
  const ViewSweep sweep(from, to, frames);
  EXPECT_EQ(sweep.Frame(0), from);
  // The last frame is the rectangle asked for, at the first frame's size.
  EXPECT_EQ(sweep.Frame(frames - 1), (ViewTexts{"100", "50", "200", "150", 401, 401}));

  // (100, 50) + 100/401 (p - (100, 50)) = p at p = (40100, 20050) / 301: that point keeps its
  // pixel, and each side shrinks by the same factor from frame to frame.
  const Extended fixed_x = Extended(40100) / 301;
  const Extended fixed_y = Extended(20050) / 301;
  const Extended factor = RootOf(Extended(100) / 401, frames - 1);
  for (int frame = 0; frame < frames; ++frame) {
    SCOPED_TRACE(frame);
    const ViewTexts texts = sweep.Frame(frame);
    const std::optional<PlaneView> view = ReadView(texts).view;
    ASSERT_TRUE(view);
    EXPECT_NEAR(static_cast<double>(view->PixelX(fixed_x)), 40100.0 / 301, 1e-9);
    EXPECT_NEAR(static_cast<double>(view->PixelY(fixed_y)), 20050.0 / 301, 1e-9);
    if (frame > 0) {
      const ViewTexts before = sweep.Frame(frame - 1);
      const double ratio = static_cast<double>((ValueOf(texts.x1) - ValueOf(texts.x0)) /
                                               (ValueOf(before.x1) - ValueOf(before.x0)));
      EXPECT_NEAR(ratio, static_cast<double>(factor), 1e-15);
    }
  }
}

TEST(ViewSweepTest, EqualSidesMakeAPanInEqualSteps) {
  const ViewSweep sweep({"0", "0", "100", "100", 200, 200}, {"40", "-20", "140", "80", 1, 1}, 5);
  EXPECT_EQ(sweep.Frame(1), (ViewTexts{"10", "-5", "110", "95", 200, 200}));
  EXPECT_EQ(sweep.Frame(2), (ViewTexts{"20", "-10", "120", "90", 200, 200}));
  EXPECT_EQ(sweep.Frame(4), (ViewTexts{"40", "-20", "140", "80", 200, 200}));
}

TEST(ViewSweepTest, EveryFrameBetweenTwoAcceptedViewsIsAccepted) {
  // A pan across nearly the whole 80-bit range, where the distance times the frames overflows,
  // and a zoom from the area to a view 1e-300 wide, far below what fixed-point texts hold.
  const struct {
    ViewTexts from;
    ViewTexts to;
  } cases[] = {
      {{"-1e4931", "0", "-0.99e4931", "1e4929", 401, 401},
       {"0.99e4931", "0", "1e4931", "1e4929", 401, 401}},
      {ViewTexts{}, {"1e-300", "1e-300", "2e-300", "2e-300", 401, 401}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ReadView(c.from).view);
    ASSERT_TRUE(ReadView(c.to).view);
    const ViewSweep sweep(c.from, c.to, 10);
    for (int frame = 0; frame < 10; ++frame) {
      const ViewReading reading = ReadView(sweep.Frame(frame));
      EXPECT_TRUE(reading.view) << "frame " << frame << ": " << reading.error;
    }
  }
}

}  // namespace
}  // namespace curvarium
