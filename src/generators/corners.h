// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "generators/program_state.h"

namespace curvarium {

// One corner of the string art: n + 1 segments between the sides p-q and q-r, each coloured
// as unit k of n + 1.
void DrawCorner(ProgramState& state, const AreaPoint& p, const AreaPoint& q, const AreaPoint& r,
                std::int32_t n);

}  // namespace curvarium
