// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/circle_square.h"

#include <gtest/gtest.h>

#include "generators/driver.h"
#include "generators/generators.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

AreaPicture DrawRings(Extended m, std::int32_t scheme) {
  FreshProgram program;
  program.state.params.ParamM = Real6(m);
  RunGeneration(program.state, kCircleSquare, scheme);
  EXPECT_FALSE(program.state.Generating);
  return ShownArea(program.state);
}

struct PixelCase {
  Extended m;
  int x, y;
  Colour band;    // schemes 0 to 2
  bool positive;  // schemes 3 to 6: the scheme's colour, otherwise white
};

TEST(CircleSquareTest, PixelsTakeTheirBandOrTwoColourColour) {
  const PixelCase cases[] = {
      {10.0_x, 200, 200, kBlue, false},   // t = 0
      {10.0_x, 210, 200, kRed, true},     // t = 1, s = 0.841
      {10.0_x, 200, 190, kRed, true},     // t = 1 above the centre
      {10.0_x, 220, 200, kBlack, false},  // t = 4, s = -0.757
      {10.0_x, 218, 200, kBlue, false},   // t = 3.24, s = -0.098
      {10.0_x, 207, 200, kGreen, true},   // t = 0.49, s = 0.471
      {10.0_x, 219, 200, kWhite, false},  // t = 3.61, s = -0.452
      // t = 1e-40 has a positive sine that Real6 flushes to 0; t = 8e-36 stays positive.
      {1e20_x, 201, 200, kBlue, false},
      {1e20_x, 400, 400, kBlue, true},
      // t reaches 2^63 at the corners, where the sine is 0.
      {9e-8_x, 0, 0, kBlue, false},
      {9e-8_x, 400, 400, kBlue, false},
  };
  for (const Extended m : {10.0_x, 1e20_x, 9e-8_x}) {
    for (const std::int32_t scheme : {kSchemeGroups, kSchemeBlack, kSchemeRed, kSchemeBlue}) {
      SCOPED_TRACE(::testing::Message() << "M " << static_cast<double>(m) << " scheme " << scheme);
      const AreaPicture picture = DrawRings(m, scheme);
      for (const PixelCase& c : cases) {
        if (c.m != m) continue;
        const Colour expected =
            scheme <= 2 ? c.band
                        : (c.positive ? Palette[static_cast<std::size_t>(scheme - 3)] : kWhite);
        EXPECT_EQ(picture.at(c.x, c.y), expected) << "pixel " << c.x << ", " << c.y;
      }
    }
  }
}

// t depends only on the squares of (x - 200)/M and (y - 200)/M and their sum.
TEST(CircleSquareTest, PictureIsSymmetricInBothCentreLinesAndTheDiagonal) {
  for (const std::int32_t scheme : {kSchemeGroups, kSchemeBlack}) {
    const AreaPicture picture = DrawRings(3.7_x, scheme);
    for (int y = 0; y <= 400; ++y) {
      for (int x = 0; x <= 400; ++x) {
        const Colour colour = picture.at(x, y);
        ASSERT_EQ(picture.at(400 - x, y), colour) << x << ", " << y;
        ASSERT_EQ(picture.at(x, 400 - y), colour) << x << ", " << y;
        ASSERT_EQ(picture.at(y, x), colour) << x << ", " << y;
      }
    }
  }
}

// The band schemes do not go through PickColor: "Random" draws the same rings as "Groups" and
// leaves the random source alone.
TEST(CircleSquareTest, BandSchemesDrawTheSamePictureWithoutRandomDraws) {
  const AreaPicture groups = DrawRings(10.0_x, kSchemeGroups);
  EXPECT_EQ(DescribeDifferences(groups, DrawRings(10.0_x, kSchemeInOrder)), "");
  FreshProgram program;
  program.state.params.ParamM = Real6(10.0_x);
  program.state.random.set_seed(777);
  RunGeneration(program.state, kCircleSquare, kSchemeRandom);
  EXPECT_EQ(DescribeDifferences(groups, ShownArea(program.state)), "");
  EXPECT_EQ(program.state.random.seed(), 777u);
}

TEST(CircleSquareTest, SchemesOutsideTheListTouchNoPixel) {
  for (const std::int32_t scheme : {7, -1}) {
    FreshProgram program;
    ProgramState& state = program.state;
    state.params.ParamM = Real6(10.0_x);
    RunGeneration(state, kCircleSquare, kSchemeGroups);
    const AreaPicture before = ShownArea(state);
    state.params.ParamM = Real6(3.7_x);  // rings that would differ everywhere but the centre
    RunGeneration(state, kCircleSquare, scheme);
    EXPECT_EQ(DescribeDifferences(before, ShownArea(state)), "") << "scheme " << scheme;
    EXPECT_FALSE(state.Generating);
  }
}

// The colours are computed on several threads and plotted afterwards; the picture must be the
// one that computing and plotting pixel by pixel gives. M = 0.000001 makes t as large as 8e16,
// where the processor's sine does its slowest argument reduction.
TEST(CircleSquareTest, ParallelPictureEqualsThePixelByPixelLoop) {
  for (const std::int32_t scheme : {kSchemeGroups, kSchemeBlue}) {
    SCOPED_TRACE(scheme);
    FreshProgram sequential;
    sequential.state.params.ParamM = Real6(0.000001_x);
    sequential.state.params.ColorScheme = scheme;
    for (std::int32_t y = 0; y <= 400; ++y) {
      for (std::int32_t x = 0; x <= 400; ++x) {
        const auto colour = CircleSquareColour(x, y, sequential.state.params.ParamM, scheme);
        ASSERT_TRUE(colour.has_value());
        sequential.state.area.PlotPoint(x, y, *colour);
      }
    }
    const AreaPicture expected = ShownArea(sequential.state);
    for (const unsigned workers : {0u, 3u, 7u}) {
      FreshProgram parallel;
      parallel.state.params.ParamM = Real6(0.000001_x);
      parallel.state.params.ColorScheme = scheme;
      DrawCircleSquare(parallel.state, workers);
      EXPECT_EQ(DescribeDifferences(expected, ShownArea(parallel.state)), "") << workers;
      EXPECT_EQ(parallel.state.area.AreaPixels(), sequential.state.area.AreaPixels());
    }
  }
}

}  // namespace
}  // namespace curvarium
