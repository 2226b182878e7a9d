// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/graphtals.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "generators/driver.h"
#include "generators/generators.h"
#include "reference_picture.h"
#include "seed_search.h"

namespace curvarium {
namespace {

using Pixels = std::set<std::tuple<int, int, Colour>>;

Pixels DrawnPixels(const ProgramState& state) {
  Pixels pixels;
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) {
      if (state.area.ShownPixel(x, y) != kWhite) pixels.emplace(x, y, state.area.ShownPixel(x, y));
    }
  }
  return pixels;
}

Colour RandomColour(RandomSource& source) {
  return Palette[1 + source.Random(3)];
}

struct DrawCase {
  std::int32_t r;  // the draw that picks the map
  int y;           // fern: area y of the second point on the middle column
};

// The fern plots before it moves: the first pixel is the origin on area (200, 400), the second
// the image of the origin under the map of the first draw. Under "Random" each step draws its
// colour first, then the map. The bands end at 0, 6, 356, 406 and 506 (of which 505 is the last
// draw): a draw of 0 and F1 leave the origin in place.
TEST(GraphtalsTest, FernPlotsTheOriginFirstThenTheMapOfTheDraw) {
  const DrawCase cases[] = {
      {0, 400},   {1, 400},   {6, 400},  // nothing, F1
      {7, 342},   {356, 342},            // F2: (0, 70), 58.3 pixels up
      {357, 350}, {406, 350},            // F3: (0, 60)
      {407, 358}, {505, 358},            // F4: (0, 50)
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.r);
    const std::uint32_t seed = FirstSeedWhere([&](RandomSource& source) {
      source.Random(3);
      return source.Random(506) == c.r;
    });
    RandomSource expected([seed] { return seed; });
    expected.Reseed();
    const Colour first = RandomColour(expected);
    expected.Random(506);
    const Colour second = RandomColour(expected);
    expected.Random(506);

    FreshProgram program(seed);
    ProgramState& state = program.state;
    state.random.set_seed(999);  // replaced by the reseed
    state.params.ParamA = Real6(1.0_x);
    state.params.ParamN = 2;
    RunGeneration(state, kGraphtals, kSchemeRandom);
    const Pixels pixels =
        c.y == 400 ? Pixels{{200, 400, second}} : Pixels{{200, 400, first}, {200, c.y, second}};
    EXPECT_EQ(DrawnPixels(state), pixels);
    EXPECT_EQ(state.random.seed(), expected.seed());
    EXPECT_FALSE(state.Generating);
  }
}

struct TreeCase {
  std::int32_t r;
  int x, y;  // area point of the first plotted point
};

// The tree moves before it plots: its first point is the image of the origin, (m3, m6) of the
// map whose band holds the draw, scaled by 1/1.3 and shifted to x 55; a draw of 0 plots the
// origin itself. Under "Random" the map is drawn before the colour.
TEST(GraphtalsTest, TreeMovesByTheWeightedDrawBeforePlotting) {
  const TreeCase cases[] = {
      {0, 55, 400},                      // no map
      {1, 166, 318},   {300, 166, 318},  // T1: (144.4, 107.2)
      {301, 138, 220}, {600, 138, 220},  // T2: (107.6, 233.4)
      {601, 228, 372}, {670, 228, 372},  // T3: (225, 37)
      {671, 188, 266}, {739, 188, 266},  // T4: (172.6, 174.2)
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.r);
    const std::uint32_t seed =
        FirstSeedWhere([&](RandomSource& source) { return source.Random(740) == c.r; });
    RandomSource expected([seed] { return seed; });
    expected.Reseed();
    expected.Random(740);
    const Colour colour = RandomColour(expected);

    FreshProgram program(seed);
    ProgramState& state = program.state;
    state.random.set_seed(999);
    state.params.ParamA = Real6(2.0_x);
    state.params.ParamN = 1;
    RunGeneration(state, kGraphtals, kSchemeRandom);
    EXPECT_EQ(DrawnPixels(state), (Pixels{{c.x, c.y, colour}}));
    EXPECT_EQ(state.random.seed(), expected.seed());
  }
}

// Both systems number their points from 1 to N, so under "Groups" a lone point is the one past
// the last group: the colour value 3.
TEST(GraphtalsTest, PointsAreNumberedFromOne) {
  for (const Extended a : {1.0_x, 2.0_x}) {
    FreshProgram program;
    ProgramState& state = program.state;
    state.params.ParamA = Real6(a);
    state.params.ParamN = 1;
    RunGeneration(state, kGraphtals, kSchemeGroups);
    const Pixels pixels = DrawnPixels(state);
    ASSERT_EQ(pixels.size(), 1u) << "a " << static_cast<double>(a);
    EXPECT_EQ(std::get<2>(*pixels.begin()), Colour{3});
  }
}

}  // namespace
}  // namespace curvarium
