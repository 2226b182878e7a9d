// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "document/pile_drawing.h"

namespace curvarium {

// The choices of the window after "Get Random Recommended Parameters" handed out row
// `row_number` (1 to 38): its type and scheme selected, the texts the boxes then show.
PictureRequest RequestForRow(int row_number);

// "Generate!" with the request's choices, after its recommended row when there is one.
DrawStep RequestStep(const PictureRequest& request);

}  // namespace curvarium
