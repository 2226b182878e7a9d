// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/picture.h"

#include <pybind11/numpy.h>

#include "drawing/drawing_area.h"
#include "files/output_file.h"
#include "python/drawing.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

// Kept in Python's signed size type so that shapes and strides below need no narrowing conversion
// in their braces.
constexpr py::ssize_t kSize = DrawingArea::kSize;
constexpr py::ssize_t kChannels = 3;

// Encodes with the interpreter's lock released so that other threads run meanwhile. The inner
// scope ends before py::bytes is made, because creating a Python object needs the lock again.
py::bytes FileBytes(const Picture& picture, PictureFormat format) {
  std::string bytes;
  {
    py::gil_scoped_release unlocked;
    bytes = picture.document().FileBytes(format);
  }
  return py::bytes(bytes);
}

// The name is turned into bytes and its ending tested before a file is opened, so an unknown
// ending raises ValueError without touching the disk. os.fsencode accepts str, bytes and path
// objects and raises TypeError for others.
void Save(const Picture& picture, py::handle path) {
  // The file system's own bytes of the name, whatever they are.
  const std::string name = py::bytes(py::module_::import("os").attr("fsencode")(path));
  const std::optional<PictureFormat> format = FormatOfFileName(name);
  if (!format) {
    throw py::value_error("cannot tell the format of " + name +
                          ": its name must end in .png, .svg, .bmp or .gif");
  }
  // From here on only C++ objects are used. When writing throws, leaving the scope takes the lock
  // back before the exception reaches the translator that turns OutputError into OSError.
  py::gil_scoped_release unlocked;
  OutputFile file(name);
  picture.document().WriteFile(*format, file);
  // Comes last on purpose: an exception from WriteFile() skips it, and a file that was only partly
  // written is not committed.
  file.Commit();
}

// Gives an expression that can be evaluated to draw the picture again; without a record there is
// nothing to redraw, hence the descriptive form.
std::string Repr(const Picture& picture) {
  if (picture.record().empty()) return "<curvarium.Picture of nothing drawn>";
  return "curvarium.redraw('" + picture.record() + "')";
}

}  // namespace

void AddPictureClass(py::module_& module) {
  py::class_<Picture>(module, "Picture", py::buffer_protocol(),
                      "A 401 x 401 Curvarium picture and the record of the generations that drew\n"
                      "it. Pictures never change: then() makes a new one.")
      .def_buffer([](const Picture& picture) {
        // buffer_info wants a pointer to mutable bytes, so the const is cast away; the final
        // `true` marks the buffer read-only and keeps the promise. With 401 pixels a row takes
        // 1203 bytes, so the green byte of row 2, column 5 lies at 2 * 1203 + 5 * 3 + 1 = 2422.
        return py::buffer_info(const_cast<std::uint8_t*>(picture.rgb().data()),
                               {kSize, kSize, kChannels},
                               {kSize * kChannels, kChannels, py::ssize_t{1}}, true);
      })
      .def_property_readonly(
          "pixels",
          [](py::object self) {
            const Picture& picture = self.cast<const Picture&>();
            // Passing `self` as the base makes the array refer to the picture's bytes and keeps
            // the picture alive as long as the array. Without a base pybind11 would copy the data.
            py::array_t<std::uint8_t> pixels({kSize, kSize, kChannels}, picture.rgb().data(), self);
            // An array over foreign memory starts out writeable; clearing the flag stops Python
            // code from changing pixels that the record and the files would no longer match.
            pixels.attr("flags").attr("writeable") = false;
            return pixels;
          },
          "The area as a read-only NumPy array of shape (401, 401, 3) and dtype uint8: RGB,\n"
          "rows from the top. It shares the picture's memory; nothing is copied.")
      .def_property_readonly("record", &Picture::record,
                             "The exact record of the generations on the area, one line that\n"
                             "curvarium.redraw() and curvarium-render --from read (empty when\n"
                             "nothing was drawn).")
      .def(
          "png", [](const Picture& picture) { return FileBytes(picture, PictureFormat::kPng); },
          "png() -> bytes\n\nThe PNG file curvarium-render writes for this picture, carrying its "
          "record.")
      .def(
          "svg", [](const Picture& picture) { return FileBytes(picture, PictureFormat::kSvg); },
          "svg() -> bytes\n\nThe SVG document curvarium-render writes for this picture, carrying "
          "its record.")
      .def("save", &Save, py::arg("path"),
           "save(path) -> None\n\nWrites the file curvarium-render writes, in the format the "
           "name's ending asks for\n"
           "(.png, .svg, .bmp or .gif), whole or not at all.")
      .def(
          "then",
          [](const Picture& picture, py::handle type, py::handle scheme, py::handle a, py::handle b,
             py::handle c, py::handle d, py::handle m, py::handle n, py::handle seed,
             py::handle start_seed) {
            // The pointer is needed only during this call: the earlier pile is drawn again on a
            // fresh area and this picture stays as it is. A long chain of then() calls therefore
            // redraws a growing pile each time.
            return DrawRequest(RequestOf(type, scheme, a, b, c, d, m, n, seed, start_seed),
                               &picture);
          },
          py::arg("type"), py::kw_only(), py::arg("scheme") = "groups", py::arg("a") = py::none(),
          py::arg("b") = py::none(), py::arg("c") = py::none(), py::arg("d") = py::none(),
          py::arg("M") = py::none(), py::arg("N") = py::none(), py::arg("seed") = py::none(),
          py::arg("start_seed") = py::none(),
          "then(type, *, scheme='groups', a=None, b=None, c=None, d=None, M=None, N=None, "
          "seed=None, start_seed=None) -> Picture\n\nA new picture: this one with another "
          "generation drawn over it on the same area, as\n"
          "pressing Generate! again does. The arguments are draw()'s; the random source goes\n"
          "on from where this picture left it unless start_seed is given.")
      .def(
          "_repr_png_",
          [](const Picture& picture) { return FileBytes(picture, PictureFormat::kPng); },
          "_repr_png_() -> bytes\n\nThe PNG that a notebook shows.")
      .def("__repr__", &Repr);
}

}  // namespace curvarium::python
