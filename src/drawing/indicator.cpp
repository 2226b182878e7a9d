// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/indicator.h"

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"

namespace curvarium {

namespace {

// Plots one polar curve, r = 1.27 + 0.72 cos(13 t) scaled by 7, as separate pixels stamped at two
// centres.
constexpr Extended kStep = 0.1_x;
constexpr Extended kMeanRadius = 1.27_x;  // stored as Real6 before use
constexpr Extended kWave = 0.72_x;        // stored as Real6 before use
constexpr Extended kPetals = 13;
constexpr Extended kScale = 7;

}  // namespace

void DrawIndicator(ClientSurface& surface, Colour colour) {
  const Real6 mean_radius(kMeanRadius);
  const Real6 wave(kWave);
  // t runs from 0.1 to 40.0, a little over six turns, so later turns fall between earlier points.
  // The radius stays within 1.99 * 7 = 13.93 pixels.
  for (int i = 1; i <= 400; ++i) {
    const Real6 t(Extended(i) * kStep);
    const Real6 r(mean_radius + wave * Cosine(kPetals * t));
    const Real6 theta(t);
    const int x = Round(r * kScale * Cosine(theta));
    const int y = Round(r * kScale * Sine(theta));
    surface.SetPixel(kIndicatorLeftX + x, kIndicatorY + y, colour);
    surface.SetPixel(kIndicatorRightX + x, kIndicatorY + y, colour);
  }
}

}  // namespace curvarium
