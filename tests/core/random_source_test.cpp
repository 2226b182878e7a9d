// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random_source.h"

#include <gtest/gtest.h>

namespace curvarium {
namespace {

// From seed 0 the first step gives 1 and the second 134775814; the latter times 1000, divided by
// 2^32, is 31.38, matching the second value, 31.
TEST(RandomSourceTest, SequenceFromSeedZero) {
  RandomSource random([] { return 0u; });
  EXPECT_EQ(random.seed(), 0u);
  std::vector<std::int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(random.Random(1000));
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{0, 31, 861, 202, 272}));
}

TEST(RandomSourceTest, ReseedTakesTheClockAndWrapsModulo2To32) {
  RandomSource random([] { return 12345u; });
  random.Reseed();
  EXPECT_EQ(random.seed(), 12345u);
  EXPECT_EQ(random.Random(506), 194);
  EXPECT_EQ(random.Random(506), 146);
  EXPECT_EQ(random.Random(506), 40);
  // The largest seed acts as -1 modulo 2^32, so one step must give 1 - 134775813, which wraps to
  // 4160191484.
  random.set_seed(0xFFFFFFFFu);
  random.Random(2);
  EXPECT_EQ(random.seed(), static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
}

// Advancing by k draws leaves the seed the k draws leave, whatever they were drawn for.
TEST(RandomSourceTest, AdvanceSkipsDraws) {
  for (const std::uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
    for (const std::uint64_t draws : {0ull, 1ull, 2ull, 3ull, 255ull, 1000ull, 65537ull}) {
      RandomSource drawn;
      drawn.set_seed(seed);
      for (std::uint64_t k = 0; k < draws; ++k) drawn.Random(3);
      RandomSource advanced;
      advanced.set_seed(seed);
      advanced.Advance(draws);
      EXPECT_EQ(advanced.seed(), drawn.seed()) << seed << " " << draws;
    }
  }
  // The period is 2^32: that many draws come back to the seed.
  RandomSource source;
  source.set_seed(77);
  source.Advance(std::uint64_t{1} << 32);
  EXPECT_EQ(source.seed(), 77u);
}

TEST(RandomSourceTest, SystemClockGivesTheTimeOfDay) {
  // A day has 86400000 milliseconds, so the last valid value is 86399999.
  EXPECT_LT(SystemTimeOfDay(), 86400000u);
}

}  // namespace
}  // namespace curvarium
