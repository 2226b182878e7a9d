// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/drawing_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace curvarium {
namespace {

// Exercises the 401 by 401 drawing area, which sits at offset (10, 10) on a client surface and
// keeps its own store of pixels. Plotted points go to both, while segments and clearing touch the
// surface alone, until CaptureArea copies the surface into the store or RestoreArea paints the
// store back. The line tests then drive the surface's pen directly, with hand-worked pixels first
// and a direct form of the rounding rule after.
constexpr Colour kMark = 0x123456;

class DrawingAreaTest : public ::testing::Test {
 protected:
  ClientSurface surface;
  DrawingArea area{surface};

  // The store runs column by column, so (3, 4) is entry 3 * 401 + 4 = 1207.
  std::size_t Index(int x, int y) { return static_cast<std::size_t>(x) * 401 + y; }
};

TEST_F(DrawingAreaTest, PlotPointSetsPixelAndStoreInsideTheAreaOnly) {
  area.PlotPoint(400, 400, kMark);
  EXPECT_EQ(surface.GetPixel(410, 410), kMark);
  EXPECT_EQ(area.AreaPixels().back(), kMark);
  area.PlotPoint(0, 7, kRed);
  EXPECT_EQ(surface.GetPixel(10, 17), kRed);
  EXPECT_EQ(area.AreaPixels()[7], kRed);

  const std::vector<Colour> before_pixels = surface.pixels();
  const std::vector<Colour> before_store = area.AreaPixels();
  // Each pair lies outside 0 to 400 in one coordinate. INT32_MAX would overflow if the offset of
  // 10 were added before the range check.
  for (auto [x, y] : {std::pair{401, 0}, {-1, 5}, {5, 401}, {INT32_MIN, 0}, {0, INT32_MAX}}) {
    area.PlotPoint(x, y, kMark);
  }
  EXPECT_EQ(surface.pixels(), before_pixels);
  EXPECT_EQ(area.AreaPixels(), before_store);
}

TEST_F(DrawingAreaTest, SegmentLeavesOutItsEndPixelAndRecordsNothing) {
  surface.set_pen_colour(kMark);
  area.DrawSegment(0, 0, 400, 0);
  // Area columns 0 to 399 are surface columns 10 to 409; the end column 400 stays white, though
  // the pen stops there.
  for (int x = 10; x <= 409; ++x) EXPECT_EQ(surface.GetPixel(x, 10), kMark) << x;
  EXPECT_EQ(surface.GetPixel(410, 10), kWhite);
  EXPECT_EQ(surface.GetPixel(9, 10), kWhite);
  EXPECT_EQ(surface.pen_x(), 410);
  EXPECT_EQ(surface.pen_y(), 10);
  EXPECT_EQ(area.AreaPixels()[Index(0, 0)], kWhite);
}

TEST_F(DrawingAreaTest, ZeroLengthSegmentPaintsNothing) {
  surface.set_pen_colour(kMark);
  area.DrawSegment(5, 5, 5, 5);
  EXPECT_EQ(surface.GetPixel(15, 15), kWhite);
  EXPECT_EQ(surface.pen_x(), 15);
}

TEST_F(DrawingAreaTest, ClearWhitensTheAreaOnlyAndLeavesThePenWhite) {
  area.DrawFrame();
  area.PlotPoint(3, 4, kMark);
  surface.SetPixel(411 + 5, 20, kMark);  // beside the area
  area.ClearArea();
  EXPECT_EQ(surface.GetPixel(13, 14), kWhite);
  // Clearing leaves the store alone, so a later restore can bring the point back.
  EXPECT_EQ(area.AreaPixels()[Index(3, 4)], kMark);
  EXPECT_EQ(surface.GetPixel(416, 20), kMark);
  for (int i = 9; i <= 411; ++i) {
    EXPECT_EQ(surface.GetPixel(9, i), kGrey);
    EXPECT_EQ(surface.GetPixel(411, i), kGrey);
    EXPECT_EQ(surface.GetPixel(i, 9), kGrey);
    EXPECT_EQ(surface.GetPixel(i, 411), kGrey);
  }
  EXPECT_EQ(surface.pen_colour(), kWhite);
  EXPECT_EQ(surface.pen_x(), 410);
  // Row 411 is just below the area: a line down to it leaves out its end pixel, so the frame there
  // is not painted.
  EXPECT_EQ(surface.pen_y(), 411);
}

// Watched, "Clear" draws its 401 lines one by one for the observer; unwatched it paints the same
// pixels row by row: both leave the same surface and pen.
TEST(ClearAreaTest, WatchedAndUnwatchedClearsLeaveTheSameSurface) {
  struct LineCounter : LineObserver {
    void OnLine(int, int, int, int, Colour colour) override {
      EXPECT_EQ(colour, kWhite);
      ++lines;
    }
    int lines = 0;
  } counter;
  ClientSurface watched;
  ClientSurface unwatched;
  for (ClientSurface* surface : {&watched, &unwatched}) {
    // A surface filled with the mark and a pen placed away from the origin make a stray pixel or
    // pen difference visible.
    surface->Fill(kMark);
    surface->MoveTo(3, 3);
  }
  watched.set_line_observer(&counter);
  DrawingArea(watched).ClearArea();
  DrawingArea(unwatched).ClearArea();
  EXPECT_EQ(counter.lines, 401);
  EXPECT_TRUE(unwatched.pixels() == watched.pixels());
  EXPECT_EQ(unwatched.GetPixel(9, 10), kMark);
  EXPECT_EQ(unwatched.GetPixel(410, 410), kWhite);
  EXPECT_EQ(unwatched.GetPixel(10, 411), kMark);
  EXPECT_EQ(std::pair(unwatched.pen_x(), unwatched.pen_y()),
            std::pair(watched.pen_x(), watched.pen_y()));
  EXPECT_EQ(unwatched.pen_colour(), watched.pen_colour());
}

TEST_F(DrawingAreaTest, FirstRestoreOnlyClearsTheFlagLaterOnesPaintTheStoreBack) {
  area.PlotPoint(10, 20, kMark);
  area.ClearArea();
  EXPECT_TRUE(area.SkipRestoreOnce());
  area.RestoreArea();
  EXPECT_FALSE(area.SkipRestoreOnce());
  EXPECT_EQ(area.ShownPixel(10, 20), kWhite);
  area.RestoreArea();
  EXPECT_EQ(area.ShownPixel(10, 20), kMark);
}

TEST_F(DrawingAreaTest, CaptureTakesSegmentsOverPlottedPoints) {
  area.PlotPoint(5, 0, kMark);
  surface.set_pen_colour(kBlue);
  area.DrawSegment(0, 0, 10, 0);
  EXPECT_EQ(area.AreaPixels()[Index(5, 0)], kMark);
  area.CaptureArea();
  EXPECT_EQ(area.AreaPixels()[Index(5, 0)], kBlue);
  EXPECT_EQ(area.AreaPixels()[Index(10, 0)], kWhite);
}

TEST(LineTest, ExactHalfOnTheMinorAxisStaysOnTheStartSide) {
  ClientSurface surface(20, 20);
  surface.set_pen_colour(kMark);
  surface.MoveTo(0, 0);
  surface.LineTo(4, 1);
  std::vector<std::pair<int, int>> painted;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (surface.GetPixel(x, y) == kMark) painted.emplace_back(x, y);
  // Row offsets are 0, 1/4, 1/2 and 3/4: the half at x = 2 stays on row 0 and 3/4 rounds to row 1.
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));

  ClientSurface back(20, 20);
  back.set_pen_colour(kMark);
  back.MoveTo(4, 1);
  back.LineTo(0, 0);
  painted.clear();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (back.GetPixel(x, y) == kMark) painted.emplace_back(x, y);
  // Walked from the other end, the half at x = 2 stays on row 1, so reversing a line can move its
  // pixels.
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST(LineTest, SteepAndDiagonalLines) {
  ClientSurface surface(20, 20);
  surface.set_pen_colour(kMark);
  surface.MoveTo(2, 2);
  surface.LineTo(5, 5);  // diagonal: x major on equal spans
  EXPECT_EQ(surface.GetPixel(2, 2), kMark);
  EXPECT_EQ(surface.GetPixel(4, 4), kMark);
  EXPECT_EQ(surface.GetPixel(5, 5), kWhite);
  surface.MoveTo(10, 0);
  surface.LineTo(11, 6);  // y major: x steps past the half at row 4
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(surface.GetPixel(10, y), kMark) << y;
  for (int y = 4; y <= 5; ++y) EXPECT_EQ(surface.GetPixel(11, y), kMark) << y;
  EXPECT_EQ(surface.GetPixel(11, 6), kWhite);
}

