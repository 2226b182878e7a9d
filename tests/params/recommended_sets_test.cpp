// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/recommended_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "drawing/colour_schemes.h"

namespace curvarium {
namespace {

using Counts = std::array<std::uint16_t, kRecommendedRowCount>;

// The first clock reading (milliseconds of the day) for which a freshly reseeded source draws
// Random(255) + 1 == k, for every k from 1 to 255.
const std::map<std::int32_t, std::uint32_t>& ClockForK() {
  // The search runs once, on first use, and its result is shared by the later picks.
  static const std::map<std::int32_t, std::uint32_t> clocks = [] {
    std::map<std::int32_t, std::uint32_t> found;
    // Stops as soon as the 255 values are found, or at the end of the day, which has 86400000
    // milliseconds.
    for (std::uint32_t t = 0; found.size() < 255 && t < 86400000u; ++t) {
      RandomSource random([t] { return t; });
      random.Reseed();
      // Random(255) gives 0 to 254, hence the + 1. emplace leaves an existing key alone, so the
      // earliest clock reading for a k is kept.
      found.emplace(random.Random(255) + 1, t);
    }
    return found;
  }();
  return clocks;
}

// A program's worth of pick state whose clock makes the next pick draw a chosen k.
struct Picker {
  // The clock function holds a pointer to this object, so a copied or moved Picker would go on
  // reading the clock of the old one.
  Picker() : random([this] { return clock; }) { random.set_seed(0xDEADBEEF); }

  std::optional<RecommendedPick> Pick(std::int32_t type, std::int32_t k) {
    // `at` throws for a k outside 1 to 255. The clock has to be set before the pick, which reseeds
    // from it.
    clock = ClockForK().at(k);
    return PickRecommendedSet(type, params, counts, random);
  }

  std::uint32_t clock = 0;
  RandomSource random;
  ParameterSet params;
  Counts counts{};
};

std::vector<int> RowsOfType(std::int32_t type) {
  std::vector<int> rows;
  for (int i = 0; i < kRecommendedRowCount; ++i) {
    // Table index 0 is row 1, the numbering that picks report in `row`.
    if (Extended(RecommendedSets[i].PictureType) == type) rows.push_back(i + 1);
  }
  return rows;
}

TEST(RecommendedSetsTest, TypesAreContiguousAscendingAndEachHasTwoRowsOrMore) {
  for (int i = 1; i < kRecommendedRowCount; ++i) {
    // Ascending order, with equal neighbours allowed, also means that rows of one type lie
    // together.
    EXPECT_LE(RecommendedSets[i - 1].PictureType, RecommendedSets[i].PictureType) << i;
  }
  for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
    EXPECT_GE(RowsOfType(type).size(), 2u) << type;
  }
}

TEST(RecommendedSetsTest, WalkPicksCandidateKMinusOneModuloM) {
  struct Case {
    std::int32_t type;
    std::vector<std::int32_t> ks;
    std::vector<int> rows;
  };
  // Candidates are the rows not yet used in the cycle. For the snowflake, rows 32 to 36, k = 7
  // gives 6 mod 5 = 1, row 33; then 6 mod 4 = 2 among 32, 34, 35, 36, row 35; then 6 mod 3 = 0,
  // row 32. Once the five are used, k = 7 gives 33 again.
  const Case cases[] = {
      // Mandelbrot: each pair of presses hands out both rows, in either order.
      {kMandelbrot, {1, 1, 1, 1}, {11, 12, 11, 12}},
      {kMandelbrot, {2, 2, 2, 2}, {12, 11, 12, 11}},
      {kMandelbrot, {2, 7, 1, 200}, {12, 11, 11, 12}},
      // Koch snowflake: used rows drop out of the count until the cycle is complete.
      {kKochSnowflake, {7, 7, 7, 255, 1, 7}, {33, 35, 32, 34, 36, 33}},
      {kHopalong, {6, 6, 6, 6, 6, 6, 6}, {6, 1, 3, 5, 4, 2, 6}},
  };
  for (const Case& c : cases) {
    Picker picker;
    std::vector<int> rows;
    for (std::int32_t k : c.ks) rows.push_back(picker.Pick(c.type, k).value().row);
    EXPECT_EQ(rows, c.rows) << "type " << c.type;
  }
}

TEST(RecommendedSetsTest, TwoCandidatesSplit128To127OverAllK) {
  int first = 0;
  int second = 0;
  for (std::int32_t k = 1; k <= 255; ++k) {
    // A new Picker for each k keeps both rows unused, so the draw is between two candidates. Odd k
    // give row 37, and 1 to 255 holds 128 odd numbers.
    Picker picker;
    const int row = picker.Pick(kDragonCurve, k).value().row;
    (row == 37 ? first : second)++;
    EXPECT_TRUE(row == 37 || row == 38) << row;
  }
  EXPECT_EQ(first, 128);
  EXPECT_EQ(second, 127);
}

TEST(RecommendedSetsTest, EveryRowOfATypeComesOnceBeforeAnyRepeatsAndPassesValidation) {
  for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
    const std::vector<int> rows = RowsOfType(type);
    Picker picker;
    std::uint32_t clock = 4321;
    // Replaces the clock that forces a k: each reading now moves on by 7919 milliseconds, so that
    // the picks get differing seeds.
    picker.random.set_clock([&clock] { return clock += 7919; });
    for (int cycle = 1; cycle <= 2; ++cycle) {
      // There are as many presses as rows, so a repeated row would leave another one missing from
      // this set. The set is sorted, as `rows` is, so the two can be compared directly.
      std::set<int> handed_out;
      for (std::size_t press = 0; press < rows.size(); ++press) {
        const RecommendedPick pick =
            PickRecommendedSet(type, picker.params, picker.counts, picker.random).value();
        handed_out.insert(pick.row);
        ParameterSet read_back;
        // The texts are rounded for display, so they are read back to show that rounding has not
        // pushed a value out of its range.
        const ReadOutcome outcome = ReadParameters(pick.texts, type, read_back);
        EXPECT_TRUE(outcome.accepted) << "row " << pick.row << ": " << outcome.warning;
      }
      EXPECT_EQ(std::vector<int>(handed_out.begin(), handed_out.end()), rows)
          << "type " << type << ", cycle " << cycle;
    }
    for (int i = 0; i < kRecommendedRowCount; ++i) {
      const bool of_type = std::find(rows.begin(), rows.end(), i + 1) != rows.end();
      // Two full cycles count each row of the type twice and leave the rows of other types at 0.
      EXPECT_EQ(picker.counts[i], of_type ? 2 : 0) << "row " << i + 1;
    }
  }
}

