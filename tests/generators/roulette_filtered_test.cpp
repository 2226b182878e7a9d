// SPDX-License-Identifier: GPL-3.0-or-later
// The roulettes' stores and truncations decided in double against the x87's: the steps of
// curves as the pictures draw them, and tables of operands placed around each rounding
// boundary and range limit; then whole drawings of the filtered loop against the exact one.
// CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#include "generators/roulette_filtered.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/differential_seed.h"
#include "core/errors.h"
#include "core/rounding.h"
#include "core/trig.h"
#include "params/parameter_set.h"
#include "params/recommended_sets.h"

#if defined(__x86_64__)
#include "core/hard_extended.h"
#include "core/x87_bits.h"
#endif

namespace curvarium {
namespace {

// Every call of a line picture on its target, the unrounded points by their bits.
class CallRecorder : public DrawingTarget {
 public:
  explicit CallRecorder(bool maps_unrounded) : maps_unrounded_(maps_unrounded) {}

  void PlotPoint(const AreaPoint&, Colour) override { calls.push_back("plot"); }
  void SetPenColour(Colour colour) override { calls.push_back("pen " + std::to_string(colour)); }
  void DrawSegment(const AreaPoint& from, const AreaPoint& to) override {
    calls.push_back("segment " + Text(from) + " " + Text(to));
  }
  void MoveToIfOn(const AreaPoint& point) override { calls.push_back("move " + Text(point)); }
  void LineToIfOn(const AreaPoint& point) override { calls.push_back("line " + Text(point)); }
  void MovePen(const AreaPoint& point) override { calls.push_back("pen at " + Text(point)); }
  RasterRows Raster() const override { return {401, 401, 0, 401}; }
  Extended PlaneX(int x) const override { return x; }
  Extended PlaneY(int y) const override { return y; }
  void SetPixel(int, int, Colour) override { calls.push_back("pixel"); }
  void Clear() override { calls.push_back("clear"); }
  bool MapsUnroundedPoints() const override { return maps_unrounded_; }

  std::vector<std::string> calls;

 private:
  // The unrounded point only where the target maps it; the others leave it out.
  std::string Text(const AreaPoint& point) const {
    std::string text = std::to_string(point.x) + "," + std::to_string(point.y);
    if (!maps_unrounded_) return text;
    char bits[80];
    std::snprintf(bits, sizeof bits, " %04x:%016llx %04x:%016llx", point.u.sign_exponent(),
                  static_cast<unsigned long long>(point.u.significand()), point.v.sign_exponent(),
                  static_cast<unsigned long long>(point.v.significand()));
    return text + bits;
  }

