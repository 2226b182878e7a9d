// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/colour_schemes.h"

#include <gtest/gtest.h>

namespace curvarium {
namespace {

// Checks which colour PickColor gives step k of n under the different schemes and how far it
// advances the random source. The fixed schemes must leave the seed alone, and the random one must
// follow a second source call for call.
TEST(PickColorTest, FixedSchemes) {
  RandomSource random;
  struct Case {
    std::int32_t scheme, k, n;
    Colour expected;
  };
  // The group cases fit 3 * k / n cut to a whole number: 6 of 10 gives 1, green, and 7 of 10 gives
  // 2, blue. At k = n the colour is the bare value 3.
  const Case cases[] = {
      {kSchemeGroups, 0, 3, kRed},     {kSchemeGroups, 1, 3, kGreen},  {kSchemeGroups, 2, 3, kBlue},
      {kSchemeGroups, 3, 3, 0x000003}, {kSchemeGroups, 0, 1, kRed},    {kSchemeGroups, 1, 1, 3},
      {kSchemeGroups, 0, 2, kRed},     {kSchemeGroups, 1, 2, kGreen},  {kSchemeGroups, 3, 10, kRed},
      {kSchemeGroups, 4, 10, kGreen},  {kSchemeGroups, 6, 10, kGreen}, {kSchemeGroups, 7, 10, kBlue},
      {kSchemeGroups, 999999, 1000000, kBlue},
      {kSchemeInOrder, 0, 5, kRed},    {kSchemeInOrder, 1, 5, kGreen}, {kSchemeInOrder, 2, 5, kBlue},
      {kSchemeInOrder, 3, 5, kRed},    {kSchemeBlack, 7, 9, kBlack},   {kSchemeRed, 0, 1, kRed},
      {kSchemeGreen, 0, 1, kGreen},    {kSchemeBlue, 0, 1, kBlue},     {-1, 0, 1, kBlack},
      {7, 2, 3, kBlack},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickColor(c.scheme, random, c.k, c.n), c.expected)
        << c.scheme << " " << c.k << "/" << c.n;
  }
  EXPECT_EQ(random.seed(), 0u) << "only the random scheme draws";
}

TEST(PickColorTest, RandomSchemeDrawsOneNumberPerCallWithoutReseeding) {
  // The clock value 999 would show up in the seed if a pick reseeded.
  RandomSource random([] { return 999u; });
  RandomSource expected_source;
  for (int i = 0; i < 50; ++i) {
    const Colour expected = Palette[static_cast<std::size_t>(expected_source.Random(3) + 1)];
    EXPECT_EQ(PickColor(kSchemeRandom, random, i, 50), expected);
  }
  EXPECT_EQ(random.seed(), expected_source.seed());
}

}  // namespace
}  // namespace curvarium
