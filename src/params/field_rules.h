// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/rounding.h"
#include "params/box_texts.h"

namespace curvarium {

// What one picture type reads from one box: whether the field is cleared before its text is
// converted (so that an overflow leaves 0 there, not an older value), which stored values pass,
// the line that explains the rule, and whether only whole numbers can pass.
struct FieldRule {
  ParameterField field;
  bool zeroed;
  bool (*accepts)(Extended stored);
  const char* rule_text;
  bool whole = false;
};

// Stored values are compared as they are held, widened exactly to 80 bits; N widens exactly too.
inline bool AnyValue(Extended) {
  return true;
}
inline bool Positive(Extended stored) {
  return stored > 0;
}
inline bool OneOrTwo(Extended stored) {
  return Abs(1.5_x - stored) == 0.5_x;
}

// Whole-number bounds, widened exactly for the 80-bit comparison.
template <std::int32_t kLow, std::int32_t kHigh>
bool InRange(Extended stored) {
  return kLow <= stored && stored <= kHigh;
}

// The range comes first, so the truncation always fits a 32-bit integer.
template <std::int32_t kLow, std::int32_t kHigh>
bool WholeInRange(Extended stored) {
  return InRange<kLow, kHigh>(stored) && stored == Extended(Trunc(stored));
}

}  // namespace curvarium
