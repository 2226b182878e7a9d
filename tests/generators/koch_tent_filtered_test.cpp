// SPDX-License-Identifier: GPL-3.0-or-later
// The Koch snowflake's tents decided in double against the same expressions on the x87 unit:
// the segments of snowflakes as the picture recurses through them, and tables of segments
// whose values end on or beside the ties of the Real6 store, cancel, or reach the ends of its
// range. CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include "generators/koch_tent_filtered.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/differential_seed.h"
#include "core/hard_extended.h"
#include "generators/koch_tent.h"

namespace curvarium {
namespace {

using X87 = ExactKoch<HardExtended>;

// The Real6 value nearest to a double.
double Real6Of(double value) {
  return X87::Store(HardExtended::FromDouble(value));
}

std::string Describe(double x1, double y1, double x2, double y2, double c, double rx, double ry) {
  char text[256];
  std::snprintf(text, sizeof text, "segment (%a, %a) to (%a, %a), c %a, R (%a, %a)", x1, y1, x2, y2,
                c, rx, ry);
  return text;
}

bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class Tally {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  ~Tally() {
    std::printf("%-24s pieces %9" PRId64 " decided, %7" PRId64 " refused; apexes %9" PRId64
                " decided, %7" PRId64 " refused; %" PRId64 " mismatches\n",
                name_.c_str(), pieces_decided_, pieces_refused_, apexes_decided_, apexes_refused_,
                mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  // Both parts of the tent of one segment, each decided in double checked against the x87's;
  // the x87's tent. Where the x87's Real6 store overflows, the decision must have been refused.
  void Tent(double x1, double y1, double x2, double y2, double c, double rx, double ry,
            KochPieces& pieces, KochApex& apex) {
    apex = KochApex();
    KochPieces in_double;
    const bool pieces_decided = koch_in_double::Pieces(x1, y1, x2, y2, c, in_double);
    ++(pieces_decided ? pieces_decided_ : pieces_refused_);
    try {
      pieces = X87::Pieces(x1, y1, x2, y2, c);
    } catch (const std::exception&) {
      Mismatch(pieces_decided, "pieces overflowing", x1, y1, x2, y2, c, rx, ry);
      pieces = KochPieces();
      return;
    }
    if (pieces_decided &&
        !(in_double.drawn == pieces.drawn &&
          (!pieces.drawn || (Same(in_double.ax, pieces.ax) && Same(in_double.ay, pieces.ay) &&
                             Same(in_double.bx, pieces.bx) && Same(in_double.by, pieces.by))))) {
      Mismatch(true, "pieces", x1, y1, x2, y2, c, rx, ry);
    }
    if (!pieces.drawn) return;
    KochApex apex_in_double;
    const bool apex_decided = koch_in_double::Apex(pieces, rx, ry, apex_in_double);
    ++(apex_decided ? apexes_decided_ : apexes_refused_);
    try {
      apex = X87::Apex(pieces, rx, ry);
    } catch (const std::exception&) {
      Mismatch(apex_decided, "apex overflowing", x1, y1, x2, y2, c, rx, ry);
      apex = KochApex();
      return;
    }
    if (apex_decided && !(apex_in_double.raised == apex.raised &&
                          (!apex.raised || (Same(apex_in_double.px, apex.px) &&
                                            Same(apex_in_double.py, apex.py))))) {
      Mismatch(true, "apex", x1, y1, x2, y2, c, rx, ry);
    }
  }

  std::int64_t states() const { return pieces_decided_ + pieces_refused_; }
  std::int64_t refused() const { return pieces_refused_ + apexes_refused_; }

 private:
  void Mismatch(bool decided, const char* what, double x1, double y1, double x2, double y2,
                double c, double rx, double ry) {
    if (!decided || ++mismatches_ > 10) return;
    ADD_FAILURE() << what << " of " << Describe(x1, y1, x2, y2, c, rx, ry) << " (seed "
                  << DifferentialSeed() << ")";
  }

  std::string name_;
  std::int64_t pieces_decided_ = 0;
  std::int64_t pieces_refused_ = 0;
  std::int64_t apexes_decided_ = 0;
  std::int64_t apexes_refused_ = 0;
  std::int64_t mismatches_ = 0;
};

// The picture's recursion, on the x87's tents.
void Recurse(Tally& tally, double x1, double y1, double x2, double y2, int depth, double c,
             double rx, double ry) {
  KochPieces pieces;
  KochApex apex;
  tally.Tent(x1, y1, x2, y2, c, rx, ry, pieces, apex);
  if (!apex.raised || depth == 0) return;
  Recurse(tally, pieces.ax, pieces.ay, apex.px, apex.py, depth - 1, c, pieces.bx, pieces.by);
  Recurse(tally, apex.px, apex.py, pieces.bx, pieces.by, depth - 1, c, pieces.ax, pieces.ay);
}

// A random double in [low, high).
double Uniform(Bits& bits, double low, double high) {
  return low + (high - low) * std::ldexp(static_cast<double>(bits.Next() >> 11), -53);
}

// Snowflakes of 3 to 20 corners on the circle of radius 100 about the centre with c from 0.5 to
// 0.601 (the picture's range: 0.5 itself, values of few bits and random ones) and beyond it,
// recursing as the picture does, 8 levels deep and some to 11.
TEST(KochTentFilteredTest, SnowflakeSegmentsGiveTheX87Tents) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed());
  // The picture's ratios and the others are counted apart: beyond the range, (1 - c) / 2 is
  // often a tie of the Real6 store itself, so that a few such snowflakes can have most of their
  // decisions refused.
  Tally pictures("snowflakes");
  Tally beyond("snowflakes, c beyond");
  const std::int64_t states = DifferentialCount(10'000'000);
  while (pictures.states() + beyond.states() < states) {
    const int corners = bits.Between(3, 20);
    double c;
    bool in_range = true;
    switch (bits.Below(4)) {
      case 0:
        c = 0.5;
        break;
      case 1:
        c = 0.5 + bits.Between(0, 25) / 256.0;
        break;
      case 2:
        c = Real6Of(Uniform(bits, 0.5, 0.601));
        break;
      default:
        c = Real6Of(Uniform(bits, 0.05, 0.95));
        in_range = c >= 0.5 && c <= 0.601;
    }
    const int depth = bits.Below(8) == 0 ? bits.Between(9, 11) : 8;
    constexpr double kAngleStep = 6.2831852;
    for (int i = 0; i < corners; ++i) {
      const double x1 = std::nearbyint(100 * std::cos(kAngleStep / corners * i));
      const double y1 = std::nearbyint(100 * std::sin(kAngleStep / corners * i));
      const double x2 = std::nearbyint(100 * std::cos(kAngleStep / corners * (i + 1)));
      const double y2 = std::nearbyint(100 * std::sin(kAngleStep / corners * (i + 1)));
      Recurse(in_range ? pictures : beyond, x1, y1, x2, y2, depth, c, 0, 0);
    }
  }
  // For the picture's ratios the bound refuses a few of the decisions, not most.
  EXPECT_GT(pictures.refused() + beyond.refused(), 0);
  EXPECT_LT(pictures.refused(), pictures.states() / 8);
}

// A Real6 value with the exponent given and a random significand of which a random number of
// low bits are all zeros or all ones.
double FewBits(Bits& bits, int exponent) {
  std::uint64_t significand = std::uint64_t{1} << 39 | (bits.Next() >> 25);
  const int low = bits.Below(40);
  const std::uint64_t low_mask = (std::uint64_t{1} << low) - 1;
  significand = bits.Coin() ? significand & ~low_mask : significand | low_mask;
  const double magnitude = std::ldexp(static_cast<double>(significand), exponent - 39);
  return bits.Coin() ? -magnitude : magnitude;
}

// Segments whose ends and ratio have few significant bits, so that sums and midpoints are exact
// and end on a tie of the Real6 store or one unit beside it; segments one unit long or nearly
// parallel to an axis, where differences cancel; R on the segment's own line, where both apex
// candidates are equally far from it; and segments scaled towards both ends of the Real6 range,
// where the decisions stop.
TEST(KochTentFilteredTest, TiesCancellationAndRangeEndsGiveTheX87Tents) {
  PrintedDifferentialSeed();
  Bits bits(DifferentialSeed() ^ 0x7E47);
  const std::int64_t count = DifferentialCount(2'000'000);
  KochPieces pieces;
  KochApex apex;
  {
    Tally tally("few significant bits");
    for (std::int64_t i = 0; i < count; ++i) {
      const int exponent = bits.Between(-8, 8);
      const double x1 = FewBits(bits, exponent + bits.Between(-3, 0));
      const double y1 = FewBits(bits, exponent + bits.Between(-3, 0));
      const double x2 = bits.Below(8) == 0 ? x1 : FewBits(bits, exponent);
      const double y2 = bits.Below(8) == 0 ? y1 : FewBits(bits, exponent);
      const double c = bits.Coin() ? 0.5 + bits.Between(0, 8) / 64.0 : FewBits(bits, -1);
      tally.Tent(x1, y1, x2, y2, std::fabs(c), FewBits(bits, exponent), FewBits(bits, exponent),
                 pieces, apex);
    }
  }
  {
    Tally tally("short and cancelling");
    for (std::int64_t i = 0; i < count; ++i) {
      const int exponent = bits.Between(-10, 8);
      const double x1 = FewBits(bits, exponent);
      const double y1 = FewBits(bits, exponent);
      const double unit = std::ldexp(1.0, exponent - 39);
      const double x2 = x1 + unit * bits.Between(-4, 4);
      const double y2 = bits.Coin() ? y1 + unit * bits.Between(-4, 4) : FewBits(bits, exponent);
      tally.Tent(x1, y1, Real6Of(x2), Real6Of(y2), Real6Of(Uniform(bits, 0.5, 0.601)), 0, 0, pieces,
                 apex);
    }
  }
  {
    Tally tally("R on the segment's line");
    for (std::int64_t i = 0; i < count / 10; ++i) {
      const double x1 = bits.Between(-100, 100);
      const double y1 = bits.Between(-100, 100);
      const double dx = bits.Between(-50, 50);
      const double dy = bits.Between(-50, 50);
      const double k = bits.Between(-3, 4);
      tally.Tent(x1, y1, x1 + dx, y1 + dy, bits.Coin() ? 0.5 : 0.5 + bits.Between(1, 25) / 256.0,
                 x1 + k * dx, y1 + k * dy, pieces, apex);
    }
  }
  {
    Tally tally("range ends");
    for (std::int64_t i = 0; i < count / 10; ++i) {
      const int scale = bits.Coin() ? bits.Between(-130, -100) : bits.Between(100, 126);
      const auto scaled = [&](double value) { return Real6Of(std::ldexp(value, scale)); };
      const double x1 = scaled(Uniform(bits, -1, 1));
      const double y1 = scaled(Uniform(bits, -1, 1));
      const double x2 = scaled(Uniform(bits, -1, 1));
      const double y2 = scaled(Uniform(bits, -1, 1));
      tally.Tent(x1, y1, x2, y2, Real6Of(Uniform(bits, 0.5, 0.601)), 0, 0, pieces, apex);
    }
  }
}

}  // namespace
}  // namespace curvarium

#endif
