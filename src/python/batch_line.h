// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include "document/texts.h"

namespace curvarium::python {

// redraw_line(): one line of a batch (a str or bytes, its line end allowed) drawn as
// curvarium-render --batch draws it, every reseed reading `seed` (the time of day, read once,
// for None), through the view `options` make of the line's own, for a file in `format` (a
// format name, None for any). None for a blank line or a comment; raises RecordError for a line
// that is no picture or whose view cannot be drawn, ParameterRefused, and ArithmeticFault whose
// picture is the one the batch writes for the line (None when an error in reading the texts
// left nothing to write). The interpreter's lock is released while drawing.
pybind11::object RedrawLine(pybind11::handle line, pybind11::handle seed,
                            const ViewOptions& options, pybind11::handle format);

// is_examples_line(): whether redraw_line() reads `line` as a line of the examples log.
bool IsExamplesLine(pybind11::handle line);

}  // namespace curvarium::python
