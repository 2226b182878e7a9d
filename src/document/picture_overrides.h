// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/pile_drawing.h"

namespace curvarium {

// Choices given after a picture that is drawn again; each replaces what the picture says for
// its last generation.
struct PictureOverrides {
  std::optional<std::int32_t> picture_type;
  std::optional<std::int32_t> color_scheme;
  std::optional<std::string> a, b, c, d, m, n;
  int row = 0;  // a recommended row: its values go into the parameter set first
};

// Applies `overrides` to the last of `steps`, the generations of a picture drawn again. A new
// picture type there takes its reseeds from the program's clock, since the recorded ones
// belong to another drawing. `start_seed`, when given, is the seed that generation starts
// from.
void OverrideLastStep(std::vector<DrawStep>& steps, const PictureOverrides& overrides,
                      std::optional<std::uint32_t> start_seed);

}  // namespace curvarium
