// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "core/random_source.h"

namespace curvarium {

// The first clock value (seed) for which `draws`, run on a source reseeded with it, returns
// true: lets a test pick the random draws a generator will make.
inline std::uint32_t FirstSeedWhere(const std::function<bool(RandomSource&)>& draws) {
  for (std::uint32_t seed = 0;; ++seed) {
    RandomSource source([seed] { return seed; });
    source.Reseed();
    if (draws(source)) return seed;
  }
}

}  // namespace curvarium