TEST(RecommendedSetsTest, AnotherTypeLeavesTheCountersOfTheFirstAlone) {
  Picker picker;
  EXPECT_EQ(picker.Pick(kMandelbrot, 2)->row, 12);
  // Six picks go through the five snowflake rows and begin a second cycle, with the Mandelbrot
  // cycle still half done.
  for (std::int32_t k : {1, 2, 3, 4, 5, 6}) picker.Pick(kKochSnowflake, k);
  EXPECT_EQ(picker.counts[10], 0);
  EXPECT_EQ(picker.counts[11], 1);
  EXPECT_EQ(picker.Pick(kMandelbrot, 2)->row, 11);  // the cycle goes on where it stopped
}

TEST(RecommendedSetsTest, PickFillsParametersBoxTextsAndScheme) {
  struct Case {
    std::int32_t type;
    std::int32_t k;
    int row;
    EditTexts texts;
    std::int32_t scheme;
  };
  // With fresh counters, k picks the k-th row of the type. Texts a to d have two decimals padded
  // to six characters, M has six decimals padded to ten, and N has no padding.
  const Case cases[] = {
      {kHopalong, 1, 1, {"  0.50", "  6.00", "  1.95", "  1.00", "  4.000000", "50000"}, 0},
      // b = 0.001 shows as 0.00.
      {kHopalong, 5, 5, {"  6.00", "  0.00", "  5.00", "  1.00", "  0.850000", "20000"}, 0},
      {kCircleSquare, 2, 8, {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000100", "2000"}, 5},
      {kMandelbrot, 2, 12, {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000001", "100"}, 0},
      {kGraphtals, 1, 13, {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000001", "80000"}, 5},
      // 145.00 fills the six characters exactly.
      {kHypocycloid, 4, 24, {"145.00", " 61.00", "  1.00", "  7.00", "  0.000001", "145"}, 1},
      {kKochSnowflake, 1, 32, {"  7.00", "  1.00", "  0.60", "  1.00", "  1.000000", "8"}, 6},
      {kDragonCurve, 2, 38, {"  3.00", "  1.00", "  0.50", "  1.00", "  1.000000", "200000"}, 6},
  };
  for (const Case& c : cases) {
    Picker picker;
    const RecommendedPick pick = picker.Pick(c.type, c.k).value();
    const RecommendedSet& row = RecommendedSets[c.row - 1];
    EXPECT_EQ(pick.row, c.row);
    EXPECT_EQ(pick.texts.a, c.texts.a) << "row " << c.row;
    EXPECT_EQ(pick.texts.b, c.texts.b) << "row " << c.row;
    EXPECT_EQ(pick.texts.c, c.texts.c) << "row " << c.row;
    EXPECT_EQ(pick.texts.d, c.texts.d) << "row " << c.row;
    EXPECT_EQ(pick.texts.m, c.texts.m) << "row " << c.row;
    EXPECT_EQ(pick.texts.n, c.texts.n) << "row " << c.row;
    EXPECT_EQ(pick.color_scheme, c.scheme);
    // The parameters hold the table's values, not the rounded texts of the boxes.
    EXPECT_EQ(picker.params.PictureType, c.type);
    EXPECT_EQ(picker.params.ColorScheme, c.scheme);
    EXPECT_EQ(Extended(picker.params.ParamA), row.ParamA);
    EXPECT_EQ(Extended(picker.params.ParamB), row.ParamB);
    EXPECT_EQ(Extended(picker.params.ParamC), row.ParamC);
    EXPECT_EQ(Extended(picker.params.ParamD), row.ParamD);
    EXPECT_EQ(Extended(picker.params.ParamM), row.ParamM);
    EXPECT_EQ(Extended(picker.params.ParamN), row.ParamN);
  }
  Picker picker;
  picker.Pick(kHopalong, 5);
  // The box shows 0.00 for this row, but the parameter keeps 0.001 as a 6-byte real.
  EXPECT_EQ(Extended(picker.params.ParamB), Real6(0.001_x));
}

TEST(RecommendedSetsTest, TypeWithoutRowsChangesNothingButTheType) {
  Picker picker;
  picker.params.ParamA = Real6(9.0_x);
  picker.params.ColorScheme = 3;
  for (std::int32_t type : {-1, 9}) {
    // A type without rows gives an empty result, so callers must test it before taking a value.
    // The type is stored all the same.
    EXPECT_FALSE(picker.Pick(type, 1).has_value());
    EXPECT_EQ(picker.params.PictureType, type);
    EXPECT_EQ(Extended(picker.params.ParamA), 9.0_x);
    EXPECT_EQ(picker.params.ColorScheme, 3);
    EXPECT_EQ(picker.counts, Counts{});
  }
}

}  // namespace
}  // namespace curvarium