  bool maps_unrounded_;
};

// The calls of one roulette drawn by `draw` on a fresh program.
std::vector<std::string> CallsOf(void (*draw)(ProgramState&, RollingSide), const ParameterSet& set,
                                 RollingSide side, bool maps_unrounded) {
  ProgramState state([] { return 0u; });
  state.params = set;
  CallRecorder recorder(maps_unrounded);
  state.target = &recorder;
  draw(state, side);
  return recorder.calls;
}

// The filtered loop makes the exact loop's calls, point for point and colour for colour, on the
// area and on a target that maps the unrounded points: the recommended roulettes and sets with
// fractional d, d just below an integer, a curve that is one point, in every colour scheme.
TEST(RouletteFilteredTest, DrawsWhatTheExactLoopDraws) {
  std::vector<ParameterSet> sets;
  for (const RecommendedSet& row : RecommendedSets) {
    const std::int32_t type = Round(row.PictureType);
    if (type != kEpicycloid && type != kHypocycloid) continue;
    ParameterSet set;
    set.ParamA = row.ParamA;
    set.ParamB = row.ParamB;
    set.ParamC = row.ParamC;
    set.ParamD = row.ParamD;
    set.ParamN = Round(row.ParamN);
    set.ColorScheme = Round(row.ColorScheme);
    sets.push_back(set);
  }
  struct Odd {
    Extended a, b, c, d;
    std::int32_t n, scheme;
  };
  for (const Odd& odd : {Odd{43.0_x, 37.0_x, 1.0_x, 3.7_x, 90, kSchemeGroups},
                         Odd{47.0_x, 23.0_x, 0.7_x, 199.99_x, 7, kSchemeInOrder},
                         Odd{5.0_x, 3.0_x, 2.5_x, 3.0_x - 0x1p-30_x, 300, kSchemeGroups},
                         Odd{5.0_x, 3.0_x, 2.5_x, 7.0_x - 0x1p-38_x, 120, kSchemeInOrder},
                         Odd{13.0_x, 5.0_x, 9.3_x, 17.5_x, 40, kSchemeRandom},
                         Odd{5.0_x, 5.0_x, 1.0_x, 6.0_x, 3, kSchemeBlack}}) {
    ParameterSet set;
    set.ParamA = Real6(odd.a);
    set.ParamB = Real6(odd.b);
    set.ParamC = Real6(odd.c);
    set.ParamD = Real6(odd.d);
    set.ParamN = odd.n;
    set.ColorScheme = odd.scheme;
    sets.push_back(set);
  }
  for (const ParameterSet& set : sets) {
    for (const RollingSide side : {RollingSide::kOutside, RollingSide::kInside}) {
      for (const bool unrounded : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "a " << set.ParamA.AsDouble() << " b " << set.ParamB.AsDouble() << " d "
                     << set.ParamD.AsDouble() << " inside " << (side == RollingSide::kInside)
                     << " unrounded " << unrounded);
        const std::vector<std::string> exact = CallsOf(DrawExactRoulette, set, side, unrounded);
        const std::vector<std::string> filtered =
            CallsOf(DrawFilteredRoulette, set, side, unrounded);
        ASSERT_GT(exact.size(), 3u);
        ASSERT_EQ(filtered.size(), exact.size());
        for (std::size_t k = 0; k < exact.size(); ++k) ASSERT_EQ(filtered[k], exact[k]) << k;
      }
    }
  }
}

// A point's pixels, or the text of the error its computation raises.
template <typename Point>
std::string OutcomeOf(Point point) {
  try {
    const AreaPoint area = point();
    return std::to_string(area.x) + "," + std::to_string(area.y);
  } catch (const RunError& error) {
    return error.what();
  }
}

// Single points where the stores or the truncations fail, each raising the exact point's error:
// both coordinates are stored before either is truncated, so a y beyond the store's range
// wins over an x beyond the pixels' range, and an x beyond the store's over everything.
TEST(RouletteFilteredTest, APointRaisesTheExactPointsError) {
  struct Case {
    Extended a, b, c, t;
  };
  // The hypocycloid's b is negative. Its divisor is a c here, so 195 x / divisor leaves the
  // 32-bit range for any x far above a.
  for (const Case& point : {
           Case{1e-30_x, -1e38_x, 3.0_x, 1.2_x},  // x stores, y overflows, x is out of range
           Case{1e-30_x, -1e38_x, 3.0_x, 0.0_x},  // x overflows
           Case{1e-30_x, -1e36_x, 3.0_x, 1.2_x},  // both store, x out of range
           Case{5.0_x, -3.0_x, 2.5_x, 1.2_x},     // an ordinary point
           Case{1e38_x, 1e-38_x, 1.0_x, 2.5_x},   // an epicycloid's point
       }) {
    const RouletteCircles circles{Real6(point.a), Real6(point.b), Real6(point.c)};
    const Real6 t(point.t);
    const std::string exact = OutcomeOf([&] {
      const CurvePoint curve = RoulettePoint(circles, t);
      return AreaPoint{std::int64_t{Round(curve.x)} + 200, std::int64_t{Round(curve.y)} + 200,
                       Extended(), Extended()};
    });
    const FilteredRoulette filtered(circles);
    for (const bool unrounded : {false, true}) {
      EXPECT_EQ(OutcomeOf([&] { return filtered.PointAt(t, unrounded); }), exact)
          << "a " << point.a.ToDouble() << " b " << point.b.ToDouble() << " t "
          << point.t.ToDouble() << " unrounded " << unrounded;
    }
  }
}

#if defined(__x86_64__)

// The Real6 store of an x87 value; nothing where it raises overflow.
std::optional<Real6> StoredOrNothing(HardExtended x) {
  try {
    return Real6(Soft(x));
  } catch (const RunError&) {
    return std::nullopt;
  }
}
// The 80-bit value with the given biased exponent's unit in the last place.
HardExtended Ulp(HardExtended x) {
  return HardExtended::FromBits(static_cast<std::uint16_t>((x.sign_exponent() & 0x7FFF) - 63),
                                std::uint64_t{1} << 63);
}
// Half a Real6 unit in the last place of a Real6 value, the distance to its rounding boundary.
HardExtended HalfReal6Ulp(Real6 x) {
  return HardExtended::FromBits(
      static_cast<std::uint16_t>((Extended(x).sign_exponent() & 0x7FFF) - 40),
      std::uint64_t{1} << 63);
}

std::string Text(HardExtended x) {
  char text[48];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.sign_exponent(), x.significand());
  return text;
}

