// SPDX-License-Identifier: GPL-3.0-or-later
// The Mandelbrot orbit in fixed point against the same orbit on the x87 unit, step by step: the
// grid, random points, zoomed views, the axes and tiny p, and tables of the hard cases near
// every rounding boundary, margin and range condition. CURVARIUM_DIFFERENTIAL_SEED=N replays
// a run.
#if defined(__x86_64__)

#include "generators/mandelbrot_fixed_orbit.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/differential_seed.h"
#include "core/hard_extended.h"
#include "core/x87_bits.h"
#include "generators/mandelbrot.h"

namespace curvarium {
namespace {

// The orbit as the picture defines it, every operation on the x87 unit, the escape test on the
// stored |z|^2.
class X87Orbit {
 public:
  X87Orbit(Real6 p_re, Real6 p_im) : p_re_(p_re), p_im_(p_im) {}
  X87Orbit(Real6 p_re, Real6 p_im, Real6 z_re, Real6 z_im)
      : p_re_(p_re), p_im_(p_im), z_re_(z_re), z_im_(z_im), w_re_(z_re), w_im_(z_im) {}

  bool Step() {
    const HardExtended z_re = Hard(z_re_);
    const HardExtended z_im = Hard(z_im_);
    z_re_ = Stored(Hard(p_re_) + (z_re * z_re - z_im * z_im));
    z_im_ = Stored(Hard(p_im_) + z_im * (HardExtended(2) * z_re));
    if (Hard(z_re_) == Hard(w_re_) && Hard(z_im_) == Hard(w_im_)) return true;
    const HardExtended n_re = Hard(z_re_);
    const HardExtended n_im = Hard(z_im_);
    if (Hard(Stored(n_re * n_re + n_im * n_im)) > HardExtended(2)) return true;
    w_re_ = z_re_;
    w_im_ = z_im_;
    return false;
  }
  bool Moved() const { return !(Hard(z_re_) == Hard(w_re_)) || !(Hard(z_im_) == Hard(w_im_)); }
  Real6 z_re() const { return z_re_; }
  Real6 z_im() const { return z_im_; }

 private:
  Real6 p_re_, p_im_;
  Real6 z_re_, z_im_;
  Real6 w_re_{Extended(1)}, w_im_{Extended(1)};
};

// (1 + fraction 2^-39) 2^exponent with the sign: a Real6 value, stored exactly.
Real6 Real6Of(bool negative, int exponent, std::uint64_t fraction) {
  const std::uint64_t significand = std::uint64_t{1} << 63 | (fraction & ((1ull << 39) - 1)) << 24;
  return Real6(Extended::FromBits(
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + exponent)), significand));
}

// A random Real6 of magnitude in [2^low, 2^(high + 1)), often with few significant bits, so
// that exact ties come up.
Real6 RandomReal6(Bits& bits, int low, int high) {
  std::uint64_t fraction = bits.Next();
  if (bits.Below(3) == 0) fraction &= ~std::uint64_t{0} << bits.Below(40);
  return Real6Of(bits.Coin(), bits.Between(low, high), fraction);
}

std::string Shown(Real6 x) {
  char text[48];
  const Extended wide = x;
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64 " (%.17g)", wide.sign_exponent(),
                wide.significand(), x.AsDouble());
  return text;
}

bool SameBytes(Real6 a, Real6 b) {
  return a.Bytes() == b.Bytes();
}

