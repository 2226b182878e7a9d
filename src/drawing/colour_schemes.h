// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/random_source.h"
#include "drawing/colours.h"

namespace curvarium {

// Colour schemes, numbered as the items of the colour list.
enum ColourSchemeIndex : std::int32_t {
  kSchemeGroups = 0,
  kSchemeInOrder = 1,
  kSchemeRandom = 2,
  kSchemeBlack = 3,
  kSchemeRed = 4,
  kSchemeGreen = 5,
  kSchemeBlue = 6,
};

// The colour of drawing unit k of n under the scheme. "Random" draws one number from the
// program-wide source per call. Callers pass k >= 0 and n >= 1.
inline Colour PickColor(std::int32_t scheme, RandomSource& random, std::int32_t k, std::int32_t n) {
  switch (scheme) {
    case kSchemeGroups:
      // k == n (a unit past the last group) gives the raw value 3, not Palette[3].
      return k < n ? Palette[static_cast<std::size_t>(3 * static_cast<std::int64_t>(k) / n) + 1]
                   : Colour{3};
    case kSchemeInOrder:
      return Palette[static_cast<std::size_t>(k % 3 + 1)];
    case kSchemeRandom:
      return Palette[static_cast<std::size_t>(random.Random(3) + 1)];
    case kSchemeBlack:
    case kSchemeRed:
    case kSchemeGreen:
    case kSchemeBlue:
      return Palette[static_cast<std::size_t>(scheme - 3)];
    default:
      return Palette[0];
  }
}

}  // namespace curvarium
