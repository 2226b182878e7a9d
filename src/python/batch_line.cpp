// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/batch_line.h"

#include <optional>
#include <string>

#include "document/batch_line.h"
#include "document/catalogue.h"
#include "python/box_text.h"
#include "python/errors.h"
#include "python/interrupts.h"
#include "python/picture.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

std::string LineBytes(py::handle line) {
  std::string bytes;
  if (py::isinstance<py::str>(line)) {
    bytes = Utf8Of(line, "line");
  } else if (py::isinstance<py::bytes>(line)) {
    bytes = line.cast<std::string>();
  } else {
    throw py::type_error("line must be a str or bytes, not " +
                         py::str(py::type::handle_of(line).attr("__name__")).cast<std::string>());
  }
  // A line as a file iterator gives it, with its end.
  if (bytes.ends_with('\n')) bytes.pop_back();
  return bytes;
}

std::optional<PictureFormat> FormatArgument(py::handle format) {
  if (format.is_none()) return std::nullopt;
  if (!py::isinstance<py::str>(format)) {
    throw py::type_error("format must be a str, not " +
                         py::str(py::type::handle_of(format).attr("__name__")).cast<std::string>());
  }
  const std::string name = Utf8Of(format, "format");
  const std::optional<PictureFormat> found = FormatOfName(name);
  if (!found) {
    throw py::value_error("format must be " + FormatList(FormatListing::kNames) + ", not " +
                          QuotedInput(name));
  }
  return found;
}

}  // namespace

py::object RedrawLine(py::handle line, py::handle seed, const ViewOptions& options,
                      py::handle format) {
  const std::string bytes = LineBytes(line);
  BatchLineSettings settings;
  settings.seed = SeedOf(seed, "seed").value_or(0);
  if (seed.is_none()) settings.seed = SystemTimeOfDay();
  settings.view = options;
  settings.format = FormatArgument(format);
  settings.check = PendingSignalCheck();
  BatchLineOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = DrawBatchLine(bytes, false, settings);
  }
  py::object picture = py::none();
  if (outcome.document) picture = py::cast(Picture(std::move(*outcome.document), options.dpi));
  switch (outcome.kind) {
    case BatchLineOutcome::Kind::kSkipped:
    case BatchLineOutcome::Kind::kDrawn:
      return picture;
    case BatchLineOutcome::Kind::kNotPicture:
      RaiseRecordError(outcome.message);
    case BatchLineOutcome::Kind::kRefused:
      RaiseParameterRefused(outcome.message);
    case BatchLineOutcome::Kind::kArithmetic:
      RaiseArithmeticFault(outcome.message, std::move(picture));
  }
  return picture;
}

bool IsExamplesLine(py::handle line) {
  const std::string bytes = LineBytes(line);
  const py::gil_scoped_release unlocked;
  return IsExamplesLogBatchLine(bytes);
}

}  // namespace curvarium::python
