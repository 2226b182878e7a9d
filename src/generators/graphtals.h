// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "core/single.h"
#include "generators/program_state.h"

namespace curvarium {

// A point of the plane in single precision; plane y grows upwards.
struct SinglePoint {
  Single x;
  Single y;
};

// x' = (x * m1 + y * m2) + m3, y' = (x * m4 + y * m5) + m6, both from the old point.
using AffineMap = std::array<Single, 6>;

SinglePoint ApplyAffineMap(const AffineMap& map, SinglePoint point);

// The maps of the two systems, each coefficient the single nearest to its decimal.
namespace graphtal_maps {

constexpr AffineMap Map(float m1, float m2, float m3, float m4, float m5, float m6) {
  return {Single::Nearest(m1), Single::Nearest(m2), Single::Nearest(m3),
          Single::Nearest(m4), Single::Nearest(m5), Single::Nearest(m6)};
}

inline constexpr std::array<AffineMap, 4> FernMaps = {
    Map(0.0f, 0.0f, 0.0f, 0.0f, 0.17f, 0.0f),
    Map(0.84962f, 0.0255f, 0.0f, -0.0255f, 0.84962f, 70.0f),
    Map(-0.1554f, 0.235f, 0.0f, 0.19583f, 0.18648f, 60.0f),
    Map(0.1554f, -0.235f, 0.0f, 0.19583f, 0.18648f, 50.0f),
};

inline constexpr std::array<AffineMap, 4> TreeMaps = {
    Map(0.195f, -0.488f, 144.4f, 0.444f, 0.443f, 107.2f),
    Map(0.462f, 0.414f, 107.6f, -0.252f, 0.431f, 233.4f),
    Map(-0.058f, -0.07f, 225.0f, 0.453f, -0.111f, 37.0f),
    Map(-0.045f, 0.091f, 172.6f, -0.469f, -0.002f, 174.2f),
};

}  // namespace graphtal_maps

// The tree system (a = 2); DrawGraphtals runs the fern itself.
void DrawGraphtalTree(ProgramState& state);

}  // namespace curvarium
