// SPDX-License-Identifier: GPL-3.0-or-later
#include <pybind11/pybind11.h>

#include <span>
#include <string>
#include <string_view>

#include "document/animation.h"
#include "document/catalogue.h"
#include "python/batch_line.h"
#include "python/drawing.h"
#include "python/errors.h"
#include "python/interrupts.h"
#include "python/picture.h"
#include "python/recommended.h"
#include "python/view_arguments.h"
#include "version.h"

namespace py = pybind11;

namespace {

constexpr const char* kDrawDoc =
    "draw(type, *, scheme='groups', a=None, b=None, c=None, d=None, M=None, N=None, "
    "seed=None, start_seed=0, view=None, zoom=None, size=None, scale=None, dpi=None) -> Picture\n"
    "\n"
    "Draws one picture on a fresh 401 x 401 area, pixel for pixel as the window and\n"
    "curvarium-render draw it, and returns it as a Picture, seen through a view when\n"
    "one is given.\n"
    "\n"
    "@LISTS@"
    "a, b, c, d, M, N: the texts of the six boxes. A str is taken exactly as typed, blanks\n"
    "  included; an int is written in decimal; a float as repr() writes it, the shortest\n"
    "  decimal that reads back as the same float (0.1 gives \"0.1\", 1e-7 gives \"1e-07\").\n"
    "  None keeps the window's initial text: \"1.0\", and \"2000\" for N.\n"
    "seed: what every reseed from the clock yields (@RESEEDING@), so that such\n"
    "  pictures repeat; None takes the time of day.\n"
    "start_seed: the random seed when the generation starts; the Random scheme draws from it.\n"
    "view, zoom, size, scale, dpi: the view, as curvarium-render's --view, --zoom, --size,\n"
    "  --scale and --dpi give it. view is the rectangle (x0, y0, x1, y1) in area units or\n"
    "  the text 'X0:Y0:X1:Y1'; zoom (cx, cy, factor) or 'CX:CY:F', the area magnified\n"
    "  factor times about a centre; their numbers are taken as box texts. size is the width\n"
    "  or (width, height) in pixels, 1 to 32768 (the height keeps the rectangle's shape when\n"
    "  not given); scale K draws K times 401 pixels wide; dpi is the print resolution the\n"
    "  PNG records. A view the renderer refuses raises ValueError with its message.\n"
    "\n"
    "Raises ParameterRefused with the program's warning when the texts fail their tests, and\n"
    "ArithmeticFault with the program's error text and the picture drawn until then. Other\n"
    "threads run while the picture is drawn.";

// The lines of a docstring that say what a list takes: its indices and its items' names, as
// the catalogue has them, wrapped at the docstring's width.
std::string ListLines(std::string_view label, std::span<const std::string_view> items) {
  constexpr std::size_t kWidth = 88;
  std::string text;
  std::string line =
      std::string(label) + ", 0 to " + std::to_string(items.size() - 1) + " or its name";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string word = (i == 0 ? "(" : "") + curvarium::CommandName(items[i]) +
                             (i + 1 == items.size() ? ")." : ",");
    if (line.size() + 1 + word.size() > kWidth) {
      text += line + '\n';
      line = " ";
    }
    line += ' ' + word;
  }
  return text + line + '\n';
}

// draw()'s docstring with the lists of types and schemes and the types that reseed filled in.
const char* DrawDoc() {
  static const std::string doc = [] {
    std::string text = kDrawDoc;
    text.replace(text.find("@RESEEDING@"), 11, curvarium::TypesThatReseed());
    text.replace(text.find("@LISTS@"), 7,
                 ListLines("type: the picture type", curvarium::kPictureTypeNames) +
                     ListLines("scheme: the colour scheme", curvarium::kColourSchemeNames));
    return text;
  }();
  return doc.c_str();
}

// recommended()'s docstring with the catalogue's count of sets.
const char* RecommendedDoc() {
  static const std::string doc =
      "recommended() -> list[dict[str, str]]\n\nThe " +
      std::to_string(curvarium::kRecommendedRowCount) +
      " recommended parameter sets in table order (set k at index k - 1), each a\n"
      "dict of the picture type, the colour scheme and the texts the boxes show, so that\n"
      "curvarium.draw(**curvarium.recommended()[0]) draws set 1.";
  return doc.c_str();
}

}  // namespace