struct Tally {
  const char* name;
  std::int64_t decided = 0;
  std::int64_t refused = 0;
  std::int64_t mismatches = 0;

  // A decision against the x87's result, nothing for a result that raises; `operands` names
  // them for a failure.
  template <typename Value, typename Operands>
  void Check(bool made, const Value& value, const std::optional<Value>& expected,
             const Operands& operands) {
    if (!made) {
      ++refused;
      return;
    }
    ++decided;
    if (expected != value && ++mismatches <= 10) {
      ADD_FAILURE() << name << " " << operands() << " (seed " << DifferentialSeed() << ")";
    }
  }

  void Print() const {
    std::printf("%s: %" PRId64 " decided, %" PRId64 " refused, %" PRId64 " mismatches\n", name,
                decided, refused, mismatches);
  }
};

// The three decisions with the x87's results for them.
struct Checks {
  Tally angles{"angles"};
  Tally stores{"stores"};
  Tally truncations{"truncations"};

  void Angle(Real6 t, HardExtended step) {
    Real6 next;
    const bool made = NextAngleInDouble(t, step.ToDouble(), next);
    angles.Check(made, next, StoredOrNothing(Hard(t) + step),
                 [&] { return "t " + Text(Hard(t)) + " step " + Text(step); });
  }

  // Real6(sum p - pen q); the store itself, exact where the decision was refused.
  std::optional<Real6> Store(HardExtended sum, HardExtended p, HardExtended pen, HardExtended q) {
    Real6 stored;
    const bool made =
        StoreDifferenceInDouble(sum.ToDouble(), p.ToDouble(), pen.ToDouble(), q.ToDouble(), stored);
    const std::optional<Real6> expected = StoredOrNothing(sum * p - pen * q);
    stores.Check(made, stored, expected,
                 [&] { return Text(sum) + " " + Text(p) + " " + Text(pen) + " " + Text(q); });
    return expected;
  }

  void Truncation(Real6 x, HardExtended divisor) {
    std::int32_t pixels = 0;
    const bool made = divisor.ToDouble() > 0 && TruncScaledInDouble(x, divisor.ToDouble(), pixels);
    truncations.Check(made, pixels, TruncatedInt32(HardExtended(195) * Hard(x) / divisor),
                      [&] { return "x " + Text(Hard(x)) + " divisor " + Text(divisor); });
  }

  void Print() const {
    angles.Print();
    stores.Print();
    truncations.Print();
  }
  void ExpectNoMismatch() const {
    EXPECT_EQ(angles.mismatches, 0);
    EXPECT_EQ(stores.mismatches, 0);
    EXPECT_EQ(truncations.mismatches, 0);
  }
};

// A Real6 value of about 10^lowest .. 10^highest, logarithmically spread.
Real6 RandomReal6(Bits& bits, double lowest, double highest) {
  const double power =
      lowest + (highest - lowest) * static_cast<double>(bits.Next() >> 11) * 0x1p-53;
  return *StoredOrNothing(HardExtended::FromDouble(std::pow(10.0, power)));
}

struct Curve {
  Real6 a, b, c, d;
  RollingSide side;
};

