// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace curvarium::python {

// Adds CurvariumError and its kinds ParameterRefused, ArithmeticFault and RecordError to the
// module, and translates the library's exceptions that reach Python: records and picture
// sources that cannot be read to RecordError, files that cannot be read or written to OSError.
void AddErrors(pybind11::module_& module);

// The texts failed their tests: `warning` is the program's warning, lines ended by line feeds.
[[noreturn]] void RaiseParameterRefused(const std::string& warning);

// An arithmetic error with the program's text; `picture` is what the area shows after it.
[[noreturn]] void RaiseArithmeticFault(const std::string& text, pybind11::object picture);

[[noreturn]] void RaiseRecordError(const std::string& text);

}  // namespace curvarium::python