PYBIND11_MODULE(curvarium, module) {
  using namespace curvarium::python;
  // Every docstring starts with the signature in Python's terms, as the type stub has it.
  py::options options;
  options.disable_function_signatures();
  module.doc() =
      "Curvarium's mathematical pictures, exact to the pixel: the same pixels and files as the\n"
      "window program and curvarium-render, as NumPy arrays, PNG and SVG.";
  module.attr("__version__") = std::string(curvarium::kVersion);
  RememberMainThread();
  AddErrors(module);
  AddPictureClass(module);

  module.def(
      "draw",
      [](py::handle type, py::handle scheme, py::handle a, py::handle b, py::handle c, py::handle d,
         py::handle m, py::handle n, py::handle seed, py::handle start_seed, py::handle view,
         py::handle zoom, py::handle size, py::handle scale, py::handle dpi) {
        Request request = RequestOf(type, scheme, a, b, c, d, m, n, seed, start_seed);
        request.view = ViewOptionsOf(view, zoom, size, scale, dpi);
        return DrawRequest(request);
      },
      py::arg("type"), py::kw_only(), py::arg("scheme") = "groups", py::arg("a") = py::none(),
      py::arg("b") = py::none(), py::arg("c") = py::none(), py::arg("d") = py::none(),
      py::arg("M") = py::none(), py::arg("N") = py::none(), py::arg("seed") = py::none(),
      py::arg("start_seed") = 0, py::arg("view") = py::none(), py::arg("zoom") = py::none(),
      py::arg("size") = py::none(), py::arg("scale") = py::none(), py::arg("dpi") = py::none(),
      DrawDoc());

  module.def(
      "redraw",
      [](py::handle record_or_path, py::handle view, py::handle zoom, py::handle size,
         py::handle scale, py::handle dpi) {
        return Redraw(record_or_path, ViewOptionsOf(view, zoom, size, scale, dpi));
      },
      py::arg("record_or_path"), py::kw_only(), py::arg("view") = py::none(),
      py::arg("zoom") = py::none(), py::arg("size") = py::none(), py::arg("scale") = py::none(),
      py::arg("dpi") = py::none(),
      "redraw(record_or_path, *, view=None, zoom=None, size=None, scale=None, dpi=None) -> "
      "Picture\n"
      "\n"
      "Draws again what a record records, through the view it records: a record line (as\n"
      "Picture.record and curvarium-render --print-record give it), or the path of a PNG or\n"
      "SVG written by Curvarium, a file holding a record or a line of the examples log. The\n"
      "view arguments are draw()'s and change the recorded view as curvarium-render's view\n"
      "options do after --from. Raises RecordError when there is no readable record, OSError\n"
      "as open() does, and ParameterRefused or ArithmeticFault as draw() does.");

  module.attr("LONGEST_LINE") = curvarium::kMaxBatchLineLength;
  module.def(
      "redraw_line",
      [](py::handle line, py::handle seed, py::handle format, py::handle view, py::handle zoom,
         py::handle size, py::handle scale, py::handle dpi) {
        return RedrawLine(line, seed, ViewOptionsOf(view, zoom, size, scale, dpi), format);
      },
      py::arg("line"), py::kw_only(), py::arg("seed") = py::none(), py::arg("format") = py::none(),
      py::arg("view") = py::none(), py::arg("zoom") = py::none(), py::arg("size") = py::none(),
      py::arg("scale") = py::none(), py::arg("dpi") = py::none(),
      "redraw_line(line, *, seed=None, format=None, view=None, zoom=None, size=None, scale=None, "
      "dpi=None) -> Picture | None\n"
      "\n"
      "Draws one line of a batch as curvarium-render --batch draws it: a record (drawn again up\n"
      "to its first generation that fails) or a line of the examples log (six decimals and no\n"
      "seed: every reseed reads seed, the time of day when None). line is a str or bytes, its\n"
      "line end allowed, at most LONGEST_LINE bytes. format, a format name such as 'png' or\n"
      "'svg', is the file the picture is for: a view it cannot hold is refused before\n"
      "drawing. The view arguments are redraw()'s. Returns None for a blank line or a comment.\n"
      "Raises RecordError for a line that is no picture or whose view cannot be drawn,\n"
      "ParameterRefused, and ArithmeticFault whose picture is what the batch writes for the\n"
      "line: the picture drawn until the error, or None when an error in reading the texts\n"
      "left nothing to write.");

  module.def("is_examples_line", &IsExamplesLine, py::arg("line"),
             "is_examples_line(line) -> bool\n"
             "\n"
             "Whether redraw_line() reads line (a str or bytes) as a line of the examples log,\n"
             "which keeps six decimals and no seed, so that its picture may differ from the one\n"
             "saved; False for a record and for a line that is neither.");

  py::class_<SweepFrames>(module, "Sweep",
                          "The frames of a sweep, each drawn when it is asked for.")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &SweepFrames::Next)
      .def("save", &SaveAnimation, py::arg("path"), py::kw_only(),
           py::arg("delay") = curvarium::kDefaultFrameDelayMs,
           "save(path, *, delay=80) -> None\n"
           "\n"
           "Draws every frame from the first and writes the animation curvarium-render --sweep\n"
           "writes, the same bytes: an animated GIF (.gif), or WebP, WebM or MP4 (.webp,\n"
           ".webm, .mp4) where this build has their libraries; each frame shown for `delay`\n"
           "milliseconds (at least 1 for a library's format); a sweep with a dpi is refused.\n"
           "Written whole or not at all; a refused frame raises\n"
           "ParameterRefused before anything is drawn, and a frame cut short by an arithmetic\n"
           "error raises ArithmeticFault after the frames before it are written.")
      .def(
          "gif",
          [](const SweepFrames& frames, int delay) { return AnimationBytes(frames, false, delay); },
          py::kw_only(), py::arg("delay") = curvarium::kDefaultFrameDelayMs,
          "gif(*, delay=80) -> bytes\n\nThe animated GIF save() writes, as bytes.")
      .def(
          "_repr_html_",
          [](const SweepFrames& frames) {
            const py::bytes gif = AnimationBytes(frames, false, curvarium::kDefaultFrameDelayMs);
            const py::object encoded = py::module_::import("base64").attr("b64encode")(gif);
            return "<img src=\"data:image/gif;base64," +
                   encoded.attr("decode")("ascii").cast<std::string>() + "\">";
          },
          "_repr_html_() -> str\n\nThe animation that a notebook shows, playing inline.");
  module.def(
      "sweep",
      [](py::handle name, py::handle start, py::handle stop, int frames, py::handle type,
         py::handle scheme, py::handle a, py::handle b, py::handle c, py::handle d, py::handle m,
         py::handle n, py::handle seed, py::handle start_seed, py::handle view, py::handle zoom,
         py::handle size, py::handle scale, py::handle dpi) {
        Request request = RequestOf(type, scheme, a, b, c, d, m, n, seed, start_seed);
        request.view = ViewOptionsOf(view, zoom, size, scale, dpi);
        return SweepOf(name, start, stop, frames, std::move(request));
      },
      py::arg("name"), py::arg("start"), py::arg("stop"), py::arg("frames"), py::kw_only(),
      py::arg("type"), py::arg("scheme") = "groups", py::arg("a") = py::none(),
      py::arg("b") = py::none(), py::arg("c") = py::none(), py::arg("d") = py::none(),
      py::arg("M") = py::none(), py::arg("N") = py::none(), py::arg("seed") = py::none(),
      py::arg("start_seed") = 0, py::arg("view") = py::none(), py::arg("zoom") = py::none(),
      py::arg("size") = py::none(), py::arg("scale") = py::none(), py::arg("dpi") = py::none(),
      "sweep(name, start, stop, frames, *, type, scheme='groups', a=None, b=None, c=None, "
      "d=None, M=None, N=None, seed=None, start_seed=0, view=None, zoom=None, size=None, "
      "scale=None, dpi=None) -> Sweep\n"
      "\n"
      "The frames of a family of pictures, as curvarium-render --sweep draws them: box name\n"
      "(a, b, c, d, M or N) runs linearly from start to stop over the frames, both ends\n"
      "included, each frame's box holding the shortest text that reads back to its value\n"
      "(whole numbers for N). With name 'view' the view zooms steadily from the rectangle\n"
      "start (None: the one view or zoom gives, or the whole area) to the rectangle stop, as\n"
      "--sweep view=X0:Y0:X1:Y1 does. The other arguments are draw()'s; without a seed the\n"
      "clock is read once, so every frame draws with the same seed. Each frame is drawn on a\n"
      "fresh area when the iterator is asked for it; a frame that fails raises as draw() does\n"
      "and the next one follows it. Sweep.save() writes the animation.");

  module.def("recommended", &Recommended, RecommendedDoc());
}
