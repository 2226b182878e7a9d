// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace curvarium {

// `input` in single quotes for a message: its first kMaxQuotedInput characters (input_limits.h)
// and "..." when there are more, so that a message stays one short line however long the input
// it refuses. A character of several UTF-8 bytes is not cut.
std::string QuotedInput(std::string_view input);

}  // namespace curvarium
