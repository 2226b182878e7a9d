// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/drawing.h"

#include <string>
#include <variant>
#include <vector>

#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "files/picture_source.h"
#include "params/quoted_input.h"
#include "python/box_text.h"
#include "python/errors.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

TimeOfDayClock ClockOf(std::optional<std::uint32_t> seed) {
  if (!seed) return SystemTimeOfDay;
  return [value = *seed] { return value; };
}

// The outcome a picture's drawing is reported by, and its index: the one that stopped the pile
// if one did, otherwise the first arithmetic error of a generator; nothing when every
// generation drew to its end.
std::optional<std::size_t> FailureOf(const PileOutcome& pile) {
  if (pile.outcomes.empty()) return std::nullopt;
  if (!pile.outcomes.back().drew()) return pile.outcomes.size() - 1;
  for (std::size_t i = 0; i < pile.outcomes.size(); ++i) {
    if (pile.outcomes[i].result != GenerateOutcome::Result::kDrawn) return i;
  }
  return std::nullopt;
}

// Draws `steps` on a fresh area as the renderer draws a picture: a generator's arithmetic error
// keeps its pixels and the next generation is drawn over them; a refused, unreadable or
// mismatched generation ends the pile. Returns the picture or raises what its failure calls
// for. The interpreter's lock is released while drawing.
py::object DrawSteps(std::optional<std::uint32_t> seed, const std::vector<DrawStep>& steps) {
  std::optional<Picture> drawn;
  PileOutcome pile;
  {
    py::gil_scoped_release unlocked;
    PictureDocument document({ClockOf(seed), false});
    pile = document.Draw(steps, PileStop::kAtRefusal);
    drawn.emplace(std::move(document));
  }
  py::object picture = py::cast(std::move(*drawn));
  const std::optional<std::size_t> failed = FailureOf(pile);
  if (!failed) return picture;
  // In a pile, messages say which generation they are about.
  const std::string which = steps.size() == 1 ? ""
                                              : "generation " + std::to_string(*failed + 1) +
                                                    " of " + std::to_string(steps.size()) + ": ";
  const GenerateOutcome& outcome = pile.outcomes[*failed];
  const std::string text = which + OutcomeText(outcome);
  switch (outcome.result) {
    case GenerateOutcome::Result::kRecordError:
      RaiseRecordError(text);
    case GenerateOutcome::Result::kRejected:
      RaiseParameterRefused(text);
    case GenerateOutcome::Result::kReadError:
    case GenerateOutcome::Result::kGeneratorError:
      RaiseArithmeticFault(text, std::move(picture));
    case GenerateOutcome::Result::kDrawn:
      break;
  }
  return picture;
}

// The bytes of a record line given as text, or of the file at a path: all of them, or one byte
// more than a source may hold, which the reader then refuses.
std::string SourceBytes(py::handle record_or_path) {
  if (py::isinstance<py::str>(record_or_path)) {
    std::string text = record_or_path.cast<std::string>();
    if (text.starts_with(kRecordTag)) return text;
  }
  const py::object path = py::module_::import("os").attr("fspath")(record_or_path);
  const py::object file = py::module_::import("io").attr("open")(path, "rb");
  py::bytes bytes;
  try {
    bytes = file.attr("read")(kMaxSourceSize + 1);
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  return bytes;
}

}  // namespace

Request RequestOf(py::handle type, py::handle scheme, py::handle a, py::handle b, py::handle c,
                  py::handle d, py::handle m, py::handle n, py::handle seed,
                  py::handle start_seed) {
  Request request;
  request.choice.picture_type = PictureTypeOf(type);
  request.choice.color_scheme = ColourSchemeOf(scheme);
  const py::handle boxes[] = {a, b, c, d, m, n};
  request.choice.texts = BoxTexts(boxes);
  request.seed = SeedOf(seed, "seed");
  request.start_seed = SeedOf(start_seed, "start_seed");
  return request;
}

py::object DrawRequest(const Request& request, const Picture* base) {
  std::vector<DrawStep> steps;
  if (base) steps = ReplaySteps(base->document().Record());
  DrawStep& step = steps.emplace_back(GenerateStep(request.choice));
  step.start_seed = request.start_seed;
  return DrawSteps(request.seed, steps);
}

py::object Redraw(py::handle record_or_path) {
  const std::string bytes = SourceBytes(record_or_path);
  std::vector<DrawStep> steps;
  {
    py::gil_scoped_release unlocked;
    const PictureSource source = ReadPictureSource(bytes);
    if (const auto* record = std::get_if<PictureRecord>(&source)) {
      steps = ReplaySteps(*record);
    } else {
      const LoggedExample& example = std::get<LoggedExample>(source);
      steps.push_back(GenerateStep({example.picture_type, example.color_scheme, example.texts}));
    }
  }
  return DrawSteps(std::nullopt, steps);
}

py::object SweepFrames::Next() {
  if (next_ >= frames_) throw py::stop_iteration();
  const int frame = next_++;
  const ParameterSweep sweeps[] = {sweep_};
  Request request = request_;
  request.choice.texts = FrameTexts(request.choice.texts, sweeps, frame, frames_);
  return DrawRequest(request);
}

SweepFrames SweepOf(const std::string& name, py::handle start, py::handle stop, int frames,
                    Request request) {
  if (!FindBoxField(name)) {
    throw py::value_error("the swept box must be a, b, c, d, M or N, not " + QuotedInput(name));
  }
  if (frames < 1) throw py::value_error("frames must be 1 or more");
  const ParsedSweep parsed =
      ParseSweep(name + "=" + TextOf(start, "start") + ":" + TextOf(stop, "stop"));
  if (!parsed.sweep) throw py::value_error(parsed.error);
  if (!request.start_seed) request.start_seed = 0;
  return SweepFrames(std::move(request), *parsed.sweep, frames);
}

}  // namespace curvarium::python