TEST(LineTest, FarEndPointsAreClippedWithoutWalkingTheWholeLine) {
  ClientSurface surface(640, 420);
  surface.set_pen_colour(kMark);
  // The span is 2^32 - 1, more than 32-bit signed arithmetic can hold.
  surface.MoveTo(INT32_MIN, 100);
  surface.LineTo(INT32_MAX, 100);
  EXPECT_EQ(surface.GetPixel(0, 100), kMark);
  EXPECT_EQ(surface.GetPixel(639, 100), kMark);
  surface.MoveTo(-1000000000, -1000000000);
  surface.LineTo(1000000000, 1000000000);
  EXPECT_EQ(surface.GetPixel(300, 300), kMark);
  // The pen keeps the end point as given, not the clipped one.
  EXPECT_EQ(surface.pen_x(), 1000000000);
}

}  // namespace
}  // namespace curvarium

namespace curvarium {
namespace {

// Every pixel of a line against the rule written out directly: step i of the major axis at
// minor offset round(i * minor / major), an exact half on the start side, end pixel left out.
TEST(LineTest, MatchesTheRoundedOffsetRuleOnManyLines) {
  // A fixed seed gives the same lines on each run. With span 80 the values run from -20 to 59, so
  // end points can fall on the 40 by 30 surface or off it on either side.
  std::uint32_t random = 12345;
  auto next = [&random](int span) {
    random = random * 1103515245u + 12345u;
    return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(span)) - span / 4;
  };
  for (int n = 0; n < 2000; ++n) {
    const int x0 = next(80), y0 = next(60), x1 = next(80), y1 = next(60);
    ClientSurface surface(40, 30);
    surface.set_pen_colour(kMark);
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);

