// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

namespace curvarium::python {

// The recommended sets as a list of dicts holding draw()'s keyword arguments: type and scheme
// by their command names, a to N as the boxes show them after "Get Random Recommended
// Parameters" picked the set.
pybind11::list Recommended();

}  // namespace curvarium::python
