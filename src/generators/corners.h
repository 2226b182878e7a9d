// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"
#include "generators/program_state.h"

namespace curvarium {

// One corner of the string art: n + 1 segments between the sides p-q and q-r, each coloured
// as unit k of n + 1.
void DrawCorner(ProgramState& state, const AreaPoint& p, const AreaPoint& q, const AreaPoint& r,
                std::int32_t n);

// Round(f * delta), the whole pixels a point slides along a side, from a double product: the
// software build's way, false where delta or the product is too large for it.
bool RoundSlideInDouble(Real6 f, std::int64_t delta, std::int32_t& rounded);

}  // namespace curvarium