// The steps of one curve as DrawExactRoulette computes them on the x87, every decision of
// each step checked.
void WalkCurve(const Curve& curve, std::int64_t steps, Checks& checks) {
  const HardExtended a = Hard(curve.a);
  const HardExtended b = curve.side == RollingSide::kInside ? -Hard(curve.b) : Hard(curve.b);
  const HardExtended c = Hard(curve.c);
  const HardExtended sum = a + b;
  const HardExtended pen = c * b;
  const HardExtended ratio = (a + b) / b;
  HardExtended divisor = a;
  if (b > HardExtended(0)) {
    divisor = (a + b) + c * b;
  } else if (c >= HardExtended(1)) {
    divisor = a * c;
  }
  const HardExtended step = Hard(roulette::kAngleStep) / Hard(curve.d);
  Real6 t;
  for (std::int64_t i = 0; i < steps; ++i) {
    const auto [sin_t, cos_t] = SineAndCosine(t);
    const auto [sin_kt, cos_kt] = SineAndCosine(Soft(ratio * Hard(t)));
    for (const auto& [p, q] : {std::pair{cos_t, cos_kt}, std::pair{sin_t, sin_kt}}) {
      const std::optional<Real6> x = checks.Store(sum, Hard(p), pen, Hard(q));
      if (x) checks.Truncation(*x, divisor);
    }
    checks.Angle(t, step);
    const std::optional<Real6> next = StoredOrNothing(Hard(t) + step);
    if (!next) return;
    t = *next;
  }
}

// Curves of random circles about the sizes of the recommended sets and far beyond them, both
// sides, every step checked for as many steps as the pictures take.
TEST(RouletteFilteredTest, CurveStepsGiveTheX87Results) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed());
  Checks checks;
  const std::int64_t steps = DifferentialCount(50'000);
  std::vector<Curve> curves = {
      {Real6(43.0_x), Real6(37.0_x), Real6(1.0_x), Real6(200.0_x), RollingSide::kOutside},
      {Real6(47.0_x), Real6(23.0_x), Real6(0.7_x), Real6(200.0_x), RollingSide::kInside},
      {Real6(5.0_x), Real6(5.0_x), Real6(1.0_x), Real6(7.0_x), RollingSide::kInside},
      {Real6(0x1p-100_x), Real6(0x1p-101_x), Real6(3.0_x), Real6(17.0_x), RollingSide::kOutside},
      {Real6(0x1p100_x), Real6(0x1p101_x), Real6(32.0_x), Real6(5.0_x), RollingSide::kOutside},
      {Real6(0x1p125_x), Real6(0x1p124_x), Real6(0.5_x), Real6(50.0_x), RollingSide::kInside},
  };
  for (int k = 0; k < 200; ++k) {
    curves.push_back(
        {RandomReal6(bits, -1.5, 2.5), RandomReal6(bits, -1.5, 2.5), RandomReal6(bits, -1.5, 1.2),
         *StoredOrNothing(HardExtended(3 + bits.Below(197)) +
                          (bits.Coin() ? HardExtended(0) : Hard(RandomReal6(bits, -3, 0)))),
         bits.Coin() ? RollingSide::kOutside : RollingSide::kInside});
  }
  for (const Curve& curve : curves) WalkCurve(curve, steps, checks);
  checks.Print();
  checks.ExpectNoMismatch();
  // About one decision in a thousand meets a boundary within its margin; cancellation leaves
  // a few stores in a hundred to the 80-bit expression.
  EXPECT_GT(checks.stores.decided, 20 * checks.stores.refused);
  EXPECT_GT(checks.truncations.decided, 100 * checks.truncations.refused);
  EXPECT_GT(checks.angles.decided, 100 * checks.angles.refused);
}

// Offsets in units of the last place that place a result on a boundary, next to it, and on
// both sides of each decision's margin (2^11 to 2^13 units of the result's last place).
std::vector<std::int64_t> Offsets(Bits& bits) {
  std::vector<std::int64_t> offsets = {0, 1, -1, 2, -2, 3, -3};
  for (int k = 4; k <= 16; ++k) {
    const std::int64_t half = std::int64_t{1} << (k - 1);
    offsets.push_back(half + bits.Below(static_cast<int>(half)));
    offsets.push_back(-half - bits.Below(static_cast<int>(half)));
  }
  return offsets;
}

