// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "generators/program_state.h"

namespace curvarium {

// One corner of the string art: n + 1 segments between the sides (x1, y1)-(x2, y2) and
// (x2, y2)-(x3, y3), in area coordinates, each coloured as unit k of n + 1.
void DrawCorner(ProgramState& state, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2, std::int32_t x3, std::int32_t y3, std::int32_t n);

}  // namespace curvarium
