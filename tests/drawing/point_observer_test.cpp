// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/point_observer.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "drawing/drawing_area.h"

namespace curvarium {
namespace {

using Point = std::tuple<std::int32_t, std::int32_t, Colour>;

// Records the points a drawing area reports, so the test can compare them, in order and with their
// colours, with what was plotted while the observer was set.
class PointRecorder : public PointObserver {
 public:
  void OnPoint(std::int32_t x, std::int32_t y, Colour colour) override {
    points.emplace_back(x, y, colour);
  }
  std::vector<Point> points;
};

TEST(PointObserverTest, HearsThePlottedPointsInOrderAndNotTheDroppedOnes) {
  ClientSurface surface;
  DrawingArea area(surface);
  area.PlotPoint(1, 1, kRed);  // before an observer is set: nothing to tell
  PointRecorder recorder;
  area.set_point_observer(&recorder);
  // 400 is the last valid coordinate; 401 and -1 are dropped before the observer hears of them.
  area.PlotPoint(400, 0, kBlue);
  area.PlotPoint(401, 0, kBlue);
  area.PlotPoint(-1, 7, kBlue);
  area.PlotPoint(3, 401, kBlue);
  area.PlotPoint(0, 400, kGreen);
  // A pixel plotted twice is told twice, with the newer colour second.
  area.PlotPoint(400, 0, kRed);
  area.DrawSegment(0, 0, 10, 10);  // pen lines belong to the surface's line observer
  area.set_point_observer(nullptr);
  area.PlotPoint(2, 2, kRed);

  EXPECT_EQ(recorder.points,
            (std::vector<Point>{{400, 0, kBlue}, {0, 400, kGreen}, {400, 0, kRed}}));
  EXPECT_EQ(area.ShownPixel(2, 2), kRed);
}

}  // namespace
}  // namespace curvarium
