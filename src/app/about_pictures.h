// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace curvarium {

// The About window's two small decorations, 45 x 55 pixels on white, drawn by the program's own
// surface and pen: an epicycloid rosette and a Koch snowflake.
inline constexpr int kBadgeWidth = 45;
inline constexpr int kBadgeHeight = 55;

QImage RosetteBadge();
QImage SnowflakeBadge();

}  // namespace curvarium
