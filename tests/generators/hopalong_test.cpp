// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/hopalong.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/errors.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

void SetOrbit(ParameterSet& params, Extended a, Extended b, Extended c, Extended m,
              std::int32_t n) {
  params.ParamA = Real6(a);
  params.ParamB = Real6(b);
  params.ParamC = Real6(c);
  params.ParamD = Real6(1.0_x);
  params.ParamM = Real6(m);
  params.ParamN = n;
}

// Area points that differ from white, as (x, y, colour).
std::set<std::tuple<int, int, Colour>> DrawnPoints(const ProgramState& state) {
  std::set<std::tuple<int, int, Colour>> points;
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) {
      if (state.area.ShownPixel(x, y) != kWhite) points.emplace(x, y, state.area.ShownPixel(x, y));
    }
  }
  return points;
}

TEST(HopalongTest, SignOfTellsTheSignIncludingTheSmallestMagnitudes) {
  EXPECT_EQ(SignOf(Real6(0.0_x)), 0);
  EXPECT_EQ(SignOf(Real6(-2.5_x)), -1);
  EXPECT_EQ(SignOf(Real6(Real6::Smallest())), 1);
  EXPECT_EQ(SignOf(Real6(-Real6::Smallest())), -1);
  EXPECT_EQ(SignOf(Real6(Real6::Largest())), 1);
}

struct FirstPointsCase {
  Extended a, b, c, m;
  int offset;  // Round(M * a): the first point is area (200, 200 + offset), the second
               // (200 + offset, 200 + offset)
};

// x = 0 has sign 0, so the first two points are (0, a) and (a, a) whatever b and c are; plane y
// is drawn downwards, and M * a on an exact half rounds to the even neighbour.
TEST(HopalongTest, FirstTwoPointsAreZeroAThenAAWithHalvesToEven) {
  const FirstPointsCase cases[] = {
      {0.5_x, 6.0_x, 1.95_x, 40.0_x, 20}, {0.5_x, -3.0_x, 0.0_x, 40.0_x, 20},
      {0.5_x, 5.0_x, 2.0_x, 5.0_x, 2},    // M a = 2.5
      {0.5_x, 5.0_x, 2.0_x, 7.0_x, 4},    // M a = 3.5
      {-0.5_x, 5.0_x, 2.0_x, 5.0_x, -2},  // M a = -2.5
      {1.5_x, 1.0_x, 1.0_x, 1.0_x, 2},    // M a = 1.5
  };
  for (const FirstPointsCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "a " << static_cast<double>(c.a) << " M " << static_cast<double>(c.m));
    FreshProgram program;
    ProgramState& state = program.state;
    SetOrbit(state.params, c.a, c.b, c.c, c.m, 2);
    RunGeneration(state, kHopalong, kSchemeGroups);
    const int p = 200 + c.offset;
    EXPECT_EQ(DrawnPoints(state),
              (std::set<std::tuple<int, int, Colour>>{{200, p, kRed}, {p, p, kGreen}}));
    EXPECT_FALSE(state.Generating);
  }
}

// a = 0 keeps the orbit at the origin: every point lands on the centre, which ends in the
// colour of the last one.
TEST(HopalongTest, ZeroAKeepsTheOrbitOnTheCentre) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetOrbit(state.params, 0.0_x, 6.0_x, 1.95_x, 4.0_x, 100);
  RunGeneration(state, kHopalong, kSchemeGroups);
  EXPECT_EQ(DrawnPoints(state), (std::set<std::tuple<int, int, Colour>>{{200, 200, kBlue}}));
}

// Points off the area are not drawn but still take their colour: under "Random" each of the N
// points draws one number, visible or not.
TEST(HopalongTest, PointsOffTheAreaStillUseTheirColour) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetOrbit(state.params, 0.5_x, 6.0_x, 1.95_x, 100000.0_x, 1000);
  RandomSource expected([] { return 0u; });
  for (int i = 0; i < 1000; ++i) expected.Random(3);
  RunGeneration(state, kHopalong, kSchemeRandom);
  EXPECT_EQ(state.random.seed(), expected.seed());
  EXPECT_EQ(DrawnPoints(state).size(), 0u);
}

struct ErrorCase {
  Extended a, b, c, m;
  RunError::Kind kind;
  const char* text;
  std::size_t points_drawn;  // before the error
};

TEST(HopalongTest, ArithmeticErrorsStopTheOrbitAndKeepWhatWasDrawn) {
  const ErrorCase cases[] = {
      // (0, a), (a, a), (a - sqrt(a b), 0), (-sqrt(b (a - sqrt(a b))), sqrt(a b)), and then
      // x' = sqrt(a b) + sqrt(b sqrt(b (a - sqrt(a b)))), about 2.03e38, is too large for
      // Real6. M keeps all four points within 16 pixels of the centre.
      {1.5e38_x, 1e38_x, 0.0_x, 1e-37_x, RunError::Kind::kOverflow, "Floating point overflow", 4},
      // The first point (0, 1) lies 3e9 pixels below the centre: no 32-bit area coordinate.
      {1.0_x, 1.0_x, 1.0_x, 3e9_x, RunError::Kind::kInvalidOperation,
       "Invalid floating point operation", 0},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    FreshProgram program;
    ProgramState& state = program.state;
    SetOrbit(state.params, c.a, c.b, c.c, c.m, 1000);
    try {
      RunGeneration(state, kHopalong, kSchemeBlack);
      ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_STREQ(error.what(), c.text);
    }
    EXPECT_TRUE(state.Generating);  // FinishGeneration was not reached
    const auto drawn = DrawnPoints(state);
    EXPECT_EQ(drawn.size(), c.points_drawn);
    for (const auto& [x, y, colour] : drawn) {
      EXPECT_EQ(colour, kBlack);
      EXPECT_EQ(state.area.AreaPixels()[x * 401 + y], kBlack);  // recorded as plotted
    }
  }
}

}  // namespace
}  // namespace curvarium
