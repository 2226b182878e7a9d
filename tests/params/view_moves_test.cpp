// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/view_moves.h"

#include <gtest/gtest.h>

#include <limits>

namespace curvarium {
namespace {

const PlaneView kArea = *ReadView(ViewTexts{}).view;

TEST(ViewMovesTest, AFrameBecomesTheSquareAboutItsMiddle) {
  // 100 x 60 pixels about (170, 130): the square of side 100.
  EXPECT_EQ(ZoomedToPixels(kArea, 220, 160, 120, 100),
            (ViewTexts{"120", "80", "220", "180", 401, 401}));
  // Through a poster's finer pixels, in its own units.
  const PlaneView poster = *ReadView({"0", "0", "401", "401", 802, 802}).view;
  EXPECT_EQ(ZoomedToPixels(poster, 1, 1, 4, 2), (ViewTexts{"0.5", "0", "2", "1.5", 802, 802}));
}

TEST(ViewMovesTest, ZoomsKeepTheirPointAndPansMoveByWholePixels) {
  const ViewTexts zoomed = ZoomedAbout(kArea, 100, 300, Extended(4));
  EXPECT_EQ(zoomed, (ViewTexts{"75", "225", "175.25", "325.25", 401, 401}));
  const PlaneView view = *ReadView(zoomed).view;
  // Pixel (100, 300) shows the point it showed before: 75 + 100 * 100.25 / 401 = 100.
  EXPECT_EQ(view.PlaneX(100), Extended(100));
  EXPECT_EQ(view.PlaneY(300), Extended(300));
  EXPECT_EQ(ZoomedAbout(view, 100, 300, Extended(1) / Extended(4)), ViewTexts{});
  EXPECT_EQ(Panned(kArea, 30, -10), (ViewTexts{"-30", "10", "371", "411", 401, 401}));
}

TEST(ViewMovesTest, WheelNotchesAndZoomOutScaleAboutTheirPixel) {
  // Two notches forward about the top-left corner: 401 * 16 / 25 wide.
  EXPECT_EQ(ZoomedByWheel(kArea, 0, 0, 2), (ViewTexts{"0", "0", "256.64", "256.64", 401, 401}));
  EXPECT_EQ(ZoomedByWheel(kArea, 0, 0, -1), (ViewTexts{"0", "0", "501.25", "501.25", 401, 401}));
  EXPECT_EQ(ZoomedByWheel(kArea, 7, 9, 0), ViewTexts{});
  // Ten thousand notches are far beyond what the arithmetic resolves: refused as too deep, not as
  // a rectangle whose corners met; a wheel reporting more counts no further.
  const ViewTexts deepest = ZoomedByWheel(kArea, 200, 200, kMostWheelNotches);
  const ViewReading reading = ReadView(deepest);
  EXPECT_FALSE(reading.view);
  EXPECT_NE(reading.error.find("too deep a zoom"), std::string::npos) << reading.error;
  EXPECT_EQ(ZoomedByWheel(kArea, 200, 200, std::numeric_limits<int>::max()), deepest);
  EXPECT_EQ(ZoomedByWheel(kArea, 200, 200, -std::numeric_limits<int>::max()),
            ZoomedByWheel(kArea, 200, 200, -kMostWheelNotches));
  // Half as large about pixel (200, 200), which shows the point 200.
  EXPECT_EQ(ZoomedOut(kArea), (ViewTexts{"-200", "-200", "602", "602", 401, 401}));
}

}  // namespace
}  // namespace curvarium
