// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/drawing.h"

#include <string>
#include <variant>
#include <vector>

#include "document/animation.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "document/texts.h"
#include "files/animation_writer.h"
#include "files/picture_source.h"
#include "python/box_text.h"
#include "python/errors.h"
#include "python/interrupts.h"
#include "python/source_file.h"
#include "python/view_arguments.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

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
    options.clock = SeedClock(drawing.seed);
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

Request SweepFrames::FrameRequest(int frame) const {
  Request request = request_;
  request.choice.texts = FrameTexts(request.choice.texts, sweeps_, frame, frames_);
  return request;
}

std::optional<ViewTexts> SweepFrames::FrameView(int frame) const {
  if (!zoom_) return view_;
  return zoom_->Frame(frame);
}

std::string SweepFrames::Label(int frame) const {
  std::string label =
      "frame " + std::to_string(frame + 1) + " of " + std::to_string(frames_) + " (";
  const char* separator = "";
  for (const ParameterSweep& sweep : sweeps_) {
    label += separator;
    label += FieldOf(sweep.box).name;
    label += "=" + SweptText(sweep, frame, frames_);
    separator = ", ";
  }
  if (zoom_) label += std::string(separator) + "view=" + RectangleText(zoom_->Frame(frame));
  return label + ")";
}

py::object SweepFrames::Next() {
  if (next_ >= frames_) throw py::stop_iteration();
  const int frame = next_++;
  const Request request = FrameRequest(frame);
  DrawStep step = GenerateStep(request.choice);
  step.start_seed = request.start_seed;
  return DrawPicture({request.seed, {step}, FrameView(frame), request.view.dpi});
}

std::optional<FrameFault> SweepFrames::WriteAnimation(const std::string& file_name, ByteSink& sink,
                                                      int delay_ms) const {
  const std::optional<AnimationFormat> library_format = AnimationFormatOfFileName(file_name);
  // The renderer refuses these for an animation too: it records no print resolution, and a
  // library's frame rate needs a delay.
  if (request_.view.dpi) {
    throw py::value_error("dpi is for pictures, not for the animation " + QuotedInput(file_name));
  }
  if (library_format && delay_ms == 0) {
    throw py::value_error("delay 0 gives " + QuotedInput(file_name) +
                          " no frame rate: give at least 1 millisecond a frame");
  }
  const std::optional<ViewTexts> first = FrameView(0);
  const int width = first ? first->width : kAreaUnits;
  const int height = first ? first->height : kAreaUnits;
  // Every frame's texts are tested before anything is drawn, as the renderer tests them.
  for (int frame = 0; frame < frames_; ++frame) {
    const std::optional<GenerateOutcome> refused =
        RefusalOf(ParameterSet{}, FrameRequest(frame).choice);
    if (!refused) continue;
    if (refused->result == GenerateOutcome::Result::kRejected) {
      RaiseParameterRefused(Label(frame) + " refused:\n" + OutcomeText(*refused));
    }
    RaiseArithmeticFault(Label(frame) + ": " + OutcomeText(*refused),
                         py::cast(Picture(PictureDocument(), std::nullopt)));
  }
  std::optional<GifAnimation> gif;
  std::unique_ptr<AnimationWriter> library_writer;
  if (library_format) {
    try {
      library_writer = MakeAnimationWriter(*library_format, sink, {width, height, delay_ms});
    } catch (const AnimationError& error) {
      throw OutputError("cannot write " + file_name + ": " + error.what());
    }
  } else {
    gif.emplace(sink, delay_ms, width, height);
  }
  std::optional<FrameFault> fault;
  for (int frame = 0; frame < frames_ && !fault; ++frame) {
    const Request request = FrameRequest(frame);
    DrawStep step = GenerateStep(request.choice);
    step.start_seed = request.start_seed;
    std::optional<Picture> cut_short;
    GenerateOutcome outcome;
    {
      py::gil_scoped_release unlocked;
      PictureDocument::Options options;
      options.clock = SeedClock(request.seed);
      options.check = PendingSignalCheck();
      PictureDocument document(std::move(options));
      document.SetView(FrameView(frame));
      outcome = document.Draw(step);
      if (outcome.result == GenerateOutcome::Result::kDrawn) {
        const PictureRecord& record = document.Record();
        const std::string comment = WriteRecordLine({{record.generations.back()}, record.view});
        if (gif) {
          gif->Add(AnimationFrameOf(document), comment);
        } else {
          library_writer->Add(document.Pixels(), comment);
        }
        continue;
      }
      cut_short.emplace(std::move(document), request.view.dpi);
    }
    fault = FrameFault{Label(frame) + ": " + OutcomeText(outcome), py::cast(std::move(*cut_short))};
    // An animation without a frame is no file.
    if (frame == 0) RaiseArithmeticFault(fault->text, fault->picture);
  }
  py::gil_scoped_release unlocked;
  try {
    if (gif) gif->Finish();
    if (library_writer) library_writer->Finish();
  } catch (const AnimationError& error) {
    throw OutputError("cannot write " + file_name + ": " + error.what());
  }
  return fault;
}

