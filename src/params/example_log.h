// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/parameter_set.h"
#include "params/read_parameters.h"

namespace curvarium {

inline constexpr const char* kExampleLogName = "examples.txt";

// One line of the examples log, without the line end: the eight fields type, a, b, c, d, M, N,
// colour scheme as the ParameterSet holds them, in the shape of a row of the recommended sets,
// for example "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),".
std::string ExampleLogLine(const ParameterSet& params);

// What one line of the examples log holds: the type, the scheme and the six values as written
// (six decimals), taken as the texts of the boxes.
struct LoggedExample {
  std::int32_t picture_type = 0;
  std::int32_t color_scheme = 0;
  EditTexts texts;
};

// Reads a line in the shape ExampleLogLine writes (a trailing CR or CR LF is allowed): eight
// fields between "(" and ")," of which the type, N and the scheme are decimal integers. The
// values lose their leading blanks. Nothing when the line has another shape.
std::optional<LoggedExample> ReadExampleLogLine(std::string_view line);

}  // namespace curvarium
