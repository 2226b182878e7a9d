// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "params/example_log.h"
#include "params/parameter_set.h"

namespace curvarium {

// Appends ExampleLogLine(params) and CR LF to "examples.txt" in `directory`, creating the file
// when it is missing; existing text is never touched. The file is closed on every path. A
// failure raises RunError with the file layer's text for the system error ("Disk full", ...).
void AppendExample(const ParameterSet& params, const std::filesystem::path& directory = ".");

}  // namespace curvarium
