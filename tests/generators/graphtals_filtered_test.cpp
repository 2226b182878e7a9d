// SPDX-License-Identifier: GPL-3.0-or-later
// The Graphtals maps and plot roundings decided in double against the same expressions on the
// x87 unit: the points of both systems as the pictures draw them, and tables of the hard cases
// at and beside the ties of the Single store. CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include "generators/graphtals_filtered.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/differential_seed.h"
#include "core/hard_extended.h"
#include "core/x87_bits.h"
#include "generators/graphtals.h"

namespace curvarium {
namespace {

HardExtended Hard(Single x) {
  return HardExtended::FromFloat(x.AsFloat());
}

// The expressions on the x87.
float X87MapPart(Single a, Single m_a, Single b, Single m_b, Single m_c) {
  return ((Hard(a) * Hard(m_a) + Hard(b) * Hard(m_b)) + Hard(m_c)).ToFloat();
}
std::optional<std::int32_t> X87RoundTimes(Single value, Extended scale) {
  return NearestInt32(Hard(value) * Hard(scale));
}

Single FloatOf(bool negative, int exponent, std::uint32_t fraction) {
  return Single::Nearest(std::bit_cast<float>((negative ? 0x8000'0000u : 0u) |
                                              static_cast<std::uint32_t>(exponent + 127) << 23 |
                                              (fraction & 0x7F'FFFFu)));
}

// Counts the decisions made and refused and the decisions that differ from the x87.
class Tally {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  ~Tally() {
    std::printf("%-30s %10" PRId64 " decided, %8" PRId64 " refused, %" PRId64 " mismatches\n",
                name_.c_str(), decided_, refused_, mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  void MapPart(Single a, Single m_a, Single b, Single m_b, Single m_c) {
    Single part;
    if (!MapPartInDouble(a, m_a, b, m_b, m_c, part)) {
      ++refused_;
      return;
    }
    ++decided_;
    const float expected = X87MapPart(a, m_a, b, m_b, m_c);
    if (std::bit_cast<std::uint32_t>(expected) != std::bit_cast<std::uint32_t>(part.AsFloat()) &&
        ++mismatches_ <= 10) {
      ADD_FAILURE() << name_ << ": (" << a.AsFloat() << " * " << m_a.AsFloat() << " + "
                    << b.AsFloat() << " * " << m_b.AsFloat() << ") + " << m_c.AsFloat() << ": x87 "
                    << expected << ", double " << part.AsFloat();
    }
  }

  void RoundTimes(const PlotScale& plot, Single value, Extended scale) {
    std::int32_t rounded;
    if (!plot.RoundTimesInDouble(value, rounded)) {
      ++refused_;
      return;
    }
    ++decided_;
    const std::optional<std::int32_t> expected = X87RoundTimes(value, scale);
    if (expected != rounded && ++mismatches_ <= 10) {
      ADD_FAILURE() << name_ << ": " << value.AsFloat() << " * scale: x87 "
                    << (expected ? std::to_string(*expected) : "invalid") << ", double " << rounded;
    }
  }

  std::int64_t decided() const { return decided_; }
  std::int64_t refused() const { return refused_; }

 private:
  std::string name_;
  std::int64_t decided_ = 0;
  std::int64_t refused_ = 0;
  std::int64_t mismatches_ = 0;
};

Bits SeededBits(const char* what) {
  return Bits(DifferentialSeed() ^ std::hash<std::string>{}(what));
}

void PrintSeed() {
  static const bool printed = [] {
    std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it), %" PRId64
                " of 1000 random cases\n",
                DifferentialSeed(), DifferentialSeed(), DifferentialCount(1000));
    return true;
  }();
  (void)printed;
}

// The chaos game of each system with its weights as drawn, every map part and plot rounding of
// the way checked; the points move by the x87's results, so the orbit is the picture's.
TEST(GraphtalsFilteredTest, PointsOfBothSystemsGiveTheX87Results) {
  PrintSeed();
  struct System {
    const char* name;
    const std::array<AffineMap, 4>& maps;
    std::array<int, 4> weights;
    Extended scale;
  };
  const System systems[] = {
      {"fern", graphtal_maps::FernMaps, {6, 350, 50, 100}, Extended(1) / 1.2_x},
      {"tree", graphtal_maps::TreeMaps, {300, 300, 70, 70}, Extended(1) / 1.3_x},
  };
  for (const System& system : systems) {
    Tally maps(std::string(system.name) + " map parts");
    Tally plots(std::string(system.name) + " plot roundings");
    const PlotScale plot(system.scale);
    Bits bits = SeededBits(system.name);
    const int total = system.weights[0] + system.weights[1] + system.weights[2] + system.weights[3];
    SinglePoint point{Single(), Single()};
    for (std::int64_t i = 0; i < DifferentialCount(5'000'000); ++i) {
      // A fresh start now and then, as each picture starts at the origin.
      if (bits.Below(100'000) == 0) point = {Single(), Single()};
      int draw = bits.Below(total);
      std::size_t chosen = 0;
      while (draw >= system.weights[chosen]) draw -= system.weights[chosen++];
      const AffineMap& map = system.maps[chosen];
      maps.MapPart(point.x, map[0], point.y, map[1], map[2]);
      maps.MapPart(point.x, map[3], point.y, map[4], map[5]);
      point = {Single::Nearest(X87MapPart(point.x, map[0], point.y, map[1], map[2])),
               Single::Nearest(X87MapPart(point.x, map[3], point.y, map[4], map[5]))};
      plots.RoundTimes(plot, point.x, system.scale);
      plots.RoundTimes(plot, point.y, system.scale);
    }
    EXPECT_GT(maps.decided(), 1000 * maps.refused());
    EXPECT_GT(plots.decided(), 1000 * plots.refused());
  }
}

// a m_a a midpoint between two floats (an odd 25-bit significand): exactly, or moved by m_c or
// b m_b from 2^-70 to 2^-20 of it either way, so that the 80-bit sum lands on the tie, within
// its last places beside it (where the 80-bit rounding decides the tie) or clear of it.
TEST(GraphtalsFilteredTest, MapPartsAtAndBesideSingleTiesGiveTheX87Results) {
  PrintSeed();
  Tally ties("map parts at single ties");
  Bits bits = SeededBits("ties");
  for (std::int64_t i = 0; i < DifferentialCount(2'000'000); ++i) {
    // Significands of s and of 25 - s or 26 - s bits: their product has 25 bits about a
    // third of the time, and then it is a tie of the store.
    const int short_bits = bits.Between(2, 12);
    const int long_bits = 25 - short_bits + bits.Below(2);
    const auto significand = [&](int length) {
      return (static_cast<std::uint32_t>(bits.Next()) | 1u) << (24 - length);
    };
    const Single a = FloatOf(bits.Below(2) == 0, bits.Between(-10, 8), significand(short_bits));
    const Single m_a = FloatOf(bits.Below(2) == 0, bits.Between(-10, 4), significand(long_bits));
    const double product = static_cast<double>(a.AsFloat()) * m_a.AsFloat();
    const int exponent = std::ilogb(product);
    const Single offset = FloatOf(bits.Below(2) == 0, exponent - bits.Between(20, 70),
                                  static_cast<std::uint32_t>(bits.Next()));
    switch (bits.Below(4)) {
      case 0:
        ties.MapPart(a, m_a, Single(), Single(), Single());
        break;
      case 1:
        ties.MapPart(a, m_a, Single(), Single(), offset);
        break;
      case 2:
        ties.MapPart(a, m_a, offset, Single::Nearest(1.0f), Single());
        break;
      default:
        ties.MapPart(offset, Single::Nearest(1.0f), a, m_a, Single());
        break;
    }
  }
  EXPECT_GT(ties.refused(), 0);
  EXPECT_GT(ties.decided(), 0);
}

// Values whose products with the scales lie nearest to the half-integers of the area, on both
// sides of the origin, and values beyond the 32-bit range, which are refused (the exact
// rounding raises the error there).
TEST(GraphtalsFilteredTest, PlotRoundingsNearHalvesAndBeyondTheRangeGiveTheX87Results) {
  PrintSeed();
  Tally halves("plot roundings near halves");
  for (const Extended scale : {Extended(1) / 1.2_x, Extended(1) / 1.3_x}) {
    const PlotScale plot(scale);
    const double inverse = 1.0 / scale.ToDouble();
    for (int k = -600; k <= 600; ++k) {
      const float nearest = static_cast<float>((k + 0.5) * inverse);
      std::uint32_t pattern = std::bit_cast<std::uint32_t>(nearest);
      for (std::uint32_t step = 0; step < 64; ++step) {
        halves.RoundTimes(plot, Single::Nearest(std::bit_cast<float>(pattern + step - 32)), scale);
      }
    }
    for (const float value : {0.0f, -0.0f, 0x1p-149f, 0x1p29f, 0x1p31f, -0x1p31f, 0x1p40f}) {
      halves.RoundTimes(plot, Single::Nearest(value), scale);
    }
  }
}

// The two decisions at their edges: a value just inside and just outside the distance from a
// half-integer, and from a float midpoint, that the stated error allows.
TEST(GraphtalsFilteredTest, FilterDecisionsStopAtTheStatedError) {
  std::int32_t rounded = 0;
  EXPECT_TRUE(double_filter::RoundToInt32(2.5 - 0x1p-30, 0x1p-31, rounded));
  EXPECT_EQ(rounded, 2);
  EXPECT_FALSE(double_filter::RoundToInt32(2.5 - 0x1p-30, 0x1p-30, rounded));
  EXPECT_TRUE(double_filter::RoundToInt32(-3.5 + 0x1p-30, 0x1p-31, rounded));
  EXPECT_EQ(rounded, -3);
  EXPECT_FALSE(double_filter::RoundToInt32(0x1p30, 0.0, rounded));

  // 1 + 2^-24 is the midpoint of 1 and the next float.
  const double midpoint = 1.0 + 0x1p-24;
  float stored = 0;
  EXPECT_TRUE(double_filter::StoreFloat(midpoint + 0x1p-40, 0x1p-42, stored));
  EXPECT_EQ(stored, 1.0f + 0x1p-23f);
  EXPECT_FALSE(double_filter::StoreFloat(midpoint + 0x1p-40, 0x1p-41, stored));
  EXPECT_TRUE(double_filter::StoreFloat(-(midpoint - 0x1p-40), 0x1p-42, stored));
  EXPECT_EQ(stored, -1.0f);
  EXPECT_FALSE(double_filter::StoreFloat(0.0, 0x1p-1074, stored));  // -0 and +0
  EXPECT_FALSE(double_filter::StoreFloat(1.0, 0x1p1020, stored));
}

}  // namespace
}  // namespace curvarium

#endif
