// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/recommended_sets.h"

#include <string>

#include "core/rounding.h"
#include "params/fixed_text.h"

namespace curvarium {

namespace {

// A table entry: a whole number or the exact text of a decimal.
struct Entry {
  // The implicit conversions let the table mix both kinds of entry. A literal 0 selects this
  // constructor, since an exact match to int beats the conversion to a null pointer.
  Entry(std::int32_t whole) : value(whole) {}  // NOLINT(google-explicit-constructor)
  // The decimal is passed as text so that it is not first rounded to a double.
  Entry(const char* decimal) : value(ExtendedLiteral(decimal)) {}  // NOLINT
  Extended value;
};

// The values are placed by position, so this order must stay that of the members of
// RecommendedSet.
RecommendedSet Row(Entry type, Entry a, Entry b, Entry c, Entry d, Entry m, Entry n, Entry scheme) {
  return {Real6(type.value), Real6(a.value), Real6(b.value), Real6(c.value),
          Real6(d.value),    Real6(m.value), Real6(n.value), Real6(scheme.value)};
}

}  // namespace

// Every decimal below is stored as the 6-byte real nearest to it.
const std::array<RecommendedSet, kRecommendedRowCount> RecommendedSets = {
    // Hopalong
    Row(0, "0.5", 6, "1.95", 1, 4, 50000, 0),
    Row(0, "0.01", 1, 0, 1, 300, 20000, 0),
    Row(0, 1, 2, 0, 1, 90, 15000, 0),
    Row(0, "5.5", "0.9", "1.95", "6.2", 8, 50000, 0),
    Row(0, 6, "0.001", 5, 1, "0.85", 20000, 0),
    Row(0, "7.5", "1.37", "2.8", 1, 5, 50000, 0),
    // CircleSquare
    Row(1, 1, 1, 1, 1, 10, 2000, 0),
    Row(1, 1, 1, 1, 1, "0.0001", 2000, 5),
    Row(1, 1, 1, 1, 1, 1, 2000, 0),
    Row(1, 1, 1, 1, 1, "0.000001", 2000, 0),
    // Mandelbrot
    Row(2, 1, 1, 1, 1, "0.000001", 20, 0),
    Row(2, 1, 1, 1, 1, "0.000001", 100, 0),
    // Graphtals
    Row(3, 1, 1, 1, 1, "0.000001", 80000, 5),
    Row(3, 2, 1, 1, 1, "0.000001", 80000, 5),
    // Epicycloid
    Row(4, 43, 37, 1, 50, "0.000001", 43, 0),
    Row(4, 43, 42, "0.7", 50, "0.000001", 43, 0),
    Row(4, 112, 113, 1, 10, "0.000001", 113, 0),
    Row(4, 112, 113, "1.8", 10, "0.000001", 113, 0),
    Row(4, 42, 13, 2, 7, "0.000001", 113, 1),
    Row(4, 13, 5, "9.3", 17, "0.000001", 13, 1),
    // Hypocycloid
    Row(5, 47, 23, "0.7", 6, "0.000001", 147, 1),
    Row(5, 47, 23, 1, 6, "0.000001", 147, 1),
    Row(5, 47, 23, "1.2", 7, "0.000001", 147, 1),
    Row(5, 145, 61, 1, 7, "0.000001", 145, 1),
    Row(5, 131, 9, 2, 21, "0.000001", 91, 1),
    // Corners
    Row(6, 13, 12, 2, 21, "0.000001", 13, 1),
    Row(6, 53, 19, 2, 21, "0.000001", 23, 1),
    Row(6, 12, 19, 2, 21, "0.000001", 23, 1),
    Row(6, 11, 19, 2, 21, "0.000001", 33, 0),
    Row(6, 7, 19, 2, 21, "0.000001", 33, 0),
    Row(6, 17, 19, 2, 21, "0.000001", 33, 0),
    // Koch snowflake
    Row(7, 7, 1, "0.6", 1, 1, 8, 6),
    Row(7, 3, 1, "0.6", 1, 1, 8, 6),
    Row(7, 5, 1, "0.6", 1, 1, 8, 6),
    Row(7, 7, 1, "0.6", 1, 1, 5, 6),
    Row(7, 3, 1, "0.5", 1, 1, 5, 6),
    // Dragon curve
    Row(8, 3, 1, "0.5", 1, 1, 20000, 5),
    Row(8, 3, 1, "0.5", 1, 1, 200000, 6),
};

// Picks among the least used rows of the type, applies the row and raises its counter. The usage
// counts must cover every row of the table. Even when the type has no row and nothing is returned,
// the generator has been reseeded, one number drawn and PictureType set.
std::optional<RecommendedPick> PickRecommendedSet(std::int32_t selected_type, ParameterSet& params,
                                                  UsageCountsView usage_counts,
                                                  RandomSource& random) {
  random.Reseed();
  const std::int32_t k = random.Random(255) + 1;
  params.PictureType = selected_type;

  auto of_type = [selected_type](const RecommendedSet& row) {
    return Extended(row.PictureType) == selected_type;
  };
  // This is the largest 16-bit value, so a row whose counter stands at 65535 still equals the
  // minimum and counts as a candidate.
  std::uint16_t minimum = 65535;
  int candidates = 0;
  for (int i = 0; i < kRecommendedRowCount; ++i) {
    if (!of_type(RecommendedSets[i])) continue;
    // A lower counter restarts the count. For counters 3, 2, 2, 5 the minimum goes from 3 to 2,
    // and two candidates remain.
    if (usage_counts[i] < minimum) {
      minimum = usage_counts[i];
      candidates = 0;
    }
    if (usage_counts[i] == minimum) ++candidates;
  }
  // This return must come before the remainder below, which would otherwise divide by zero.
  if (candidates == 0) return std::nullopt;

  // Walking the type's rows round and round and stopping at the k-th row with the least counter
  // lands on candidate (k - 1) mod m in table order.
  int wanted = (k - 1) % candidates;
  int index = 0;
  for (; index < kRecommendedRowCount; ++index) {
    // wanted drops only at candidate rows, because && skips the decrement for the others. With two
    // candidates and k = 4, wanted starts at 1, the first candidate lowers it to 0 and the second
    // ends the loop.
    if (of_type(RecommendedSets[index]) && usage_counts[index] == minimum && wanted-- == 0) break;
  }
  const RecommendedPick pick = ApplyRecommendedRow(index + 1, params);
  // The counter is 16 bits wide, so 65535 becomes 0 and the row is then among the least used.
  usage_counts[index] = static_cast<std::uint16_t>(usage_counts[index] + 1);
  return pick;
}

// The row number counts from 1. A number outside the table makes at() throw std::out_of_range
// before params is touched. PictureType is left as it is, so a caller has to set it separately.
RecommendedPick ApplyRecommendedRow(int row_number, ParameterSet& params) {
  const RecommendedSet& row = RecommendedSets.at(static_cast<std::size_t>(row_number - 1));
  RecommendedPick pick;
  pick.row = row_number;
  params.ParamA = row.ParamA;
  // The text is made from the value just stored in params, so each assignment must come before its
  // text.
  pick.texts.a = FixedText(params.ParamA, 6, 2);
  params.ParamB = row.ParamB;
  pick.texts.b = FixedText(params.ParamB, 6, 2);
  params.ParamC = row.ParamC;
  pick.texts.c = FixedText(params.ParamC, 6, 2);
  params.ParamD = row.ParamD;
  pick.texts.d = FixedText(params.ParamD, 6, 2);
  params.ParamM = row.ParamM;
  pick.texts.m = FixedText(params.ParamM, 10, 6);
  params.ParamN = Trunc(row.ParamN);
  pick.texts.n = std::to_string(params.ParamN);
  params.ColorScheme = Trunc(row.ColorScheme);
  pick.color_scheme = params.ColorScheme;
  return pick;
}

}  // namespace curvarium
