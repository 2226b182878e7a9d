// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "generators/driver.h"
#include "generators/generators.h"
#include "reference_picture.h"
#include "seed_search.h"

namespace curvarium {
namespace {

struct FirstPointCase {
  std::int32_t r;  // the first draw
  bool drawn;      // map A: plane (416.5, 102) on area (336, 248), 416.5 rounding to 416;
                   // map B: plane (289, -93.5) on area (209, 444), below the area
};

// Each step draws the map first, then (under "Random") the colour; the first point is the image
// of the origin.
TEST(DragonCurveTest, FirstPointIsTheImageOfTheOriginUnderTheDrawnMap) {
  const FirstPointCase cases[] = {{0, true}, {49, true}, {50, false}, {99, false}};
  for (const FirstPointCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.r);
    const std::uint32_t seed =
        FirstSeedWhere([&](RandomSource& source) { return source.Random(100) == c.r; });
    RandomSource expected([seed] { return seed; });
    expected.Reseed();
    expected.Random(100);
    const Colour colour = Palette[1 + expected.Random(3)];

    FreshProgram program(seed);
    ProgramState& state = program.state;
    state.random.set_seed(999);  // replaced by the reseed
    state.params.ParamN = 1;
    RunGeneration(state, kDragonCurve, kSchemeRandom);
    EXPECT_FALSE(state.Generating);
    EXPECT_EQ(state.random.seed(), expected.seed());
    const AreaPicture picture = ShownArea(state);
    int drawn = 0;
    for (const Colour pixel : picture.pixels) drawn += pixel != kWhite;
    EXPECT_EQ(drawn, c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_EQ(picture.at(336, 248), colour);
    }
  }
}

// Points are numbered from 0: under "Groups" the only point of N = 1 is red.
TEST(DragonCurveTest, PointsAreNumberedFromZero) {
  const std::uint32_t seed =
      FirstSeedWhere([](RandomSource& source) { return source.Random(100) < 50; });
  FreshProgram program(seed);
  program.state.params.ParamN = 1;
  RunGeneration(program.state, kDragonCurve, kSchemeGroups);
  EXPECT_EQ(program.state.area.ShownPixel(336, 248), kRed);
}

}  // namespace
}  // namespace curvarium
