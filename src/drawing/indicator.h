// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/client_surface.h"

namespace curvarium {

// Centres of the two busy/idle rosettes, beside "Generate!" and "Clear".
inline constexpr int kIndicatorLeftX = 438;
inline constexpr int kIndicatorRightX = 610;
inline constexpr int kIndicatorY = 390;

// Draws the thirteen-petalled rosette at both places, pixel by pixel; the pen is not used.
void DrawIndicator(ClientSurface& surface, Colour colour);

}  // namespace curvarium
