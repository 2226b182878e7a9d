// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/view_arguments.h"

#include <array>
#include <string>
#include <string_view>

#include "python/box_text.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

[[noreturn]] void RaiseTypeError(std::string_view argument, py::handle value, const char* wanted) {
  throw py::type_error(std::string(argument) + " must be " + wanted + ", not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// The texts of a tuple or list of `Count` numbers, each read as a box text.
template <std::size_t Count>
std::array<std::string, Count> Parts(py::handle value, std::string_view argument,
                                     const std::array<const char*, Count>& names,
                                     const char* wanted) {
  if (!py::isinstance<py::tuple>(value) && !py::isinstance<py::list>(value)) {
    RaiseTypeError(argument, value, wanted);
  }
  const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
  if (items.size() != Count) {
    throw py::value_error(std::string(argument) + " must be " + wanted + ", not " +
                          std::to_string(items.size()) + " numbers");
  }
  std::array<std::string, Count> texts;
  for (std::size_t k = 0; k < Count; ++k) texts[k] = TextOf(items[k], names[k]);
  return texts;
}

// A whole number read as the renderer reads the option's decimal digits.
int CountOf(py::handle value, std::string_view argument, std::string_view what, int most) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    RaiseTypeError(argument, value, "an int");
  }
  const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!whole) throw py::error_already_set();
  std::string error;
  const std::optional<int> count = ReadCountOption(ShortRepr(whole), what, most, &error);
  if (!count) throw py::value_error(error);
  return *count;
}

}  // namespace

ViewTexts RectangleOf(py::handle value, std::string_view argument) {
  constexpr const char* kRectangle = "(x0, y0, x1, y1) or a str 'X0:Y0:X1:Y1'";
  if (py::isinstance<py::str>(value)) {
    std::string error;
    const std::optional<ViewTexts> rectangle = ReadRectangleOption(Utf8Of(value, argument), &error);
    if (!rectangle) throw py::value_error(error);
    return *rectangle;
  }
  const auto texts = Parts<4>(value, argument, {"x0", "y0", "x1", "y1"}, kRectangle);
  return ViewTexts{texts[0], texts[1], texts[2], texts[3]};
}

ViewOptions ViewOptionsOf(py::handle view, py::handle zoom, py::handle size, py::handle scale,
                          py::handle dpi) {
  ViewOptions options;
  std::string error;
  if (!view.is_none() && !zoom.is_none()) throw py::value_error("give view or zoom, not both");
  if (!size.is_none() && !scale.is_none()) throw py::value_error("give size or scale, not both");
  if (!view.is_none()) options.rectangle = RectangleOf(view, "view");
  constexpr const char* kZoom = "(cx, cy, factor) or a str 'CX:CY:F'";
  if (py::isinstance<py::str>(zoom)) {
    options.zoom = ReadZoomOption(Utf8Of(zoom, "zoom"), &error);
    if (!options.zoom) throw py::value_error(error);
  } else if (!zoom.is_none()) {
    const auto texts = Parts<3>(zoom, "zoom", {"cx", "cy", "factor"}, kZoom);
    options.zoom = ZoomTexts{texts[0], texts[1], texts[2]};
  }
  if (py::isinstance<py::tuple>(size) || py::isinstance<py::list>(size)) {
    const py::sequence sides = py::reinterpret_borrow<py::sequence>(size);
    if (sides.size() != 2) {
      throw py::value_error("size must be a width or (width, height), not " +
                            std::to_string(sides.size()) + " numbers");
    }
    options.width = CountOf(sides[0], "width", "width", kLargestViewSide);
    options.height = CountOf(sides[1], "height", "height", kLargestViewSide);
  } else if (!size.is_none()) {
    options.width = CountOf(size, "size", "width", kLargestViewSide);
  }
  if (!scale.is_none()) {
    options.scale = CountOf(scale, "scale", "scale", kLargestViewSide / kAreaUnits);
  }
  if (!dpi.is_none()) options.dpi = CountOf(dpi, "dpi", "resolution", kMostDotsPerInch);
  return options;
}

std::optional<ViewTexts> ResolvedViewOf(const ViewOptions& options,
                                        const std::optional<ViewTexts>& recorded) {
  const ResolvedView resolved = ResolveView(options, recorded);
  if (!resolved.error.empty()) throw py::value_error(resolved.error);
  return resolved.view;
}

}  // namespace curvarium::python
