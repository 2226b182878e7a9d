// SPDX-License-Identifier: GPL-3.0-or-later
// Hopalong's plot roundings decided in double against the x87's: the points of orbits as the
// pictures draw them, and products lying nearest to the half-integers.
// CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include "generators/hopalong_filtered.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <random>

#include "core/differential_seed.h"
#include "core/hard_extended.h"

namespace curvarium {
namespace {

HardExtended Hard(Real6 x) {
  const Extended wide = x;
  return HardExtended::FromBits(wide.sign_exponent(), wide.significand());
}
Real6 Stored(HardExtended x) {
  return Real6(Extended::FromBits(x.sign_exponent(), x.significand()));
}

struct Tally {
  std::int64_t decided = 0;
  std::int64_t refused = 0;
  std::int64_t mismatches = 0;

  void Check(Real6 m, Real6 value) {
    std::int32_t rounded;
    if (!RoundProductInDouble(m, value, rounded)) {
      ++refused;
      return;
    }
    ++decided;
    const std::optional<std::int32_t> expected = NearestInt32(Hard(m) * Hard(value));
    if (expected != rounded && ++mismatches <= 10) {
      ADD_FAILURE() << m.AsDouble() << " * " << value.AsDouble() << ": x87 "
                    << (expected ? std::to_string(*expected) : "invalid") << ", double " << rounded
                    << " (seed " << DifferentialSeed() << ")";
    }
  }
};

// Orbits x' = y - sign(x) sqrt(|b x + c|), y' = a - x on the x87 for parameters about those of
// the recommended sets, every plotted point's two roundings checked; then values on both sides
// of the half-integers' preimages, where a double product may land on the half itself.
TEST(HopalongFilteredTest, PlotRoundingsGiveTheX87Results) {
  const std::uint64_t seed = DifferentialSeed();
  std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it)\n", seed,
              seed);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> parameter(-12.0, 12.0);
  const double scales[] = {0.25, 1, 2.5, 4, 10, 33.3, 100};
  Tally orbits;
  for (int set = 0; set < 40; ++set) {
    const Real6 a = Stored(HardExtended::FromDouble(parameter(random)));
    const Real6 b = Stored(HardExtended::FromDouble(parameter(random)));
    const Real6 c = Stored(HardExtended::FromDouble(parameter(random)));
    const Real6 m = Stored(HardExtended::FromDouble(scales[random() % std::size(scales)]));
    Real6 x;
    Real6 y;
    for (std::int64_t i = 0; i < DifferentialCount(250'000); ++i) {
      const HardExtended hx = Hard(x);
      const int s = hx < HardExtended(0) ? -1 : (hx > HardExtended(0) ? 1 : 0);
      const HardExtended t = HardExtended(s) * Sqrt(Abs(Hard(c) + Hard(b) * hx));
      const Real6 x_next = Stored(Hard(y) - t);
      y = Stored(Hard(a) - hx);
      x = x_next;
      orbits.Check(m, x);
      orbits.Check(m, y);
    }
  }
  std::printf("orbits: %" PRId64 " decided, %" PRId64 " refused, %" PRId64 " mismatches\n",
              orbits.decided, orbits.refused, orbits.mismatches);
  EXPECT_EQ(orbits.mismatches, 0);
  EXPECT_GT(orbits.decided, 1000 * orbits.refused);

  Tally halves;
  for (const double scale : scales) {
    const Real6 m = Stored(HardExtended::FromDouble(scale));
    for (int k = -500; k <= 500; ++k) {
      const Real6 nearest = Stored(HardExtended::FromDouble((k + 0.5) / scale));
      const Extended step = Extended::FromBits(
          static_cast<std::uint16_t>((Extended(nearest).sign_exponent() & 0x7FFF) - 39),
          std::uint64_t{1} << 63);
      for (int j = -8; j <= 8; ++j) halves.Check(m, Real6(Extended(nearest) + Extended(j) * step));
    }
  }
  std::printf("halves: %" PRId64 " decided, %" PRId64 " refused, %" PRId64 " mismatches\n",
              halves.decided, halves.refused, halves.mismatches);
  EXPECT_EQ(halves.mismatches, 0);
  EXPECT_GT(halves.refused, 0);
}

}  // namespace
}  // namespace curvarium

#endif
