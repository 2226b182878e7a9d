// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/extended.h"

namespace curvarium {

// A 32-bit single-precision storage value. Like Real6 it has no arithmetic of its own and
// widens exactly to Extended, so expressions on it run in 80-bit precision; a store rounds
// to nearest even.
class Single {
 public:
  constexpr Single() = default;
  explicit Single(Extended value) : held_(value.ToFloat()) {}
  // Table entries written as decimals are the single value nearest to the decimal.
  static constexpr Single Nearest(float value) { return Single(value, 0); }

  operator Extended() const { return Extended::FromFloat(held_); }

  // The stored value, exactly.
  constexpr float AsFloat() const { return held_; }

 private:
  constexpr Single(float value, int) : held_(value) {}
  float held_ = 0.0f;
};

}  // namespace curvarium