// Runs both orbits side by side and counts the states compared, the steps handed to the exact
// expressions and the mismatches; prints the first few.
class Comparison {
 public:
  explicit Comparison(std::string name) : name_(std::move(name)) {}
  ~Comparison() {
    std::printf("%-34s %10" PRId64 " states, %8" PRId64 " undecided in units, %" PRId64
                " mismatches\n",
                name_.c_str(), states_, undecided_, mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  // From z = 0, or from the state z after a step that continued.
  void Orbit(Real6 p_re, Real6 p_im, std::int32_t steps) {
    Run(FixedPointMandelbrotOrbit(p_re, p_im), X87Orbit(p_re, p_im), steps,
        [&] { return "p " + Shown(p_re) + " + i " + Shown(p_im); });
  }
  void OrbitFrom(Real6 p_re, Real6 p_im, Real6 z_re, Real6 z_im, std::int32_t steps) {
    Run(FixedPointMandelbrotOrbit(p_re, p_im, z_re, z_im), X87Orbit(p_re, p_im, z_re, z_im), steps,
        [&] {
          return "p " + Shown(p_re) + " + i " + Shown(p_im) + " from z " + Shown(z_re) + " + i " +
                 Shown(z_im);
        });
  }

  std::int64_t states() const { return states_; }
  std::int64_t undecided() const { return undecided_; }

 private:
  void Run(FixedPointMandelbrotOrbit fixed, X87Orbit x87, std::int32_t steps,
           const std::function<std::string()>& start) {
    for (std::int32_t step = 1; step <= steps; ++step) {
      const bool fixed_ended = fixed.Step();
      const bool x87_ended = x87.Step();
      ++states_;
      const bool same = fixed_ended == x87_ended && SameBytes(fixed.z_re(), x87.z_re()) &&
                        SameBytes(fixed.z_im(), x87.z_im()) &&
                        (!x87_ended || fixed.Moved() == x87.Moved());
      if (!same) {
        if (++mismatches_ <= 10) {
          ADD_FAILURE() << name_ << ": " << start() << ", step " << step << ": fixed point "
                        << (fixed_ended ? "ends" : "goes on") << " at " << Shown(fixed.z_re())
                        << " + i " << Shown(fixed.z_im()) << ", x87 "
                        << (x87_ended ? "ends" : "goes on") << " at " << Shown(x87.z_re())
                        << " + i " << Shown(x87.z_im());
        }
        break;
      }
      if (x87_ended) break;
    }
    undecided_ += fixed.undecided_steps();
  }

  std::string name_;
  std::int64_t states_ = 0;
  std::int64_t undecided_ = 0;
  std::int64_t mismatches_ = 0;
};

Bits SeededBits(const char* what) {
  return Bits(DifferentialSeed() ^ std::hash<std::string>{}(what));
}

// The seed, and the share of the full count of random cases tried (the whole grid always).
void PrintSeed() {
  static const bool printed = [] {
    std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it), %" PRId64
                " of 1000 random cases\n",
                DifferentialSeed(), DifferentialSeed(), DifferentialCount(1000));
    return true;
  }();
  (void)printed;
}

