// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/graphtals.h"

#include <cstdint>

#include "core/rounding.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/graphtals_filtered.h"

namespace curvarium {

namespace {

using graphtal_maps::FernMaps;
using graphtal_maps::TreeMaps;

constexpr std::array<std::uint16_t, 4> TreeWeights = {300, 300, 70, 70};

// Plane units to area pixels: the 80-bit quotients 1/1.2 and 1/1.3.
const Extended kFernScale = Extended(1) / 1.2_x;
const Extended kTreeScale = Extended(1) / 1.3_x;
const PlotScale kFernPlotScale(kFernScale);
const PlotScale kTreePlotScale(kTreeScale);

// The fern stands on the middle of the bottom edge, the tree's trunk near its left end.
constexpr std::int32_t kFernAreaX = 200;
constexpr std::int32_t kTreeAreaX = 55;
constexpr std::int32_t kBottom = 400;

// Upper ends of the fern's draw bands over 0 .. 505; a draw of 0 moves nothing, and the last
// band ends at 506 although no draw reaches it, so F4 gets 99 draws.
constexpr std::array<std::uint16_t, 4> kFernBandEnds = {6, 356, 406, 506};
constexpr std::int32_t kFernDraws = 506;

// The point at area pixel (px, py); its unrounded form, scaled to the area, only for a target
// that maps it.
AreaPoint PlottedPoint(bool unrounded, std::int64_t px, std::int64_t py, SinglePoint point,
                       Extended scale, std::int32_t area_x) {
  if (!unrounded) return {px, py, Extended(), Extended()};
  return {px, py, point.x * scale + area_x, kBottom - point.y * scale};
}

void DrawGraphtalFern(ProgramState& state) {
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();
  SinglePoint point{Single(), Single()};
  state.random.Reseed();
  for (std::int32_t i = 1; i <= n; ++i) {
    // The point is plotted before it moves.
    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kBottom - std::int64_t{kFernPlotScale.RoundTimes(point.y)};
    const std::int64_t px = std::int64_t{kFernPlotScale.RoundTimes(point.x)} + kFernAreaX;
    target.PlotPoint(PlottedPoint(unrounded, px, py, point, kFernScale, kFernAreaX), colour);

    const std::uint16_t r = static_cast<std::uint16_t>(state.random.Random(kFernDraws));
    std::uint16_t lower = 0;
    for (std::size_t map = 0; map < FernMaps.size(); ++map) {
      if (lower < r && r <= kFernBandEnds[map]) {
        point = MapPoint(FernMaps[map], point);
        break;
      }
      lower = kFernBandEnds[map];
    }
  }
}

}  // namespace

SinglePoint ApplyAffineMap(const AffineMap& map, SinglePoint point) {
  const SinglePoint old = point;
  point.x = Single((old.x * map[0] + old.y * map[1]) + map[2]);
  point.y = Single((old.x * map[3] + old.y * map[4]) + map[5]);
  return point;
}

void DrawGraphtalTree(ProgramState& state) {
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const bool unrounded = target.MapsUnroundedPoints();
  SinglePoint point{Single(), Single()};
  state.random.Reseed();
  for (std::int32_t i = 1; i <= n; ++i) {
    // The point moves before it is plotted. Each band is tested on the same draw; they do not
    // overlap, and a draw of 0 falls in none.
    std::uint16_t total = 0;
    for (const std::uint16_t weight : TreeWeights)
      total = static_cast<std::uint16_t>(total + weight);
    const std::uint16_t r = static_cast<std::uint16_t>(state.random.Random(total));
    std::uint16_t lower = 0;
    for (std::size_t map = 0; map < TreeMaps.size(); ++map) {
      const std::uint16_t upper = static_cast<std::uint16_t>(lower + TreeWeights[map]);
      if (lower < r && r <= upper) point = MapPoint(TreeMaps[map], point);
      lower = upper;
    }

    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kBottom - std::int64_t{kTreePlotScale.RoundTimes(point.y)};
    const std::int64_t px = std::int64_t{kTreePlotScale.RoundTimes(point.x)} + kTreeAreaX;
    target.PlotPoint(PlottedPoint(unrounded, px, py, point, kTreeScale, kTreeAreaX), colour);
  }
}

// Parameter a chooses the system: 1 the fern, anything else the tree.
void DrawGraphtals(ProgramState& state) {
  if (Round(state.params.ParamA) == 1) {
    DrawGraphtalFern(state);
  } else {
    DrawGraphtalTree(state);
  }
  FinishGeneration(state);
}

}  // namespace curvarium
