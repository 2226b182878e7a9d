// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"

namespace curvarium {

// -1, 0 or 1 by the sign of v.
std::int32_t SignOf(Real6 v);

}  // namespace curvarium
