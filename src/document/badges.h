// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/image.h"

namespace curvarium {

// Two small decorations, 45 x 55 pixels on white, drawn by the program's own surface and pen,
// for the window's icon and its About window: an epicycloid rosette and a Koch snowflake.
inline constexpr int kBadgeWidth = 45;
inline constexpr int kBadgeHeight = 55;

RgbImage DrawRosetteBadge();
RgbImage DrawSnowflakeBadge();

}  // namespace curvarium
