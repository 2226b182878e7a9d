// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/random_source.h"
#include "core/real6.h"
#include "params/parameter_set.h"
#include "params/read_parameters.h"

namespace curvarium {

// One built-in parameter set, in the field order of a line of the examples log. Type, N and
// colour scheme are whole numbers held as reals, like the rest of the row.
struct RecommendedSet {
  Real6 PictureType;
  Real6 ParamA;
  Real6 ParamB;
  Real6 ParamC;
  Real6 ParamD;
  Real6 ParamM;
  Real6 ParamN;
  Real6 ColorScheme;
};

inline constexpr int kRecommendedRowCount = 38;

// The built-in table, rows numbered 1 to 38 (index 0 to 37). The rows of one type are
// contiguous and the types ascend; every type has at least two rows.
extern const std::array<RecommendedSet, kRecommendedRowCount> RecommendedSets;

// How often each row was handed out in this run, one counter per row of RecommendedSets.
using UsageCountsView = std::span<std::uint16_t, kRecommendedRowCount>;

struct RecommendedPick {
  int row = 0;                    // 1 to 38, as the table numbers its rows
  EditTexts texts;                // what the six edit boxes show
  std::int32_t color_scheme = 0;  // the item to select in the colour list
};

// Copies row `row_number` (1 to 38) of RecommendedSets into params (ParamA .. ParamN and
// ColorScheme) as "Get Random Recommended Parameters" does, and returns it with the texts the
// boxes then show and the scheme to select. PictureType, the usage counters and the random
// source are left alone.
RecommendedPick ApplyRecommendedRow(int row_number, ParameterSet& params);

// "Get Random Recommended Parameters": reseeds the random source from the clock, draws
// k = Random(255) + 1 and sets PictureType to selected_type; then takes, among the rows of that
// type whose usage counter is the least, number (k - 1) mod m in table order, copies it into
// params (ParamA .. ParamN, ColorScheme) and raises its counter by one. Returns the row with
// the texts the boxes show and the scheme to select, or nothing when the type has no row (then
// nothing else changes).
std::optional<RecommendedPick> PickRecommendedSet(std::int32_t selected_type, ParameterSet& params,
                                                  UsageCountsView usage_counts,
                                                  RandomSource& random);

}  // namespace curvarium
