// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include "document/badges.h"

namespace curvarium {

// The badges of document/badges.h as images for the window's icon and the About window.
QImage RosetteBadge();
QImage SnowflakeBadge();

}  // namespace curvarium
