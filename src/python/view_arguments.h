// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include "document/texts.h"

namespace curvarium::python {

// The view of the keyword arguments view, zoom, size, scale and dpi, read as the renderer reads
// --view, --zoom, --size, --scale and --dpi, with its texts and limits: view a tuple
// (x0, y0, x1, y1) or the text "X0:Y0:X1:Y1", zoom (cx, cy, factor) or "CX:CY:F", their
// numbers box texts (TextOf); size a width or (width, height), scale and dpi whole numbers.
// Raises TypeError for values of the wrong kind and ValueError with the renderer's message for
// values it refuses; the rectangle's numbers are checked when the view is resolved.
ViewOptions ViewOptionsOf(pybind11::handle view, pybind11::handle zoom, pybind11::handle size,
                          pybind11::handle scale, pybind11::handle dpi);

// A rectangle given as `argument`: (x0, y0, x1, y1) or "X0:Y0:X1:Y1", as view= takes it.
ViewTexts RectangleOf(pybind11::handle value, std::string_view argument);

// The view a picture is drawn through: `options` applied to `recorded` (ResolveView), or
// ValueError with the renderer's message when refused.
std::optional<ViewTexts> ResolvedViewOf(const ViewOptions& options,
                                        const std::optional<ViewTexts>& recorded);

}  // namespace curvarium::python
