// SPDX-License-Identifier: GPL-3.0-or-later
// Hopalong's steps and plot roundings decided in double against the x87's: the states and
// points of orbits as the pictures draw them, and tables of the hard cases: Real6 halves and
// double roundings onto them, cancellation, a zero square root, and the ends of the range.
// CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include "generators/hopalong_filtered.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "core/differential_seed.h"
#include "core/errors.h"
#include "core/hard_extended.h"
#include "core/x87_bits.h"

namespace curvarium {
namespace {

Real6 Stored(double x) {
  return Stored(HardExtended::FromDouble(x));
}

// The step on the x87, or nothing where a store raises an error.
std::optional<HopalongPoint> X87Step(Real6 a, Real6 b, Real6 c, HopalongPoint point) {
  try {
    const HardExtended hx = Hard(point.x);
    const int s = hx < HardExtended(0) ? -1 : (hx > HardExtended(0) ? 1 : 0);
    const HardExtended t = HardExtended(s) * Sqrt(Abs(Hard(c) + Hard(b) * hx));
    const Real6 x_next = Stored(Hard(point.y) - t);
    return HopalongPoint{x_next, Stored(Hard(a) - hx)};
  } catch (const RunError&) {
    return std::nullopt;
  }
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Steps decided in double against the x87's, counted and the first few mismatches shown.
class StepTally {
 public:
  explicit StepTally(std::string name) : name_(std::move(name)) {}
  ~StepTally() {
    std::printf("%-22s %10" PRId64 " decided, %8" PRId64 " refused, %" PRId64 " mismatches\n",
                name_.c_str(), decided_, refused_, mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  // The x87's step from the point, nothing where it raises an error, after checking the step in
  // double against it.
  std::optional<HopalongPoint> Check(Real6 a, Real6 b, Real6 c, HopalongPoint point) {
    const std::optional<HopalongPoint> expected = X87Step(a, b, c, point);
    double x_next;
    double y_next;
    if (!HopalongStepInDouble(a.AsDouble(), b.AsDouble(), c.AsDouble(), point.x.AsDouble(),
                              point.y.AsDouble(), x_next, y_next)) {
      ++refused_;
      return expected;
    }
    ++decided_;
    if (!expected || !SameBits(expected->x.AsDouble(), x_next) ||
        !SameBits(expected->y.AsDouble(), y_next)) {
      if (++mismatches_ <= 10) {
        ADD_FAILURE() << name_ << ": a " << a.AsDouble() << " b " << b.AsDouble() << " c "
                      << c.AsDouble() << " x " << point.x.AsDouble() << " y " << point.y.AsDouble()
                      << ": x87 "
                      << (expected ? std::to_string(expected->x.AsDouble()) + ", " +
                                         std::to_string(expected->y.AsDouble())
                                   : "an error")
                      << ", double " << x_next << ", " << y_next << " (seed " << DifferentialSeed()
                      << ")";
      }
    }
    return expected;
  }

  std::int64_t decided() const { return decided_; }
  std::int64_t refused() const { return refused_; }

 private:
  std::string name_;
  std::int64_t decided_ = 0;
  std::int64_t refused_ = 0;
  std::int64_t mismatches_ = 0;
};

// r moved by `steps` places of its 40-bit significand, stored.
Real6 Nudged(Real6 r, int steps) {
  const double value = r.AsDouble();
  if (value == 0) return r;
  return Stored(value + std::ldexp(static_cast<double>(steps), std::ilogb(value) - 39));
}

// A random Real6 of magnitude in [2^low, 2^(high + 1)), with a random sign.
Real6 RandomReal6(Bits& bits, int low, int high) {
  const double fraction = 1 + static_cast<double>(bits.Next() >> 25) * 0x1p-39;
  return Stored((bits.Coin() ? -1.0 : 1.0) * std::ldexp(fraction, bits.Between(low, high)));
}

// The orbits of the recommended sets and of random ones, each state's step checked: parameters
// about those of the pictures, then of every size with zeros among them.
TEST(HopalongFilteredTest, StepsOfOrbitsGiveTheX87Results) {
  const std::uint64_t seed = PrintedDifferentialSeed();
  Bits bits(seed);
  struct Parameters {
    double a, b, c;
  };
  std::vector<Parameters> sets = {{0.5, 6, 1.95},
                                  {0.01, 1, 0},
                                  {1, 2, 0},
                                  {5.5, 0.9, 1.95},
                                  {6, 0, 5},
                                  {7.5, 1.37, 2.8},
                                  {0.0001, 0, 4e6},
                                  {0.392, 5, 2.313306},
                                  {0.48, 8, 1.786},
                                  {0.511006, 7, 1.944504},
                                  {1, 1, 0},
                                  {5.8, 1.038, 3.344451},
                                  {6.64, 1.147863, 2.882},
                                  {7, 0, 7},
                                  {7.066, 0.861, 1.507563},
                                  {8.96, 0.83, 2.181},
                                  {9.627854, 1.272603, 1.753},
                                  {-1.5, 1, 0}};
  for (int set = 0; set < 16; ++set) {
    const auto parameter = [&] { return Stored((bits.Below(2001) - 1000) / 100.0).AsDouble(); };
    sets.push_back({parameter(), parameter(), parameter()});
  }
  for (int set = 0; set < 16; ++set) {
    const auto parameter = [&] {
      return bits.Below(5) == 0 ? 0.0 : RandomReal6(bits, -40, 40).AsDouble();
    };
    sets.push_back({parameter(), parameter(), parameter()});
  }
  StepTally orbits("orbits");
  const std::int64_t steps = DifferentialCount(300'000);
  for (const Parameters& set : sets) {
    const Real6 a = Stored(set.a);
    const Real6 b = Stored(set.b);
    const Real6 c = Stored(set.c);
    HopalongPoint point;
    for (std::int64_t i = 0; i < steps; ++i) {
      const std::optional<HopalongPoint> next = orbits.Check(a, b, c, point);
      if (!next) break;
      point = *next;
    }
  }
  EXPECT_GT(orbits.decided(), 10 * orbits.refused());
}

// States whose new x or y lies on a Real6 half or within a few 80-bit places of one, where only
// an exact difference or a bound below the distance decides; and the states around the other
// conditions the bound and the store rest on.
TEST(HopalongFilteredTest, HardStepsGiveTheX87Results) {
  Bits bits(DifferentialSeed() ^ 0x5A5A5A5A);
  const auto point = [](double x, double y) { return HopalongPoint{Stored(x), Stored(y)}; };
  {
    // y' = a - x: exact differences on a half of the result's places (a in [2, 2.5), x in
    // [0.5, 1)), and differences that need more than 53 bits, some of which the 80-bit sum
    // rounds onto a half (x near 2^-40 from a in [1, 2)).
    StepTally ties("y' on halves");
    for (std::int64_t i = 0; i < DifferentialCount(200'000); ++i) {
      const Real6 a = Stored(2 + std::ldexp(static_cast<double>(bits.Next() >> 26), -39));
      const Real6 x = Stored(0.5 + std::ldexp(static_cast<double>(bits.Next() >> 25), -40));
      for (int j = -2; j <= 2; ++j) {
        for (const Real6 y : {Stored(1.0), Stored(-3.25)}) {
          ties.Check(a, Stored(0.0), Stored(1.0), {Nudged(x, j), y});
        }
      }
    }
    for (std::int64_t i = 0; i < DifferentialCount(20'000); ++i) {
      const Real6 a = Stored(1 + std::ldexp(static_cast<double>(bits.Next() >> 25), -39));
      for (int exponent = -42; exponent <= -38; ++exponent) {
        for (int j = -6; j <= 6; ++j) {
          const Real6 x = Nudged(Stored(std::ldexp(1.0, exponent)), j);
          ties.Check(a, Stored(0.0), Stored(1.0), {x, Stored(0.75)});
          ties.Check(Stored(-a.AsDouble()), Stored(0.0), Stored(1.0),
                     {Stored(-x.AsDouble()), Stored(0.75)});
        }
      }
    }
    // Differences that need 54 to 64 bits, exact in 80 bits, whose double lies on a half:
    // a - x = h - m for h = a - r on a half and x = r + m, m a few places of r, below half a
    // place of the double.
    for (std::int64_t i = 0; i < DifferentialCount(20'000); ++i) {
      const Real6 a =
          Stored(1.0009765625 + std::ldexp(static_cast<double>(bits.Next() >> 26), -39));
      // r an odd multiple of 2^-40 in [2^-24, 2^-15], whose places are 2^-63 to 2^-54.
      const std::uint64_t odd = std::uint64_t{1} << bits.Between(16, 24) | (bits.Next() >> 48) | 1;
      const Real6 r = Stored(std::ldexp(static_cast<double>(odd), -40));
      for (int j = -4; j <= 4; ++j) {
        ties.Check(a, Stored(0.0), Stored(1.0), {Nudged(r, j), Stored(0.75)});
        ties.Check(Stored(-a.AsDouble()), Stored(0.0), Stored(1.0),
                   {Stored(-Nudged(r, j).AsDouble()), Stored(0.75)});
      }
    }
    EXPECT_GT(ties.decided(), 0);
    EXPECT_GT(ties.refused(), 0);
  }
  {
    // x' = y - s t with t = sqrt(c) exact (b = 0), so that y - t lies on a half of its places,
    // and c moved by a few places or many.
    StepTally ties("x' on halves");
    for (std::int64_t i = 0; i < DifferentialCount(100'000); ++i) {
      const double w = static_cast<double>(2 * (bits.Next() >> 46) + 1);  // odd, below 2^19
      const int scale = bits.Between(-2, 2);
      const double t = std::ldexp(w, scale - 40);
      const Real6 c = Stored(t * t);
      // y in [1.25, 2) 2^scale, whose places are 2^(scale - 39): y - t lies on a half of them.
      const Real6 y =
          Stored(std::ldexp(1.25 + std::ldexp(static_cast<double>(bits.Next() >> 27), -39), scale));
      for (int shift = -1; shift <= 16; ++shift) {
        for (const double x : {1.0, -1.0}) {
          // Moving c by 2^shift places moves y - t by about 2^(shift - 61) y: inside the bound
          // and beyond it.
          const Real6 moved = shift < 0 ? c : Nudged(c, (bits.Coin() ? 1 : -1) << shift);
          ties.Check(Stored(0.5), Stored(0.0), moved, point(x, y.AsDouble()));
          ties.Check(Stored(0.5), Stored(0.0), moved, point(x, -y.AsDouble()));
        }
      }
    }
    EXPECT_GT(ties.decided(), 0);
    EXPECT_GT(ties.refused(), 0);
  }
  {
    // b x + c cancelling to 0 or nearly, where the error of t grows without bound, and y - s t
    // cancelling: t within a few places of y.
    StepTally cancel("cancellation");
    for (std::int64_t i = 0; i < DifferentialCount(50'000); ++i) {
      const Real6 b = RandomReal6(bits, -3, 3);
      const Real6 x = RandomReal6(bits, -3, 3);
      const Real6 c = Stored(-(Hard(b) * Hard(x)).ToDouble());
      for (int j = -4; j <= 4; ++j) cancel.Check(Stored(1.0), b, Nudged(c, j), {x, Stored(2.0)});
      const Real6 y = Stored(std::sqrt(std::fabs(b.AsDouble() * x.AsDouble() + 1.5)) *
                             (x.AsDouble() > 0 ? 1 : -1));
      for (int j = -4; j <= 4; ++j) cancel.Check(Stored(1.0), b, Stored(1.5), {x, Nudged(y, j)});
    }
    // A zero square root with x = 0 (s = 0) and with x != 0; x = 0 with y = 0.
    for (const double c : {0.0, 2.0}) {
      cancel.Check(Stored(1.0), Stored(2.0), Stored(c), point(0, 3));
      cancel.Check(Stored(1.0), Stored(2.0), Stored(-2.0), point(1, 3));
      cancel.Check(Stored(1.0), Stored(2.0), Stored(c), point(0, 0));
      cancel.Check(Stored(0.0), Stored(2.0), Stored(c), point(0, 0));
    }
    EXPECT_GT(cancel.decided(), 0);
    EXPECT_GT(cancel.refused(), 0);
  }
  {
    // New coordinates about the ends of the range that StoreReal6 decides, 2^-120 and 2^120, the
    // smallest Real6 value 2^-128, below which the store flushes to 0, and the largest, above
    // which it raises an overflow.
    StepTally range("range ends");
    const Real6 zero = Stored(0.0);
    const Real6 one = Stored(1.0);
    for (const int exponent :
         {-128, -127, -126, -121, -120, -119, -100, 100, 119, 120, 121, 125, 126}) {
      for (int i = 0; i < 2'000; ++i) {
        const Real6 v = RandomReal6(bits, exponent, exponent);
        const double value = v.AsDouble();
        // x' = y with s = 0; y' = a - x about a, about 1.75 a, and a few places of a.
        range.Check(one, one, one, {zero, v});
        range.Check(v, one, one, {Stored(std::ldexp(value, -30)), one});
        range.Check(v, one, one, {Stored(-0.75 * value), one});
        range.Check(v, one, one, {Nudged(v, -bits.Between(1, 8)), one});
        // x' = y - s t with t = sqrt(v v) about |v|: about 1.5 |v|, 0.5 |v|, and y within a few
        // places of s t.
        range.Check(one, v, zero, {v, Stored(-0.5 * value)});
        range.Check(one, v, zero, {v, Nudged(v, bits.Between(-4, 4))});
      }
    }
    EXPECT_GT(range.decided(), 0);
    EXPECT_GT(range.refused(), 0);
  }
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
  const std::uint64_t seed = PrintedDifferentialSeed();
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