    ClientSurface expected(40, 30);
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const int major = std::max(dx, dy), minor = std::min(dx, dy);
    // A zero-length line has major 0 and never enters the loop, which also keeps the division
    // below from a zero divisor.
    for (int i = 0; i < major; ++i) {
      // round(i * minor / major) with halves down, in exact rational arithmetic
      const int twice = 2 * i * minor;
      int offset = twice / (2 * major);
      // With major 4 and minor 1, i = 2 gives 4 > 4, false, and stays at 0; i = 3 gives 6 > 4 and
      // becomes 1.
      if (twice - offset * 2 * major > major) ++offset;
      if (dx >= dy) {
        // No clipping happens here, so SetPixel has to ignore coordinates off the surface.
        expected.SetPixel(x0 + sx * i, y0 + sy * offset, kMark);
      } else {
        expected.SetPixel(x0 + sx * offset, y0 + sy * i, kMark);
      }
    }
    ASSERT_EQ(surface.pixels(), expected.pixels())
        << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
  }
}

}  // namespace
}  // namespace curvarium

namespace curvarium {
namespace {

// Lines whose ends lie far outside a small surface, up to 2^31 away, through points near it:
// every pixel against the same rule evaluated for each column (or row) of the surface on its
// own in 128 bits, so the clipped start, the running remainder and the early end where the
// minor axis leaves the surface are all checked.
TEST(LineTest, FarLinesThroughTheSurfaceMatchTheRuleColumnByColumn) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  std::mt19937_64 random(2027);
  auto uniform = [&random](long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(random);
  };
  for (int n = 0; n < 3000; ++n) {
    const long long px = uniform(-10, kWidth + 10), py = uniform(-10, kHeight + 10);
    const long long ux = uniform(-1000, 1000), uy = uniform(-1000, 1000);
    // As far as an int reaches on every other line, so that 2 i minor needs 128 bits.
    const long long reach = (INT32_MAX - 100) / std::max({std::llabs(ux), std::llabs(uy), 1LL});
    const long long nearest = n % 2 == 0 ? reach / 2 : 0;
    const long long back = uniform(nearest, reach), ahead = uniform(nearest, reach);
    const int x0 = static_cast<int>(px - back * ux), y0 = static_cast<int>(py - back * uy);
    const int x1 = static_cast<int>(px + ahead * ux), y1 = static_cast<int>(py + ahead * uy);
    ClientSurface surface(kWidth, kHeight);
    surface.set_pen_colour(kMark);
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);

    ClientSurface expected(kWidth, kHeight);
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const long long sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool x_major = dx >= dy;
    const long long major = x_major ? dx : dy, minor = x_major ? dy : dx;
    for (int along = 0; along < (x_major ? kWidth : kHeight); ++along) {
      const long long i = (along - (x_major ? x0 : y0)) * (x_major ? sx : sy);
      if (i < 0 || i >= major) continue;
      // round(i * minor / major), halves towards the start
      const __int128 twice = __int128{2} * i * minor;
      long long offset = static_cast<long long>(twice / (2 * major));
      if (twice - __int128{offset} * 2 * major > major) ++offset;
      const long long across = x_major ? y0 + sy * offset : x0 + sx * offset;
      if (across < 0 || across >= (x_major ? kHeight : kWidth)) continue;
      if (x_major) {
        expected.SetPixel(along, static_cast<int>(across), kMark);
      } else {
        expected.SetPixel(static_cast<int>(across), along, kMark);
      }
    }
    ASSERT_EQ(surface.pixels(), expected.pixels())
        << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
  }
}

}  // namespace
}  // namespace curvarium
