// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/box_text.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "document/catalogue.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

[[noreturn]] void RaiseTypeError(std::string_view argument, py::handle value, const char* wanted) {
  throw py::type_error(std::string(argument) + " must be " + wanted + ", not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

std::string FloatText(double value) {
  char* text = PyOS_double_to_string(value, 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
  if (text == nullptr) throw py::error_already_set();
  std::string result(text);
  PyMem_Free(text);
  return result;
}

// The list item named by `value`, or ValueError naming `what` and every command name.
template <std::size_t Count>
std::int32_t ListItem(py::handle value, const char* what,
                      const std::array<std::string_view, Count>& names,
                      std::optional<std::int32_t> (*find)(std::string_view)) {
  std::optional<std::int32_t> item;
  if (py::isinstance<py::str>(value)) {
    item = find(Utf8Of(value, what));
  } else if (!PyBool_Check(value.ptr()) && PyIndex_Check(value.ptr())) {
    const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!whole) throw py::error_already_set();
    int overflow = 0;
    const long long index = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    if (overflow == 0 && index >= 0 && index < static_cast<long long>(Count)) {
      item = static_cast<std::int32_t>(index);
    }
  } else {
    RaiseTypeError(what, value, "a str or an int");
  }
  if (item) return *item;
  std::string known;
  for (const std::string_view name : names)
    known += (known.empty() ? "" : ", ") + CommandName(name);
  throw py::value_error("unknown " + std::string(what) + " " + ShortRepr(value) + ": 0 to " +
                        std::to_string(Count - 1) + " or " + known);
}

}  // namespace

std::string ShortRepr(py::handle value) {
  const std::string text = Utf8Of(py::repr(value), "repr()");
  if (text.size() <= kMaxQuotedInput) return text;
  std::size_t shown = kMaxQuotedInput;
  while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  return text.substr(0, shown) + "...";
}

std::string Utf8Of(py::handle text, std::string_view argument) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) {
    PyErr_Clear();
    throw py::value_error(std::string(argument) +
                          " holds a lone surrogate, which is no character and has no UTF-8 "
                          "form");
  }
  return std::string(bytes, static_cast<std::size_t>(size));
}

std::string TextOf(py::handle value, std::string_view argument) {
  PyObject* object = value.ptr();
  if (py::isinstance<py::str>(value)) return Utf8Of(value, argument);
  if (PyBool_Check(object)) RaiseTypeError(argument, value, "a str, an int or a float");
  if (PyFloat_Check(object)) return FloatText(PyFloat_AsDouble(object));
  if (PyIndex_Check(object)) {
    const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(object));
    if (!whole) throw py::error_already_set();
    return py::repr(whole).cast<std::string>();
  }
  RaiseTypeError(argument, value, "a str, an int or a float");
}

EditTexts BoxTexts(std::span<const py::handle, 6> values) {
  EditTexts texts;
  for (const BoxField& box : kBoxFields) {
    const py::handle value = values[BoxIndex(box.field)];
    if (!value.is_none()) BoxText(texts, box.field) = TextOf(value, box.name);
  }
  return texts;
}

std::int32_t PictureTypeOf(py::handle value) {
  return ListItem(value, "picture type", kPictureTypeNames, FindPictureType);
}

std::int32_t ColourSchemeOf(py::handle value) {
  return ListItem(value, "colour scheme", kColourSchemeNames, FindColourScheme);
}

std::optional<std::uint32_t> SeedOf(py::handle value, std::string_view argument) {
  if (value.is_none()) return std::nullopt;
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    RaiseTypeError(argument, value, "an int");
  }
  const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!whole) throw py::error_already_set();
  const unsigned long long seed = PyLong_AsUnsignedLongLong(whole.ptr());
  if (PyErr_Occurred() != nullptr || seed > 0xFFFFFFFFull) {
    PyErr_Clear();
    throw py::value_error(std::string(argument) + " must be 0 to 4294967295, not " +
                          ShortRepr(value));
  }
  return static_cast<std::uint32_t>(seed);
}

}  // namespace curvarium::python
