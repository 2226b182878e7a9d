// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/indicator.h"

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"

namespace curvarium {

namespace {

constexpr long double kStep = 0.1L;
constexpr long double kMeanRadius = 1.27L;  // stored as Real6 before use
constexpr long double kWave = 0.72L;        // stored as Real6 before use
constexpr long double kPetals = 13.0L;
constexpr long double kScale = 7.0L;

}  // namespace

void DrawIndicator(ClientSurface& surface, Colour colour) {
  const Real6 mean_radius(kMeanRadius);
  const Real6 wave(kWave);
  for (int i = 1; i <= 400; ++i) {
    const Real6 t(i * kStep);
    const Real6 r(mean_radius + wave * Cosine(kPetals * t));
    const Real6 theta(t);
    const int x = Round(r * kScale * Cosine(theta));
    const int y = Round(r * kScale * Sine(theta));
    surface.SetPixel(kIndicatorLeftX + x, kIndicatorY + y, colour);
    surface.SetPixel(kIndicatorRightX + x, kIndicatorY + y, colour);
  }
}

}  // namespace curvarium
