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

// The tree system (a = 2); DrawGraphtals runs the fern itself.
void DrawGraphtalTree(ProgramState& state);

}  // namespace curvarium
