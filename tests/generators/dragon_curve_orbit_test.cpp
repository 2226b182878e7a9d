// SPDX-License-Identifier: GPL-3.0-or-later
// The dragon curve's maps in fixed point against the same expressions on the x87 unit: the
// points of orbits as the picture draws them, points with few significant bits (where the
// Real6 store meets its ties and carries), and the edges of the range held in units.
// CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include "generators/dragon_curve_orbit.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/differential_seed.h"
#include "core/hard_extended.h"
#include "core/x87_bits.h"

namespace curvarium {
namespace {

Real6 Exact(double value) {
  const Real6 stored = Stored(HardExtended::FromDouble(value));
  EXPECT_EQ(stored.AsDouble(), value) << "not a Real6 value";
  return stored;
}
bool SameBits(Real6 a, Real6 b) {
  const Extended wide_a = a;
  const Extended wide_b = b;
  return wide_a.sign_exponent() == wide_b.sign_exponent() &&
         wide_a.significand() == wide_b.significand();
}

// The maps on the x87, with the 80-bit sums before the store, whose dropped bits say where a
// store met a tie.
struct X87Map {
  HardExtended x_sum;
  HardExtended y_sum;
};
X87Map MapOnX87(bool map_a, Real6 x, Real6 y) {
  const HardExtended half = HardExtended::FromDouble(0.5);
  const HardExtended hx = Hard(x);
  const HardExtended hy = Hard(y);
  if (map_a) {
    return {(hx * -half - hy * half) + HardExtended::FromDouble(416.5),
            (hx * half - hy * half) + HardExtended(102)};
  }
  return {(hx * half - hy * half) + HardExtended(289),
          (hy * half + hx * half) - HardExtended::FromDouble(93.5)};
}
bool StoreMeetsTie(HardExtended sum) {
  return (sum.significand() & 0xFF'FFFF) == 0x80'0000;
}

class Tally {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  ~Tally() {
    std::printf("%-24s %10" PRId64 " decided (%" PRId64 " at ties), %6" PRId64 " refused, %" PRId64
                " mismatches\n",
                name_.c_str(), decided_, ties_, refused_, mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  // One step from (x, y); the x87's new point.
  void Map(bool map_a, Real6 x, Real6 y, Real6& x_next, Real6& y_next) {
    const X87Map sums = MapOnX87(map_a, x, y);
    x_next = Stored(sums.x_sum);
    y_next = Stored(sums.y_sum);
    std::int64_t x_units;
    std::int64_t y_units;
    std::int64_t x_mapped;
    std::int64_t y_mapped;
    if (!dragon_units::ToUnits(x, x_units) || !dragon_units::ToUnits(y, y_units) ||
        !dragon_units::MapInUnits(map_a, x_units, y_units, x_mapped, y_mapped)) {
      ++refused_;
      return;
    }
    ++decided_;
    ties_ += StoreMeetsTie(sums.x_sum) + StoreMeetsTie(sums.y_sum);
    Check(map_a, x, y, x_next, x_mapped);
    Check(map_a, x, y, y_next, y_mapped);
  }

  std::int64_t ties() const { return ties_; }
  std::int64_t refused() const { return refused_; }

 private:
  void Check(bool map_a, Real6 x, Real6 y, Real6 expected, std::int64_t units) {
    const bool same_value = SameBits(dragon_units::FromUnits(units), expected);
    const std::optional<std::int32_t> rounded = NearestInt32(Hard(expected));
    if ((same_value && rounded == dragon_units::RoundUnits(units)) || ++mismatches_ > 10) return;
    ADD_FAILURE() << "map " << (map_a ? 'A' : 'B') << " of (" << x.AsDouble() << ", "
                  << y.AsDouble() << "): x87 " << expected.AsDouble() << " rounding to "
                  << (rounded ? std::to_string(*rounded) : "invalid") << ", units "
                  << dragon_units::FromUnits(units).AsDouble() << " rounding to "
                  << dragon_units::RoundUnits(units) << " (seed " << DifferentialSeed() << ")";
  }

  std::string name_;
  std::int64_t decided_ = 0;
  std::int64_t ties_ = 0;
  std::int64_t refused_ = 0;
  std::int64_t mismatches_ = 0;
};

// A Real6 value with the exponent given and a random significand of which a random number of
// low bits are all zeros or all ones.
Real6 FewBits(Bits& bits, int exponent) {
  std::uint64_t significand = std::uint64_t{1} << 39 | (bits.Next() >> 25);
  const int low = bits.Below(40);
  const std::uint64_t low_mask = (std::uint64_t{1} << low) - 1;
  significand = bits.Coin() ? significand & ~low_mask : significand | low_mask;
  const std::uint16_t sign = bits.Coin() ? 0x8000 : 0;
  return Real6(
      Extended::FromBits(static_cast<std::uint16_t>(sign | (16383 + exponent)), significand << 24));
}

// Orbits as the picture draws them, from the origin and from random points of the plane, with
// a random map at each step; every point and its rounding to a pixel checked.
TEST(DragonCurveOrbitTest, OrbitsGiveTheX87Points) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed());
  Tally tally("orbits");
  const std::int64_t steps = DifferentialCount(10'000'000);
  constexpr std::int64_t kOrbitLength = 100'000;
  for (std::int64_t orbit = 0; orbit * kOrbitLength < steps; ++orbit) {
    Real6 x;
    Real6 y;
    if (orbit > 0) {
      x = Stored(HardExtended::FromDouble(std::ldexp(static_cast<double>(bits.Next() >> 11), -42)));
      y = Stored(
          HardExtended::FromDouble(-std::ldexp(static_cast<double>(bits.Next() >> 11), -43)));
    }
    for (std::int64_t i = 0; i < kOrbitLength; ++i) {
      Real6 x_next;
      Real6 y_next;
      tally.Map(bits.Coin(), x, y, x_next, y_next);
      x = x_next;
      y = y_next;
    }
  }
}

// Points whose parts have few significant bits and exponents across the range held in units
// and beyond it, where sums end exactly on a tie of the Real6 store, just beside one, or carry
// into the next power of two; then the edges of the range one by one.
TEST(DragonCurveOrbitTest, TiesCarriesAndRangeEdgesGiveTheX87Points) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed() ^ 0x5EED);
  {
    Tally tally("few significant bits");
    for (std::int64_t i = 0; i < DifferentialCount(4'000'000); ++i) {
      const Real6 x = FewBits(bits, bits.Between(-14, 11));
      const Real6 y = FewBits(bits, bits.Between(-14, 11));
      Real6 x_next;
      Real6 y_next;
      tally.Map(bits.Coin(), x, y, x_next, y_next);
    }
    EXPECT_GT(tally.ties(), 1000);
    EXPECT_GT(tally.refused(), 1000);
  }

