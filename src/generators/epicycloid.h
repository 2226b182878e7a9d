// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"
#include "generators/program_state.h"
#include "params/parameter_set.h"

namespace curvarium {

namespace roulette {

// One step of the rolling angle is kAngleStep / d; the constant is a little less than 2 pi.
inline constexpr Extended kAngleStep = 6.2831852_x;
// The curve is scaled so that its farthest reach is 195 pixels from the centre.
inline constexpr Extended kScaleRadius = 195;
// The centre of both circles in area units.
inline constexpr std::int32_t kCentre = 200;

}  // namespace roulette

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
// `side`: DrawExactRoulette in the hardware build, DrawFilteredRoulette (roulette_filtered.h)
// in the software build.
void DrawRoulette(ProgramState& state, RollingSide side);
// Every point by RoulettePoint, each step's expressions in 80 bits.
void DrawExactRoulette(ProgramState& state, RollingSide side);

}  // namespace curvarium
