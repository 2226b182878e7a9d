// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace curvarium {

// The caption of "Generate!" while idle and while a generation runs.
inline constexpr const char* kGenerateCaption = "Generate!";
inline constexpr const char* kWorkingCaption = "Working...";

}  // namespace curvarium