namespace {

void CheckDelay(int delay_ms) {
  if (delay_ms < 0 || delay_ms > kLongestFrameDelayMs) {
    throw py::value_error("bad delay " + QuotedInput(std::to_string(delay_ms)) +
                          ": give milliseconds from 0 to " + std::to_string(kLongestFrameDelayMs));
  }
}

}  // namespace

void SaveAnimation(const SweepFrames& frames, py::handle path, int delay_ms) {
  CheckDelay(delay_ms);
  const std::string name = FileSystemName(path);
  if (!AnimationFormatOfFileName(name) && FormatOfFileName(name) != PictureFormat::kGif) {
    throw py::value_error("cannot tell the animation format of " + QuotedInput(name) +
                          ": its name must end in .gif, .webp, .webm or .mp4");
  }
  std::optional<OutputFile> file;
  {
    py::gil_scoped_release unlocked;
    file.emplace(name);
  }
  const std::optional<FrameFault> fault = frames.WriteAnimation(name, *file, delay_ms);
  {
    py::gil_scoped_release unlocked;
    file->Commit();
  }
  if (fault) RaiseArithmeticFault(fault->text, fault->picture);
}

py::bytes AnimationBytes(const SweepFrames& frames, bool webp, int delay_ms) {
  CheckDelay(delay_ms);
  StringSink sink;
  const std::optional<FrameFault> fault =
      frames.WriteAnimation(webp ? "animation.webp" : "animation.gif", sink, delay_ms);
  if (fault) RaiseArithmeticFault(fault->text, fault->picture);
  return py::bytes(sink.TakeBytes());
}

SweepFrames SweepOf(py::handle name_value, py::handle start, py::handle stop, int frames,
                    Request request) {
  if (!py::isinstance<py::str>(name_value)) {
    throw py::type_error(
        "name must be a str, not " +
        py::str(py::type::handle_of(name_value).attr("__name__")).cast<std::string>());
  }
  const std::string name = Utf8Of(name_value, "name");
  if (frames < 1) throw py::value_error("frames must be 1 or more");
  if (!request.start_seed) request.start_seed = 0;
  // The clock is read once, so that every frame draws with the same seed, as the renderer's.
  if (!request.seed) request.seed = SystemTimeOfDay();
  if (name == "view") {
    // A zoom: from the first rectangle, at the size the view arguments give, to the last.
    ViewOptions options = request.view;
    if (!start.is_none()) {
      if (options.rectangle || options.zoom) {
        throw py::value_error("give the first rectangle as start or as view or zoom, not both");
      }
      options.rectangle = RectangleOf(start, "start");
    }
    const ViewTexts from = ResolvedViewOf(options, std::nullopt).value_or(ViewTexts{});
    ViewTexts to = RectangleOf(stop, "stop");
    to.width = from.width;
    to.height = from.height;
    if (const ViewReading last = ReadView(to); !last.view) throw py::value_error(last.error);
    ViewSweep zoom(from, to, frames);
    for (int frame = 1; frame + 1 < frames; ++frame) {
      const ViewReading reading = ReadView(zoom.Frame(frame));
      if (!reading.view) {
        throw py::value_error("frame " + std::to_string(frame + 1) +
                              " of the zoom: " + reading.error);
      }
    }
    return SweepFrames(std::move(request), {}, std::nullopt, std::move(zoom), frames);
  }
  if (!FindBoxField(name)) {
    throw py::value_error("the swept name must be a, b, c, d, M, N or view, not " +
                          QuotedInput(name));
  }
  const ParsedSweep parsed =
      ParseSweep(name + "=" + TextOf(start, "start") + ":" + TextOf(stop, "stop"));
  if (!parsed.sweep) throw py::value_error(parsed.error);
  std::optional<ViewTexts> view = ResolvedViewOf(request.view, std::nullopt);
  return SweepFrames(std::move(request), {*parsed.sweep}, std::move(view), std::nullopt, frames);
}

}  // namespace curvarium::python
