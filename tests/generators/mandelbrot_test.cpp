// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/mandelbrot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "extended_values.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// The grid point drawn on area point (x, y).
Real6 GridRe(int y) {
  return Real6(Extended(y - 280) * kMandelbrotStep);
}
Real6 GridIm(int x) {
  return Real6(Extended(x - 200) * kMandelbrotStep);
}

struct OrbitCase {
  const char* what;
  Real6 p_re, p_im;
  std::int32_t j;  // -1: all n steps
  bool escaped;
};

TEST(MandelbrotTest, OrbitsEndAtTheFixedPointTheEscapeOrAfterNSteps) {
  const OrbitCase cases[] = {
      // z = 0 repeats at the second step; the start value 1, 1 never matches the first.
      {"p = 0, area (200, 280)", GridRe(280), GridIm(200), 1, false},
      // |p|^2 >= 2.25 on the top row: out at the first step.
      {"p = -1.5, area (200, 40)", GridRe(40), GridIm(200), 0, true},
      {"p = -1.5 - i, area (40, 40)", GridRe(40), GridIm(40), 0, true},
      // 0.5, 0.75, 1.0625, 1.62890625: the fourth value's square 2.65 is out.
      {"p = 0.5, area (200, 360)", GridRe(360), GridIm(200), 3, true},
      // 0, -1, 0, -1: bounded and never stationary.
      {"p = -1, area (200, 120)", GridRe(120), GridIm(200), -1, false},
      // -1 + i, -1 - i, then -1 + 3i: |z|^2 = 2 exactly twice does not escape.
      {"p = -1 + i", Real6(-1.0_x), Real6(1.0_x), 2, true},
  };
  for (const OrbitCase& c : cases) {
    for (const std::int32_t n : {7, 20, 100}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", N " << n);
      const MandelbrotOrbit orbit = IterateMandelbrot(c.p_re, c.p_im, n);
      EXPECT_EQ(orbit.j, c.j < 0 ? n : c.j);
      EXPECT_EQ(orbit.escaped, c.escaped);
    }
  }
}

// The picture's row loop tests the escape on the 80-bit sum against kEscapeSum instead of
// storing it; that is the same test only if kEscapeSum is the smallest sum stored above 2.
TEST(MandelbrotTest, EscapeSumIsTheSmallestValueStoredAboveTwo) {
  const Extended below = NextTowardZero(kEscapeSum);
  EXPECT_EQ(Extended(Real6(below)), 2.0_x);
  EXPECT_GT(Real6(kEscapeSum), 2.0_x);
  EXPECT_EQ(Extended(Real6(NextTowardZero(2.0_x))), 2.0_x);
}

// The worked points as drawn with N = 20: escaped points white in every scheme, the origin's
// fixed point PickColor(1, 20), the bounded orbit of -1 PickColor(20, 20), which under "Groups"
// is the colour value 3. The band outside area x and y 40 to 360 keeps what it showed.
TEST(MandelbrotTest, PictureColoursAndItsSquareInTheArea) {
  const Colour kMarker = 0x123456;
  for (const std::int32_t scheme : {kSchemeGroups, kSchemeBlack}) {
    FreshProgram program;
    ProgramState& state = program.state;
    for (int x = 0; x <= 400; ++x) {
      for (int y = 0; y <= 400; ++y) state.area.PlotPoint(x, y, kMarker);
    }
    state.params.ParamN = 20;
    RunGeneration(state, kMandelbrot, scheme);
    EXPECT_FALSE(state.Generating);

    const bool groups = scheme == kSchemeGroups;
    EXPECT_EQ(state.area.ShownPixel(200, 280), groups ? kRed : kBlack);
    EXPECT_EQ(state.area.ShownPixel(200, 120), groups ? Colour{3} : kBlack);
    EXPECT_EQ(state.area.ShownPixel(200, 360), kWhite);
    for (int x = 40; x <= 360; ++x) EXPECT_EQ(state.area.ShownPixel(x, 40), kWhite) << x;
    for (int x = 0; x <= 400; ++x) {
      for (int y = 0; y <= 400; ++y) {
        const bool inside = x >= 40 && x <= 360 && y >= 40 && y <= 360;
        ASSERT_EQ(state.area.ShownPixel(x, y) == kMarker, !inside) << x << ", " << y;
      }
    }
  }
}

// One point at a time, as the steps are written: compute, pick the colour, plot, in row order.
// Under "Random" every point that is not white draws a number, so the sequence of draws must
// follow the plotting.
void DrawPointByPoint(ProgramState& state) {
  const std::int32_t n = state.params.ParamN;
  for (std::int32_t r = -240; r <= 80; ++r) {
    const Real6 p_re(Extended(r) * kMandelbrotStep);
    for (std::int32_t q = -160; q <= 160; ++q) {
      const Real6 p_im(Extended(q) * kMandelbrotStep);
      const MandelbrotOrbit orbit = IterateMandelbrot(p_re, p_im, n);
      const Colour colour = orbit.escaped ? kWhite : state.PickColor(orbit.j, n);
      state.area.PlotPoint(q + 200, r + 280, colour);
    }
  }
}

TEST(MandelbrotTest, ParallelPictureEqualsThePointByPointLoop) {
  for (const std::int32_t scheme : {kSchemeRandom, kSchemeGroups}) {
    SCOPED_TRACE(scheme);
    FreshProgram sequential;
    sequential.state.params.ParamN = 100;
    sequential.state.params.ColorScheme = scheme;
    sequential.state.random.set_seed(4242);
    DrawPointByPoint(sequential.state);
    const AreaPicture expected = ShownArea(sequential.state);

    for (const unsigned workers : {0u, 2u, 5u}) {
      FreshProgram parallel;
      parallel.state.params.ParamN = 100;
      parallel.state.params.ColorScheme = scheme;
      parallel.state.random.set_seed(4242);
      DrawMandelbrot(parallel.state, workers);
      EXPECT_EQ(DescribeDifferences(expected, ShownArea(parallel.state)), "") << workers;
      EXPECT_EQ(parallel.state.area.AreaPixels(), sequential.state.area.AreaPixels());
      EXPECT_EQ(parallel.state.random.seed(), sequential.state.random.seed());
    }
  }
}

}  // namespace
}  // namespace curvarium
