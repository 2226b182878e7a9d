// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>

namespace curvarium {

// The seed of a differential test's random operands: CURVARIUM_DIFFERENTIAL_SEED when given,
// so that a failing run can be replayed, and a fresh one otherwise. The same for the whole run.
inline std::uint64_t DifferentialSeed() {
  static const std::uint64_t seed = [] {
    if (const char* given = std::getenv("CURVARIUM_DIFFERENTIAL_SEED")) {
      return std::uint64_t{std::strtoull(given, nullptr, 10)};
    }
    return std::uint64_t{std::random_device{}()} << 32 | std::random_device{}();
  }();
  return seed;
}

}  // namespace curvarium
