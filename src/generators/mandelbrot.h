// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"
#include "generators/program_state.h"

namespace curvarium {

// Grid step between neighbouring points of the plane, the 80-bit value nearest to 1/160.
inline constexpr Extended kMandelbrotStep = 0.00625_x;

// The smallest 80-bit value whose Real6 store exceeds 2: a store rounds half up on the
// magnitude to 40 significant bits, and 2 + 2^-39 lies half a Real6 step above 2. So the
// stored squared modulus is above 2 exactly when the 80-bit sum reaches this value.
inline constexpr Extended kEscapeSum = 0x1.0000000001p1_x;

// How the orbit of z -> z^2 + p from z = 0 ended within at most n steps.
struct MandelbrotOrbit {
  std::int32_t j;  // steps completed before the one that ended the repetition
  bool escaped;    // white: left the disc |z|^2 <= 2 before landing on a fixed point
};

MandelbrotOrbit IterateMandelbrot(Real6 p_re, Real6 p_im, std::int32_t n);

// DrawMandelbrot computing the orbits on `workers` threads (0: one per core); the plotting and
// the colours stay on the calling thread, in row order.
void DrawMandelbrot(ProgramState& state, unsigned workers);

}  // namespace curvarium
