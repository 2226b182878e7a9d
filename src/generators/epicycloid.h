// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/real6.h"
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

// The pen's point at rolling angle t for the ParamA, ParamB and ParamC of the set, scaled by
// the curve's largest reach so that the curve fits 195 pixels about the centre. A negative
// ParamB gives the hypocycloid's point.
CurvePoint EpicycloidPoint(const ParameterSet& params, Real6 t);

}  // namespace curvarium
