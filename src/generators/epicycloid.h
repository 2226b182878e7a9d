// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/real6.h"
#include "generators/program_state.h"
#include "params/parameter_set.h"

namespace curvarium {

// A point of the roulette curve, scaled to whole pixels about the centre of the area.
struct CurvePoint {
  Real6 x;
  Real6 y;
  // The same before it is cut to whole pixels, which a view maps to its finer raster.
  Extended exact_x;
  Extended exact_y;
};

// The circles of a roulette: the fixed one's radius a, the rolling one's b (negative when it
// rolls inside the fixed one) and the pen's distance from the rolling centre, c times b.
struct RouletteCircles {
  Real6 a;
  Real6 b;
  Real6 c;
};

// The epicycloid rolls its circle outside the fixed one, the hypocycloid inside.
enum class RollingSide { kOutside, kInside };

// The circles of the ParamA, ParamB and ParamC of the set, rolling on `side`.
RouletteCircles CirclesOf(const ParameterSet& params, RollingSide side);

// The pen's point at rolling angle t, scaled by the curve's largest reach so that the curve fits
// 195 pixels about the centre.
CurvePoint RoulettePoint(const RouletteCircles& circles, Real6 t);

// The roulette of the set's parameters (ParamD steps per turn, ParamN turns), rolling on
// `side`.
void DrawRoulette(ProgramState& state, RollingSide side);

}  // namespace curvarium
