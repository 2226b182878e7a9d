// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "params/box_texts.h"
#include "params/parameter_set.h"
#include "params/picture_types.h"

namespace curvarium {

struct ReadOutcome {
  bool accepted = false;
  // Empty when accepted; otherwise every failing field's block and the closing text, lines
  // separated by a lone carriage return (code 13).
  std::string warning;
};

// Whether the picture type accepts nothing but whole numbers in the field: N always, and the
// real fields that must hold integers, such as the two corner counts of Corners.
bool TakesWholeNumbers(std::int32_t picture_type, ParameterField field);

// Reads the fields that the selected picture type uses, in order, storing each converted value
// into params before testing it. PictureType becomes selected_type. A number too large for the
// 6-byte real raises RunError "Floating point overflow" in the middle of the reading.
ReadOutcome ReadParameters(const EditTexts& texts, std::int32_t selected_type,
                           ParameterSet& params);

}  // namespace curvarium