  struct Case {
    bool map_a;
    double x;
    double y;
  };
  const Case cases[] = {
      {true, 0, 0},
      {false, 0, 0},
      {true, 416.5, 416.5},                          // the new x is 0
      {false, 187, -187},                            // the first sum of the new y is 0
      {false, 187 + 0x1p-11, 0},                     // the new y is 2^-12, the least in units
      {false, 187 + 0x1p-12, 0},                     // 2^-13, below the range
      {false, 187 - 0x1p-11, 0},                     // -2^-12
      {false, 1000, -(470 - 0x1p-31)},               // 1024 - 2^-32 stores as 1024: beyond
      {false, 1000, -(470 - 0x1p-29)},               // 1024 - 2^-30, the largest in range
      {true, -(1024 - 0x1p-30), -(1024 - 0x1p-30)},  // the largest magnitudes in range
      {true, 1024 - 0x1p-30, 1024 - 0x1p-30},
      {false, 1024 - 0x1p-30, -(1024 - 0x1p-30)},
      {false, 1024, 0},  // a part beyond the range
      {false, 0x1p-12, 0x1p-12},
      {false, 0x1p-12 - 0x1p-52, 0},  // just below the range
      {true, 0.5 + 0x1p-39, 0},       // ties in the sums' last places
      {true, 1 + 0x1p-38, -0x1p-38},
      {false, 1 + 0x1p-37, 0x1p-39},
      {false, 300 + 0x1p-31, -0x1p-12},
  };
  Tally tally("range edges");
  for (const Case& c : cases) {
    Real6 x_next;
    Real6 y_next;
    tally.Map(c.map_a, Exact(c.x), Exact(c.y), x_next, y_next);
  }
}

// The orbit the picture steps, in both arithmetics, from points in and beyond the range held
// in units: points that leave the range and come back into it.
TEST(DragonCurveOrbitTest, OrbitLeavesAndReentersTheRangeAsOnTheX87) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed() ^ 0x0DD);
  const double starts[][2] = {{1e6, -3e5}, {4096.25, 17}, {0x1p-20, -0x1p-30}, {2000, 2000}};
  for (const auto& start : starts) {
    Real6 x = Exact(start[0]);
    Real6 y = Exact(start[1]);
    DragonCurveOrbit orbit(x, y);
    for (int i = 0; i < 1000; ++i) {
      const bool map_a = bits.Coin();
      const X87Map sums = MapOnX87(map_a, x, y);
      x = Stored(sums.x_sum);
      y = Stored(sums.y_sum);
      orbit.Step(map_a);
      ASSERT_TRUE(SameBits(orbit.x(), x) && SameBits(orbit.y(), y))
          << "step " << i << " from (" << start[0] << ", " << start[1] << ")";
      ASSERT_EQ(orbit.RoundedX(), NearestInt32(Hard(x)));
      ASSERT_EQ(orbit.RoundedY(), NearestInt32(Hard(y)));
    }
  }
}

}  // namespace
}  // namespace curvarium

#endif