// Operands whose x87 result lies around a Real6 rounding boundary, a truncation's integer or
// zero, from a few units of its last place to beyond each margin, and results near the ends of
// the Real6 range.
TEST(RouletteFilteredTest, OperandsAroundEachBoundaryGiveTheX87Results) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed() ^ 0x5EED);
  Checks checks;
  const std::int64_t draws = DifferentialCount(20'000);
  const auto random_fraction = [&] {
    return HardExtended::FromBits(0x3FFE, bits.Next() | std::uint64_t{1} << 63);
  };
  for (std::int64_t k = 0; k < draws; ++k) {
    const std::vector<std::int64_t> offsets = Offsets(bits);
    // The angle's sum on a Real6 half: the step placed so that t + step is the half, then
    // moved either way.
    const Real6 t = RandomReal6(bits, -2, 4.5);
    const Real6 near =
        *StoredOrNothing(Hard(t) + Hard(roulette::kAngleStep) / HardExtended(3 + bits.Below(197)));
    const HardExtended half = Hard(near) + (bits.Coin() ? HalfReal6Ulp(near) : -HalfReal6Ulp(near));
    for (const std::int64_t j : offsets) {
      checks.Angle(t, half - Hard(t) + HardExtended(j) * Ulp(half));
    }

    // The coordinate's difference on a Real6 half, near zero, and at the ends of the range.
    const HardExtended sum = Hard(RandomReal6(bits, -1.5, 2.5));
    const HardExtended pen = Hard(RandomReal6(bits, -1.5, 2.5));
    const HardExtended p = bits.Coin() ? random_fraction() : -random_fraction();
    const HardExtended q = random_fraction();
    const std::optional<Real6> x = StoredOrNothing(sum * p - pen * q);
    if (Extended(*x) == Extended(0)) continue;
    const HardExtended boundary = Hard(*x) + (bits.Coin() ? HalfReal6Ulp(*x) : -HalfReal6Ulp(*x));
    const HardExtended on_boundary = (sum * p - boundary) / pen;
    const HardExtended cancelling = sum * p / pen;
    // 2^-140 .. 2^130: results from below the Real6 range to beyond it.
    const HardExtended scaled = HardExtended::FromBits(
        static_cast<std::uint16_t>(16383 + bits.Between(-140, 120)), std::uint64_t{1} << 63);
    for (const std::int64_t j : offsets) {
      checks.Store(sum, p, pen, on_boundary + HardExtended(j) * Ulp(on_boundary));
      checks.Store(sum, p, pen, cancelling + HardExtended(j) * Ulp(cancelling));
      checks.Store(sum * scaled, p, pen * scaled, q + HardExtended(j) * Ulp(q));
    }

    // The scaled coordinate on an integer: divisors about 195 x / n, moved either way, and
    // divisors of a double's precision that give n exactly.
    const Real6 x_scaled = RandomReal6(bits, -6, 5);
    // Quotients up to 2^35, across the 2^30 where the decision stops and the 2^31 where
    // truncation fails.
    const HardExtended n = bits.Coin() ? HardExtended(1 + bits.Below(1'000'000))
                                       : HardExtended(1 + (bits.Next() >> bits.Between(29, 33)));
    const HardExtended divisor = HardExtended(195) * Hard(x_scaled) / n;
    for (const std::int64_t j : offsets) {
      checks.Truncation(x_scaled, divisor + HardExtended(j) * Ulp(divisor));
      checks.Truncation(Real6(-Extended(x_scaled)), divisor + HardExtended(j) * Ulp(divisor));
    }
    const int eighths = bits.Between(-400'000, 400'000);
    checks.Truncation(*StoredOrNothing(HardExtended(eighths) / HardExtended(8)),
                      HardExtended(195) / HardExtended(8));
  }
  checks.Truncation(Real6(), HardExtended(7));
  checks.Store(HardExtended(3), HardExtended(0), HardExtended(2), HardExtended(0));
  checks.Print();
  checks.ExpectNoMismatch();
  for (const Tally* tally : {&checks.angles, &checks.stores, &checks.truncations}) {
    EXPECT_GT(tally->decided, 0) << tally->name;
    EXPECT_GT(tally->refused, 0) << tally->name;
  }
}

#endif

}  // namespace
}  // namespace curvarium
