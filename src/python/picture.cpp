// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/picture.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "document/catalogue.h"
#include "document/texts.h"
#include "files/output_file.h"
#include "python/box_text.h"
#include "python/drawing.h"
#include "python/interrupts.h"
#include "python/source_file.h"

namespace py = pybind11;

namespace curvarium::python {

const std::vector<std::uint8_t>& Picture::rgb() const {
  py::gil_scoped_release unlocked;
  const std::lock_guard<std::mutex> lock(*rgb_lock_);
  if (!rgb_) rgb_ = document_.RgbBytes();
  return *rgb_;
}

namespace {

constexpr py::ssize_t kChannels = 3;

// A print resolution is recorded where the format keeps one, and refused as the renderer
// refuses --dpi elsewhere.
void CheckResolution(const Picture& picture, PictureFormat format) {
  if (!picture.dots_per_inch()) return;
  if (format == PictureFormat::kGif) {
    throw py::value_error(
        "dpi: a GIF has no print resolution: give a .png, .bmp or .plot.svg file");
  }
  if (format == PictureFormat::kSvg) {
    throw py::value_error(
        "dpi: an SVG has no print resolution: give a .plot.svg file for a size in millimetres");
  }
}

// How the file is written: the picture's print resolution, and only the band of `rows`
// (first, end) when given, as the renderer's --rows FIRST:END writes it.
FileOptions OptionsOf(const Picture& picture, py::handle rows) {
  FileOptions options;
  options.dots_per_inch = picture.dots_per_inch();
  if (rows.is_none()) return options;
  if (!py::isinstance<py::tuple>(rows) && !py::isinstance<py::list>(rows)) {
    throw py::type_error("rows must be (first, end), not " +
                         py::str(py::type::handle_of(rows).attr("__name__")).cast<std::string>());
  }
  const py::sequence span = py::reinterpret_borrow<py::sequence>(rows);
  if (span.size() != 2 || !py::isinstance<py::int_>(span[0]) ||
      !py::isinstance<py::int_>(span[1]) || PyBool_Check(span[0].ptr()) ||
      PyBool_Check(span[1].ptr())) {
    throw py::type_error("rows must be (first, end), two ints");
  }
  const long long first = span[0].cast<long long>();
  const long long end = span[1].cast<long long>();
  if (first < 0 || first >= end || end > kLargestViewSide) {
    throw py::value_error("bad rows " + QuotedInput(ShortRepr(rows)) +
                          ": give (first, end), the rows first up to but not including end, "
                          "such as (0, 4096)");
  }
  options.rows = FileOptions::RowSpan{static_cast<int>(first), static_cast<int>(end)};
  return options;
}

py::bytes FileBytes(const Picture& picture, PictureFormat format, py::handle rows = py::none()) {
  CheckResolution(picture, format);
  const FileOptions options = OptionsOf(picture, rows);
  std::string bytes;
  {
    py::gil_scoped_release unlocked;
    bytes = picture.document().FileBytes(format, options);
  }
  return py::bytes(bytes);
}

void Save(const Picture& picture, py::handle path, py::handle rows) {
  const std::string name = FileSystemName(path);
  const std::optional<PictureFormat> format = FormatOfFileName(name);
  if (!format) {
    throw py::value_error("cannot tell the format of " + QuotedInput(name) +
                          ": its name must end in " + FormatList(FormatListing::kExtensions));
  }
  CheckResolution(picture, *format);
  const FileOptions options = OptionsOf(picture, rows);
  py::gil_scoped_release unlocked;
  OutputFile file(name);
  picture.document().WriteFile(*format, file, options);
  file.Commit();
}

// Gives an expression that can be evaluated to draw the picture again; without a record there is
// nothing to redraw, hence the descriptive form.
std::string Repr(const Picture& picture) {
  if (picture.record().empty()) return "<curvarium.Picture of nothing drawn>";
  return "curvarium.redraw('" + picture.record() + "')";
}

py::ssize_t Width(const Picture& picture) {
  return picture.view().width;
}

py::ssize_t Height(const Picture& picture) {
  return picture.view().height;
}

// The plane view a move starts from.
PlaneView PlaneViewOf(const Picture& picture) {
  return *ReadView(picture.view()).view;
}

// The picture's record drawn again through `view`, refused with ReadView's message.
py::object Moved(const Picture& picture, const ViewTexts& view) {
  const ViewReading reading = ReadView(view);
  if (!reading.view) throw py::value_error(reading.error);
  return RedrawRecord(picture.document().Record(), view, picture.dots_per_inch(),
                      Failures::kKeepPartial);
}

// A factor of magnification read as a box text and refused as --zoom refuses its factor.
Extended FactorOf(py::handle value) {
  const std::string text = TextOf(value, "factor");
  std::string error;
  if (!ZoomedView({"0", "0", text}, kAreaUnits, kAreaUnits, &error)) throw py::value_error(error);
  return ConvertReal(text).value;
}

// Pickled as what draws it again: its record, its view (which an empty record does not hold)
// and its print resolution.
py::tuple PickledState(const Picture& picture) {
  const std::optional<ViewTexts>& view = picture.document().Record().view;
  return py::make_tuple(
      picture.record(), view ? py::object(py::str(ViewText(*view))) : py::none(),
      picture.dots_per_inch() ? py::object(py::int_(*picture.dots_per_inch())) : py::none());
}

Picture Unpickled(const py::tuple& state) {
  if (state.size() != 3) throw py::value_error("not a pickled curvarium.Picture");
  const std::string record = Utf8Of(state[0], "record");
  const auto dots_per_inch = state[2].cast<std::optional<int>>();
  py::object picture;
  if (!record.empty()) {
    picture =
        RedrawRecord(ReadRecordLine(record), std::nullopt, dots_per_inch, Failures::kKeepPartial);
  } else {
    std::optional<ViewTexts> view;
    if (!state[1].is_none()) {
      const std::string text = Utf8Of(state[1], "view");
      view = ParseViewText(text);
      if (!view) throw py::value_error("not a view: " + QuotedInput(text));
    }
    picture =
        RedrawRecord(PictureRecord{{}, view}, std::nullopt, dots_per_inch, Failures::kKeepPartial);
  }
  // The new picture is taken over by the one being unpickled.
  return std::move(picture.cast<Picture&>());
}

py::tuple ViewTuple(const Picture& picture) {
  const ViewTexts view = picture.view();
  return py::make_tuple(view.x0, view.y0, view.x1, view.y1);
}

// save()'s docstring with the file endings of the format table.
const char* SaveDoc() {
  static const std::string doc =
      "save(path, *, rows=None) -> None\n\nWrites the file curvarium-render writes, in the "
      "format the name's ending asks for\n(" +
      FormatList(FormatListing::kExtensions) +
      "), whole or not at all. A view is drawn and\n"
      "written in bands, so a poster's memory stays near one band. rows=(first, end)\n"
      "writes only those rows as a PNG or BMP band, as --rows FIRST:END does.";
  return doc.c_str();
}

}  // namespace

void AddPictureClass(py::module_& module) {
  py::class_<Picture>(module, "Picture", py::buffer_protocol(),
                      "A Curvarium picture, the record of the generations that drew it and the\n"
                      "view it is seen through (the 401 x 401 area by default). Pictures never\n"
                      "change: then(), zoomed() and panned() make new ones.")
      .def_buffer([](const Picture& picture) {
        const UninterruptedDrawing uninterrupted;
        const py::ssize_t width = Width(picture);
        return py::buffer_info(const_cast<std::uint8_t*>(picture.rgb().data()),
                               {Height(picture), width, kChannels},
                               {width * kChannels, kChannels, py::ssize_t{1}}, true);
      })
      .def_property_readonly(
          "pixels",
          [](py::object self) {
            const Picture& picture = self.cast<const Picture&>();
            py::array_t<std::uint8_t> pixels({Height(picture), Width(picture), kChannels},
                                             picture.rgb().data(), self);
            pixels.attr("flags").attr("writeable") = false;
            return pixels;
          },
          "The picture as a read-only NumPy array of shape (height, width, 3) and dtype uint8\n"
          "((401, 401, 3) without a view): RGB, rows from the top. It shares the picture's\n"
          "memory; nothing is copied. A view's pixels are drawn when first asked for.")
      .def_property_readonly("record", &Picture::record,
                             "The exact record of the generations on the area and the view, one\n"
                             "line that curvarium.redraw() and curvarium-render --from read\n"
                             "(empty when nothing was drawn).")
      .def_property_readonly("view", &ViewTuple,
                             "The rectangle of the area shown, (x0, y0, x1, y1) in area units as\n"
                             "exact texts: ('0', '0', '401', '401') without a view.")
      .def_property_readonly(
          "size",
          [](const Picture& picture) { return py::make_tuple(Width(picture), Height(picture)); },
          "The picture's (width, height) in pixels.")
      .def_property_readonly(
          "dpi",
          [](const Picture& picture) -> py::object {
            if (!picture.dots_per_inch()) return py::none();
            return py::int_(*picture.dots_per_inch());
          },
          "The print resolution its PNG records, or None.")
      .def(
          "png",
          [](const Picture& picture, py::handle rows) {
            return FileBytes(picture, PictureFormat::kPng, rows);
          },
          py::kw_only(), py::arg("rows") = py::none(),
          "png(*, rows=None) -> bytes\n\nThe PNG file curvarium-render writes for this picture, "
          "carrying its record; with\n"
          "rows=(first, end) only those rows, as --rows FIRST:END writes a band that\n"
          "curvarium-render --join puts together with the others.")
      .def(
          "svg", [](const Picture& picture) { return FileBytes(picture, PictureFormat::kSvg); },
          "svg() -> bytes\n\nThe SVG document curvarium-render writes for this picture, carrying "
          "its record (not for a view).")
      .def("save", &Save, py::arg("path"), py::kw_only(), py::arg("rows") = py::none(), SaveDoc())
      .def(
          "then",
          [](const Picture& picture, py::handle type, py::handle scheme, py::handle a, py::handle b,
             py::handle c, py::handle d, py::handle m, py::handle n, py::handle seed,
             py::handle start_seed) {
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
          "pressing Generate! again does, seen through the same view. The arguments are\n"
          "draw()'s; the random source goes on from where this picture left it unless\n"
          "start_seed is given.")
      .def(
          "zoomed",
          [](const Picture& picture, int x, int y, py::handle factor) {
            return Moved(picture, ZoomedAbout(PlaneViewOf(picture), x, y, FactorOf(factor)));
          },
          py::arg("x"), py::arg("y"), py::arg("factor") = 2,
          "zoomed(x, y, factor=2) -> Picture\n\nThe picture magnified `factor` times (below 1: "
          "reduced) about pixel (x, y), which\n"
          "keeps its place; factor is read as a box text. Raises ValueError when the view is\n"
          "refused (too deep a zoom).")
      .def(
          "zoomed_to",
          [](const Picture& picture, int x0, int y0, int x1, int y1) {
            return Moved(picture, ZoomedToPixels(PlaneViewOf(picture), x0, y0, x1, y1));
          },
          py::arg("x0"), py::arg("y0"), py::arg("x1"), py::arg("y1"),
          "zoomed_to(x0, y0, x1, y1) -> Picture\n\nThe picture zoomed to the frame dragged "
          "from pixel (x0, y0) to (x1, y1), as the\n"
          "window zooms: the square about the frame's middle whose side is its longer one.")
      .def(
          "zoomed_by_wheel",
          [](const Picture& picture, int x, int y, int notches) {
            return Moved(picture, ZoomedByWheel(PlaneViewOf(picture), x, y, notches));
          },
          py::arg("x"), py::arg("y"), py::arg("notches"),
          "zoomed_by_wheel(x, y, notches) -> Picture\n\nThe picture after a mouse wheel turned "
          "`notches` about pixel (x, y): each notch\n"
          "forward magnifies by 5/4, each notch back reduces by 4/5.")
      .def(
          "zoomed_out",
          [](const Picture& picture) { return Moved(picture, ZoomedOut(PlaneViewOf(picture))); },
          "zoomed_out() -> Picture\n\nThe picture reduced by half about its middle pixel, as "
          "Zoom Out does.")
      .def(
          "panned",
          [](const Picture& picture, int dx, int dy) {
            return Moved(picture, Panned(PlaneViewOf(picture), dx, dy));
          },
          py::arg("dx"), py::arg("dy"),
          "panned(dx, dy) -> Picture\n\nThe picture moved by (dx, dy) pixels, as dragging with "
          "the middle button does.")
      .def(
          "_repr_png_",
          [](const Picture& picture) { return FileBytes(picture, PictureFormat::kPng); },
          "_repr_png_() -> bytes\n\nThe PNG that a notebook shows.")
      .def("__repr__", &Repr)
      .def(py::pickle(&PickledState, &Unpickled))
      // A picture never changes, so a copy of it is itself.
      .def("__copy__", [](py::object self) { return self; })
      .def(
          "__deepcopy__", [](py::object self, py::handle) { return self; }, py::arg("memo"));
}

}  // namespace curvarium::python
