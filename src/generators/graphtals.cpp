// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/graphtals.h"

#include <cstdint>

#include "core/rounding.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

constexpr AffineMap Map(float m1, float m2, float m3, float m4, float m5, float m6) {
  return {Single::Nearest(m1), Single::Nearest(m2), Single::Nearest(m3),
          Single::Nearest(m4), Single::Nearest(m5), Single::Nearest(m6)};
}

constexpr std::array<AffineMap, 4> FernMaps = {
    Map(0.0f, 0.0f, 0.0f, 0.0f, 0.17f, 0.0f),
    Map(0.84962f, 0.0255f, 0.0f, -0.0255f, 0.84962f, 70.0f),
    Map(-0.1554f, 0.235f, 0.0f, 0.19583f, 0.18648f, 60.0f),
    Map(0.1554f, -0.235f, 0.0f, 0.19583f, 0.18648f, 50.0f),
};

constexpr std::array<AffineMap, 4> TreeMaps = {
    Map(0.195f, -0.488f, 144.4f, 0.444f, 0.443f, 107.2f),
    Map(0.462f, 0.414f, 107.6f, -0.252f, 0.431f, 233.4f),
    Map(-0.058f, -0.07f, 225.0f, 0.453f, -0.111f, 37.0f),
    Map(-0.045f, 0.091f, 172.6f, -0.469f, -0.002f, 174.2f),
};

constexpr std::array<std::uint16_t, 4> TreeWeights = {300, 300, 70, 70};

// Plane units to area pixels: the 80-bit quotients 1/1.2 and 1/1.3.
const Extended kFernScale = Extended(1) / 1.2_x;
const Extended kTreeScale = Extended(1) / 1.3_x;

// The fern stands on the middle of the bottom edge, the tree's trunk near its left end.
constexpr std::int32_t kFernAreaX = 200;
constexpr std::int32_t kTreeAreaX = 55;
constexpr std::int32_t kBottom = 400;

// Upper ends of the fern's draw bands over 0 .. 505; a draw of 0 moves nothing, and the last
// band ends at 506 although no draw reaches it, so F4 gets 99 draws.
constexpr std::array<std::uint16_t, 4> kFernBandEnds = {6, 356, 406, 506};
constexpr std::int32_t kFernDraws = 506;

void DrawGraphtalFern(ProgramState& state) {
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  SinglePoint point{Single(), Single()};
  state.random.Reseed();
  for (std::int32_t i = 1; i <= n; ++i) {
    // The point is plotted before it moves.
    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kBottom - std::int64_t{Round(point.y * kFernScale)};
    const std::int64_t px = std::int64_t{Round(point.x * kFernScale)} + kFernAreaX;
    target.PlotPoint({px, py, point.x * kFernScale + kFernAreaX, kBottom - point.y * kFernScale},
                     colour);

    const std::uint16_t r = static_cast<std::uint16_t>(state.random.Random(kFernDraws));
    std::uint16_t lower = 0;
    for (std::size_t map = 0; map < FernMaps.size(); ++map) {
      if (lower < r && r <= kFernBandEnds[map]) {
        point = ApplyAffineMap(FernMaps[map], point);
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
      if (lower < r && r <= upper) point = ApplyAffineMap(TreeMaps[map], point);
      lower = upper;
    }

    const Colour colour = state.PickColor(i, n);
    const std::int64_t py = kBottom - std::int64_t{Round(point.y * kTreeScale)};
    const std::int64_t px = std::int64_t{Round(point.x * kTreeScale)} + kTreeAreaX;
    target.PlotPoint({px, py, point.x * kTreeScale + kTreeAreaX, kBottom - point.y * kTreeScale},
                     colour);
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
