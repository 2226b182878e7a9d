// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/real6.h"
#include "generators/program_state.h"

namespace curvarium {

// Draws the Koch curve that replaces the segment (X1, Y1) to (X2, Y2), in pixels about the
// centre of the area: the two outer pieces of the segment, and on its middle piece (ParamC of
// its length, left out) a tent pointing away from (Rx, Ry). The tent sides are replaced in
// the same way while depth is above 0 and drawn as lines at depth 0.
void KochSegment(ProgramState& state, Real6 X1, Real6 Y1, Real6 X2, Real6 Y2, Real6 depth, Real6 Rx,
                 Real6 Ry);

}  // namespace curvarium
