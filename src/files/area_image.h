// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/client_surface.h"
#include "files/image.h"

namespace curvarium {

// The 401 x 401 drawing area as `surface` shows it.
RgbImage AreaImage(const ClientSurface& surface);

}  // namespace curvarium
