// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "core/real6.h"
#include "drawing/colours.h"
#include "generators/program_state.h"

namespace curvarium {

// The colour of area pixel (x, y) for scale m under the colour scheme, or nothing for a scheme
// outside 0 to 6, which leaves the pixel untouched.
std::optional<Colour> CircleSquareColour(std::int32_t x, std::int32_t y, Real6 m,
                                         std::int32_t scheme);
// The same at plane point (u, v) in area units, for a view's pixels.
std::optional<Colour> CircleSquareColourAt(Extended u, Extended v, Real6 m, std::int32_t scheme);

// DrawCircleSquare computing the colours on `workers` threads (0: one per core); the pixels are
// plotted on the calling thread, row by row.
void DrawCircleSquare(ProgramState& state, unsigned workers);

}  // namespace curvarium
