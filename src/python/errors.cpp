// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/errors.h"

#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_source.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

// The module's exception classes, made once when the module is imported and kept alive by it.
struct ErrorClasses {
  // Null until AddErrors() fills them, so nothing may raise through these classes before the
  // module is set up.
  PyObject* refused = nullptr;
  PyObject* arithmetic = nullptr;
  PyObject* record = nullptr;
};

ErrorClasses& Classes() {
  static ErrorClasses classes;
  return classes;
}

// PyErr_NewExceptionWithDoc() hands over a new reference and add_object() takes one of its own.
// The first is kept for good, so the returned pointer stays valid even when Python code deletes
// the name from the module.
PyObject* AddClass(py::module_& module, const char* name, const char* doc, py::tuple bases) {
  // Python splits this name at its last dot to get the class's __module__, so the dot is required.
  const std::string qualified = std::string("curvarium.") + name;
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr);
  if (type == nullptr) throw py::error_already_set();
  module.add_object(name, py::handle(type));
  return type;
}

// The order matters: error_already_set takes over the error that Python holds as pending, so it
// must be set before the throw.
[[noreturn]] void Raise(PyObject* type, py::object error) {
  PyErr_SetObject(type, error.ptr());
  throw py::error_already_set();
}

}  // namespace

void AddErrors(py::module_& module) {
  ErrorClasses& classes = Classes();
  PyObject* base = AddClass(module, "CurvariumError",
                            "Base of the errors raised for pictures that cannot be drawn.",
                            py::make_tuple(py::handle(PyExc_Exception)));
  classes.refused =
      AddClass(module, "ParameterRefused",
               "The texts failed their tests and nothing was drawn; str() is the program's "
               "warning.",
               py::make_tuple(py::handle(base), py::handle(PyExc_ValueError)));
  classes.arithmetic =
      AddClass(module, "ArithmeticFault",
               "An arithmetic error stopped the drawing; str() is the program's error text and\n"
               "the attribute picture what the area shows after it.",
               py::make_tuple(py::handle(base), py::handle(PyExc_ArithmeticError)));
  classes.record = AddClass(module, "RecordError",
                            "A record or picture file that cannot be read or drawn again as "
                            "recorded.",
                            py::make_tuple(py::handle(base), py::handle(PyExc_ValueError)));

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const RecordError& error) {
      PyErr_SetString(Classes().record, error.what());
    } catch (const SourceError& error) {
      PyErr_SetString(Classes().record, error.what());
    } catch (const ViewError& error) {
      PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const OutputError& error) {
      PyErr_SetString(PyExc_OSError, error.what());
    }
  });
}

void RaiseParameterRefused(const std::string& warning) {
  Raise(Classes().refused, py::reinterpret_borrow<py::object>(Classes().refused)(warning));
}

// The instance is made by calling the class first, because the picture can be attached only to an
// existing object.
void RaiseArithmeticFault(const std::string& text, py::object picture) {
  py::object error = py::reinterpret_borrow<py::object>(Classes().arithmetic)(text);
  error.attr("picture") = std::move(picture);
  Raise(Classes().arithmetic, std::move(error));
}

void RaiseRecordError(const std::string& text) {
  PyErr_SetString(Classes().record, text.c_str());
  throw py::error_already_set();
}

}  // namespace curvarium::python
