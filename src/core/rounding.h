// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "core/errors.h"
#include "core/extended.h"

namespace curvarium {

// Nearest 32-bit integer, halves to the even neighbour (the x87 default rounding mode).
// Out of range, infinity or NaN raise "Invalid floating point operation".
inline std::int32_t Round(Extended value) {
  const std::optional<std::int32_t> rounded = NearestInt32(value);
  if (!rounded) ThrowInvalidOperation();
  return *rounded;
}

// Toward zero into a 32-bit integer; out of range raises "Invalid floating point operation".
inline std::int32_t Trunc(Extended value) {
  const std::optional<std::int32_t> cut = TruncatedInt32(value);
  if (!cut) ThrowInvalidOperation();
  return *cut;
}

}  // namespace curvarium
