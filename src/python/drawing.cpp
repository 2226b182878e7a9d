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
#include "python/interrupts.h"
#include "python/source_file.h"
#include "python/view_arguments.h"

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

// The pile's outcome reported as `failures` says, for `picture` drawn by `steps`.
py::object Reported(py::object picture, const PileOutcome& pile, std::size_t steps,
                    Failures failures) {
  const std::optional<std::size_t> failed = FailureOf(pile);
  if (!failed) return picture;
  // In a pile, messages say which generation they are about.
  const std::string which = steps == 1 ? ""
                                       : "generation " + std::to_string(*failed + 1) + " of " +
                                             std::to_string(steps) + ": ";
  const GenerateOutcome& outcome = pile.outcomes[*failed];
  const std::string text = which + OutcomeText(outcome);
  switch (outcome.result) {
    case GenerateOutcome::Result::kRecordError:
      RaiseRecordError(text);
    case GenerateOutcome::Result::kRejected:
      RaiseParameterRefused(text);
    case GenerateOutcome::Result::kReadError:
    case GenerateOutcome::Result::kGeneratorError:
      if (failures == Failures::kKeepPartial) return picture;
      RaiseArithmeticFault(text, std::move(picture));
    case GenerateOutcome::Result::kDrawn:
      break;
  }
  return picture;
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

py::object DrawPicture(const Drawing& drawing, Failures failures) {
  std::optional<Picture> drawn;
  PileOutcome pile;
  {
    py::gil_scoped_release unlocked;
    PictureDocument::Options options;
    options.clock = ClockOf(drawing.seed);
    options.check = PendingSignalCheck();
    PictureDocument document(std::move(options));
    document.SetView(drawing.view);
    pile = document.Draw(drawing.steps, PileStop::kAtRefusal);
    drawn.emplace(std::move(document), drawing.dots_per_inch);
  }
  return Reported(py::cast(std::move(*drawn)), pile, drawing.steps.size(), failures);
}

py::object DrawRequest(const Request& request, const Picture* base) {
  Drawing drawing{request.seed, {}, std::nullopt, request.view.dpi};
  std::optional<ViewTexts> recorded;
  if (base) {
    drawing.steps = ReplaySteps(base->document().Record());
    recorded = base->document().Record().view;
    if (!request.view.dpi) drawing.dots_per_inch = base->dots_per_inch();
  }
  drawing.view = ResolvedViewOf(request.view, recorded);
  DrawStep& step = drawing.steps.emplace_back(GenerateStep(request.choice));
  step.start_seed = request.start_seed;
  return DrawPicture(drawing);
}

py::object Redraw(py::handle record_or_path, const ViewOptions& options) {
  const PictureSource source = ReadSource(record_or_path);
  Drawing drawing{std::nullopt, {}, std::nullopt, options.dpi};
  if (const auto* record = std::get_if<PictureRecord>(&source)) {
    drawing.steps = ReplaySteps(*record);
    drawing.view = ResolvedViewOf(options, record->view);
  } else {
    const LoggedExample& example = std::get<LoggedExample>(source);
    drawing.steps.push_back(
        GenerateStep({example.picture_type, example.color_scheme, example.texts}));
    drawing.view = ResolvedViewOf(options, std::nullopt);
  }
  return DrawPicture(drawing);
}

py::object RedrawRecord(const PictureRecord& record, const std::optional<ViewTexts>& view,
                        std::optional<int> dots_per_inch, Failures failures) {
  Drawing drawing{std::nullopt, ReplaySteps(record), view ? view : record.view, dots_per_inch};
  return DrawPicture(drawing, failures);
}

py::object SweepFrames::Next() {
  if (next_ >= frames_) throw py::stop_iteration();
  const int frame = next_++;
  const ParameterSweep sweeps[] = {sweep_};
  Request request = request_;
  request.choice.texts = FrameTexts(request.choice.texts, sweeps, frame, frames_);
  return DrawRequest(request);
}

SweepFrames SweepOf(py::handle name_value, py::handle start, py::handle stop, int frames,
                    Request request) {
  if (!py::isinstance<py::str>(name_value)) {
    throw py::type_error(
        "name must be a str, not " +
        py::str(py::type::handle_of(name_value).attr("__name__")).cast<std::string>());
  }
  const std::string name = Utf8Of(name_value, "name");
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