// Orbits as the pictures run them. Nearly every step is decided in units, or the fixed point
// would not be what was tested.
TEST(MandelbrotFixedOrbitTest, OrbitsOfGridViewsAndRandomPointsGiveTheX87Steps) {
  PrintSeed();
  RecordProperty("seed", std::to_string(DifferentialSeed()));
  std::int64_t states = 0;
  std::int64_t undecided = 0;
  const auto tally = [&](const Comparison& c) {
    states += c.states();
    undecided += c.undecided();
  };
  // The points of the pictures: the steps not decided in units must stay rare there.
  const auto mostly_decided = [](const Comparison& c) {
    EXPECT_LT(c.undecided(), c.states() / 100);
  };
  {
    Comparison grid("the grid, N 100");
    for (std::int32_t r = -240; r <= 80; ++r) {
      const Real6 p_re(Extended(r) * kMandelbrotStep);
      for (std::int32_t q = -160; q <= 160; ++q) {
        grid.Orbit(p_re, Real6(Extended(q) * kMandelbrotStep), 100);
      }
    }
    tally(grid);
    mostly_decided(grid);
  }
  {
    // Views of 16 x 16 pixels on points of the set's edge, pixels 2^-8 .. 2^-42 apart.
    Comparison views("zoomed views, N 2000");
    Bits bits = SeededBits("views");
    const double centres[][2] = {{-0.75, 0.1},     {-1.25, 0.02},     {-0.1015, 0.9563},
                                 {0.2501, 0.0},    {-1.7687, 0.0017}, {-0.7453, 0.1127},
                                 {0.3245, 0.0425}, {-0.16, 1.0405}};
    for (std::int64_t view = 0; view < DifferentialCount(120); ++view) {
      const auto& centre = centres[bits.Below(static_cast<int>(std::size(centres)))];
      const Extended spacing = Extended::FromDouble(std::ldexp(1.0, -bits.Between(8, 42)));
      const Extended re = Extended::FromDouble(centre[0]);
      const Extended im = Extended::FromDouble(centre[1]);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          views.Orbit(Real6(re + Extended(y) * spacing), Real6(im + Extended(x) * spacing), 2000);
        }
      }
    }
    tally(views);
  }
  {
    Comparison random("random points, N 1000");
    Bits bits = SeededBits("random points");
    for (std::int64_t i = 0; i < DifferentialCount(12'000); ++i) {
      random.Orbit(RandomReal6(bits, -8, 0), RandomReal6(bits, -8, 0), 1000);
    }
    tally(random);
    mostly_decided(random);
  }
  {
    Comparison axes("the axes, N 1000");
    Bits bits = SeededBits("axes");
    for (std::int64_t i = 0; i < DifferentialCount(4'000); ++i) {
      const Real6 on_axis = RandomReal6(bits, -12, 0);
      if (bits.Coin()) {
        axes.Orbit(on_axis, Real6(), 1000);
      } else {
        axes.Orbit(Real6(), on_axis, 1000);
      }
    }
    tally(axes);
  }
  {
    // Parts below 2^-21 are not whole units: those orbits take the exact step throughout.
    Comparison tiny("tiny p, N 200");
    Bits bits = SeededBits("tiny p");
    for (std::int64_t i = 0; i < DifferentialCount(20'000); ++i) {
      const Real6 small = RandomReal6(bits, -40, -10);
      const Real6 other = bits.Coin() ? RandomReal6(bits, -40, -10) : RandomReal6(bits, -6, 0);
      if (bits.Coin()) {
        tiny.Orbit(small, other, 200);
      } else {
        tiny.Orbit(other, small, 200);
      }
    }
    tally(tiny);
  }
  std::printf("%" PRId64 " states, %.3f %% of the steps undecided in units\n", states,
              100.0 * static_cast<double>(undecided) / static_cast<double>(states));
}

// z with |z|^2 < 2, from which the step's exact values land where the hard cases want them.
struct Start {
  Real6 z_re, z_im;
};
Start RandomStart(Bits& bits) {
  for (;;) {
    const Real6 z_re = RandomReal6(bits, -6, 0);
    const Real6 z_im = bits.Below(8) == 0 ? Real6() : RandomReal6(bits, -12, 0);
    if (Hard(z_re) * Hard(z_re) + Hard(z_im) * Hard(z_im) < HardExtended(2)) return {z_re, z_im};
  }
}

// A target value for the exact sum before a store: near a power of two from 2^-24 (below the
// values decided in units) to 2, a few units from it, or anywhere in its binade.
HardExtended Target(Bits& bits) {
  const int power = bits.Between(-24, 1);
  const HardExtended unit = HardExtended::FromBits(16383 - 60, std::uint64_t{1} << 63);
  HardExtended target = HardExtended::FromBits(static_cast<std::uint16_t>(16383 + power),
                                               std::uint64_t{1} << 63 | bits.Next() >> 1);
  if (bits.Coin()) {
    target =
        HardExtended::FromBits(static_cast<std::uint16_t>(16383 + power), std::uint64_t{1} << 63) +
        HardExtended(bits.Between(-12, 12)) * unit;
  }
  return bits.Coin() ? -target : target;
}

// p chosen for a start z so that the new z_re, z_im or both land on a target: their places
// within the Real6 rounding intervals are then nearly uniform where the intervals are a few
// units wide, so every place within and beyond the margin comes up, with the ties and carries
// of the store; targets of 0 cancel to zero or below the smallest Real6.
TEST(MandelbrotFixedOrbitTest, StoresNearRoundingBoundariesGiveTheX87Steps) {
  PrintSeed();
  Comparison stores("stores near their boundaries");
  Bits bits = SeededBits("stores");
  for (std::int64_t i = 0; i < DifferentialCount(400'000); ++i) {
    const Start start = RandomStart(bits);
    const HardExtended z_re = Hard(start.z_re);
    const HardExtended z_im = Hard(start.z_im);
    Real6 p_re = RandomReal6(bits, -8, 0);
    Real6 p_im = RandomReal6(bits, -8, 0);
    const int which = bits.Below(4);
    const HardExtended target = bits.Below(16) == 0 ? HardExtended() : Target(bits);
    if (which != 1) p_re = Stored(target - (z_re * z_re - z_im * z_im));
    if (which != 0)
      p_im = Stored((which == 3 ? Target(bits) : target) - z_im * (HardExtended(2) * z_re));
    stores.OrbitFrom(p_re, p_im, start.z_re, start.z_im, 3);
  }
  EXPECT_GT(stores.undecided(), 0);
}

// p on the circle |p|^2 = 2 + 2^-39 within a few units: the first step lands on p and its
// escape test falls within the margin, the second starts from the largest |z| the bound allows.
// The large part is random, the small part the nearest to the rest of the circle and then
// moved along its fine grid by a few units of |p|^2 either way.
TEST(MandelbrotFixedOrbitTest, EscapesNearTheBoundGiveTheX87Steps) {
  PrintSeed();
  Comparison escapes("escape tests near the bound");
  Bits bits = SeededBits("escapes");
  const HardExtended bound = HardExtended(2) + HardExtended::FromBits(16383 - 39, 1ull << 63);
  const long double unit = 0x1p-60L;
  for (std::int64_t i = 0; i < DifferentialCount(100'000); ++i) {
    // |large| in [sqrt(2) - 2^-9, sqrt(2)), so that the rest is at least 2^-8 below 2.
    const long double offset =
        std::ldexp(static_cast<long double>(bits.Next() >> 11), -62 - bits.Below(24));
    const Real6 large = Stored(HardExtended::FromHost(1.4142135623730950488L - offset));
    const long double rest = (bound - Hard(large) * Hard(large)).host();
    if (rest <= 0) continue;
    const Real6 nearest = Stored(HardExtended::FromHost(__builtin_sqrtl(rest)));
    // One step of the small part moves |p|^2 by about 2 small 2^(e - 39).
    const int exponent = (Hard(nearest).sign_exponent() & 0x7FFF) - 16383;
    const long double step = std::ldexp(1.0L, exponent - 39);
    const long double moved = 2 * nearest.AsDouble() * step;
    const long double steps_per_unit = moved < unit ? unit / moved : 1;
    const long double k = __builtin_roundl(steps_per_unit * bits.Between(-5, 5));
    const Real6 small = Stored(Hard(nearest) + HardExtended::FromHost(k * step));
    const Real6 p_large = bits.Coin() ? large : Real6(-Extended(large));
    const Real6 p_small = bits.Coin() ? small : Real6(-Extended(small));
    if (bits.Coin()) {
      escapes.Orbit(p_large, p_small, 3);
    } else {
      escapes.Orbit(p_small, p_large, 3);
    }
  }
  EXPECT_GT(escapes.undecided(), 0);
}

// The edges of the conditions the bound rests on: |p| at 1.75 and the next Real6 above it
// (exact throughout), parts of p and z at 2^-21 (whole units) and just below (not), and the
// exact values 0 and +-1 at the start.
TEST(MandelbrotFixedOrbitTest, RangeConditionsAtTheirEdgesGiveTheX87Steps) {
  PrintSeed();
  Comparison edges("range conditions at their edges");
  const Real6 largest = Real6(1.75_x);
  const Real6 above = Real6Of(false, 0, (3ull << 37) + 1);
  const Real6 smallest_unit = Real6Of(false, -21, 0);
  const Real6 below_units = Real6Of(false, -22, (1ull << 39) - 1);
  const Real6 values[] = {Real6(),
                          largest,
                          Real6(-Extended(largest)),
                          above,
                          Real6(-Extended(above)),
                          smallest_unit,
                          Real6(-Extended(smallest_unit)),
                          below_units,
                          Real6Of(true, -22, 5),
                          Real6(Extended(1)),
                          Real6(-Extended(1)),
                          Real6(0.25_x),
                          Real6(-0.75_x)};
  for (const Real6 p_re : values) {
    for (const Real6 p_im : values) {
      edges.Orbit(p_re, p_im, 500);
      for (const Real6 z_re : values) {
        for (const Real6 z_im : values) {
          if (!(Hard(z_re) * Hard(z_re) + Hard(z_im) * Hard(z_im) < HardExtended(2))) continue;
          edges.OrbitFrom(p_re, p_im, z_re, z_im, 50);
        }
      }
    }
  }
}

}  // namespace
}  // namespace curvarium

#endif
