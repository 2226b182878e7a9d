// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "params/parameter_set.h"

namespace curvarium {

inline constexpr const char* kExampleLogName = "examples.txt";

// One line of the examples log, without the line end: the eight fields type, a, b, c, d, M, N,
// colour scheme as the ParameterSet holds them, in the shape of a row of the recommended sets,
// for example "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),".
std::string ExampleLogLine(const ParameterSet& params);

// Appends ExampleLogLine(params) and CR LF to "examples.txt" in `directory`, creating the file
// when it is missing; existing text is never touched. The file is closed on every path. A
// failure raises RunError with the file layer's text for the system error ("Disk full", ...).
void AppendExample(const ParameterSet& params, const std::filesystem::path& directory = ".");

}  // namespace curvarium
