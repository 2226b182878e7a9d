// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/picture_document.h"

#include <stdexcept>
#include <utility>

#include "document/drawing_progress.h"
#include "document/view_drawing.h"
#include "drawing/drawing_area.h"
#include "files/area_image.h"
#include "files/picture_writer.h"
#include "files/plotter_svg.h"
#include "generators/driver.h"
#include "params/example_log.h"

namespace curvarium {

TimeOfDayClock SeedClock(std::optional<std::uint32_t> seed) {
  if (!seed) return SystemTimeOfDay;
  return [value = *seed] { return value; };
}

PictureDocument::PictureDocument(Options options)
    : state_(std::make_unique<ProgramState>(std::move(options.clock))),
      check_(std::move(options.check)) {
  state_->view = options.driver_view;
  if (options.painted) {
    StartLikeTheWindow(*state_);
  } else {
    FormCreate(*state_);
  }
  if (check_) state_->area.set_poll(check_);
  // Only what the generators draw is recorded, not the window's own first paint.
  if (options.record_svg) recorder_ = std::make_unique<SvgRecorder>(*state_);
  if (options.progress) {
    progress_ = std::make_unique<DrawingProgress>(*state_, std::move(options.progress),
                                                  options.progress_interval);
  }
}

PictureDocument::~PictureDocument() = default;

PictureDocument::PictureDocument(PictureDocument&&) noexcept = default;

PictureDocument& PictureDocument::operator=(PictureDocument&& other) noexcept {
  // The observers let go of their state before that state goes.
  progress_.reset();
  recorder_.reset();
  state_ = std::move(other.state_);
  recorder_ = std::move(other.recorder_);
  check_ = std::move(other.check_);
  progress_ = std::move(other.progress_);
  return *this;
}

GenerateOutcome PictureDocument::Generate(const GenerationChoice& choice, int row) {
  return Draw(GenerateStep(choice, row));
}

GenerateOutcome PictureDocument::Draw(const DrawStep& step) {
  return DrawOneStep(*state_, step);
}

PileOutcome PictureDocument::Draw(std::span<const DrawStep> steps, PileStop stop) {
  return DrawPile(*state_, steps, stop, check_);
}

PileOutcome PictureDocument::Replay(const PictureRecord& record) {
  // Set before anything is drawn, so a refused view throws with the area untouched. A record
  // without a view leaves the present one in force.
  if (record.view) SetView(record.view);
  return Draw(ReplaySteps(record), PileStop::kAtAnyError);
}

void PictureDocument::Clear() {
  ClearAreaAndPile(*state_);
}

std::optional<RecommendedPick> PictureDocument::PickRecommended(std::int32_t picture_type) {
  return PickRecommendedSet(picture_type, state_->params, state_->UsageCounts, state_->random);
}

std::optional<PictureRecord> PictureDocument::RecordAfter(const GenerationChoice& choice) const {
  if (!IsPictureType(choice.picture_type) ||
      PictureTypeOf(choice.picture_type).kind != PictureKind::kGrid) {
    return std::nullopt;
  }
  ParameterSet scratch = state_->params;
  try {
    if (!ReadParameters(choice.texts, choice.picture_type, scratch).accepted) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  PictureRecord record = state_->pile;
  GenerationRecord& generation = record.generations.emplace_back();
  generation.picture_type = choice.picture_type;
  generation.color_scheme = choice.color_scheme;
  generation.texts = choice.texts;
  generation.start_seed = state_->random.seed();
  generation.pen_x = std::int64_t{state_->surface.pen_x()} - DrawingArea::kOffset;
  generation.pen_y = std::int64_t{state_->surface.pen_y()} - DrawingArea::kOffset;
  return record;
}

const TimeOfDayClock& PictureDocument::Clock() const {
  return state_->random.clock();
}

void PictureDocument::WriteRasterFile(PictureFormat format, const ImageRows& rows, ByteSink& sink,
                                      std::optional<int> dots_per_inch) const {
  WriteRowsFile(format, rows, *state_, sink, dots_per_inch);
}

std::uint32_t PictureDocument::Seed() const {
  return state_->random.seed();
}

void PictureDocument::SetSeed(std::uint32_t seed) {
  state_->random.set_seed(seed);
}

void PictureDocument::SetView(const std::optional<ViewTexts>& view) {
  std::optional<ViewTexts> kept;
  if (view) {
    const ViewReading reading = ReadView(*view);
    if (!reading.view) throw ViewError(reading.error);
    // A default view is kept as nothing, so View() comes back empty and the output methods take
    // the plain area.
    if (!reading.view->IsDefault()) kept = view;
  }
  // Reached only once the reading has succeeded, which is how a refused view leaves the old one
  // standing. The stored pile gets the same view, so the two agree after this call.
  state_->pile.view = kept;
  state_->stored_pile.view = kept;
}

std::optional<PlaneView> PictureDocument::View() const {
  if (!state_->pile.view) return std::nullopt;
  // The pile holds the view's texts, not their reading, so they are read anew at each call.
  return ReadView(*state_->pile.view).view;
}

RgbImage PictureDocument::Pixels() const {
  if (const std::optional<PlaneView> view = View()) {
    return DrawnThroughView(state_->pile, state_->random.clock(), *view, 0, view->height(), check_);
  }
  return AreaImage(state_->surface);
}

RgbImage PictureDocument::AreaPixels() const {
  return AreaImage(state_->surface);
}

int PictureDocument::Width() const {
  const std::optional<PlaneView> view = View();
  return view ? view->width() : kAreaUnits;
}

int PictureDocument::Height() const {
  const std::optional<PlaneView> view = View();
  return view ? view->height() : kAreaUnits;
}

RgbImage PictureDocument::Rows(int first, int count) const {
  const int height = Height();
  if (first < 0 || count < 1 || first >= height || count > height - first) {
    throw std::out_of_range("rows " + std::to_string(first) + " to " +
                            std::to_string(first + count - 1) + " are outside a picture of " +
                            std::to_string(height) + " rows");
  }
  if (const std::optional<PlaneView> view = View()) {
    return DrawnThroughView(state_->pile, state_->random.clock(), *view, first, count, check_);
  }
  const RgbImage area = AreaImage(state_->surface);
  RgbImage band;
  band.width = area.width;
  band.height = count;
  band.pixels.assign(
      area.pixels.begin() + static_cast<std::ptrdiff_t>(area.Index(0, first)),
      area.pixels.begin() + static_cast<std::ptrdiff_t>(area.Index(0, first + count)));
  return band;
}

namespace {

// The area's pixels as rows, kept with the reader, since the document may draw on.
class KeptRows : public ImageRows {
 public:
  explicit KeptRows(RgbImage image) : image_(std::move(image)), rows_(image_) {}
  int width() const override { return image_.width; }
  int height() const override { return image_.height; }
  void ReadRow(int y, std::uint32_t* row) const override { rows_.ReadRow(y, row); }

 private:
  RgbImage image_;
  RgbImageRows rows_;
};

}  // namespace

std::unique_ptr<ImageRows> PictureDocument::RowReader() const {
  if (const std::optional<PlaneView> view = View()) {
    return std::make_unique<ViewRows>(state_->pile, state_->random.clock(), *view, kViewBandPixels,
                                      check_);
  }
  return std::make_unique<KeptRows>(AreaImage(state_->surface));
}

std::vector<std::uint8_t> PictureDocument::RgbBytes() const {
  const RgbImage image = Pixels();
  std::vector<std::uint8_t> bytes(image.pixels.size() * 3);
  std::uint8_t* byte = bytes.data();
  // The casts keep the low eight bits of each shift: 0x112233 gives 0x11, 0x22, 0x33.
  for (const std::uint32_t rgb : image.pixels) {
    *byte++ = static_cast<std::uint8_t>(rgb >> 16);
    *byte++ = static_cast<std::uint8_t>(rgb >> 8);
    *byte++ = static_cast<std::uint8_t>(rgb);
  }
  return bytes;
}

const PictureRecord& PictureDocument::Record() const {
  return state_->pile;
}

std::string PictureDocument::RecordLine() const {
  return state_->pile.generations.empty() ? "" : WriteRecordLine(state_->pile);
}

void PictureDocument::WriteFile(PictureFormat format, ByteSink& sink,
                                const FileOptions& options) const {
  if (options.rows) return WriteBand(format, *options.rows, sink, options);
  if (const std::optional<PlaneView> view = View()) {
    if (IsVectorFormat(format)) {
      throw ViewError(NoViewInFormatText(format));
    }
    WriteRowsFile(format,
                  ViewRows(state_->pile, state_->random.clock(), *view, kViewBandPixels, check_),
                  *state_, sink, options.dots_per_inch);
    return;
  }
  if (format == PictureFormat::kPlotterSvg) {
    WriteReplayedPlotterSvg(*state_, state_->pile, sink, options, check_);
    return;
  }
  if (format == PictureFormat::kSvg && !recorder_) {
    WriteReplayedSvg(*state_, state_->pile, sink, check_);
    return;
  }
  WritePictureFile(format, *state_, recorder_.get(), sink, options.dots_per_inch);
}

std::unique_ptr<PngRowWriter> PictureDocument::StartPngRows(ByteSink& sink) const {
  return std::make_unique<PngRowWriter>(Width(), Height(), PngTextsOf(*state_), sink);
}

void PictureDocument::WriteBand(PictureFormat format, const FileOptions::RowSpan& span,
                                ByteSink& sink, const FileOptions& options) const {
  if (format != PictureFormat::kPng && format != PictureFormat::kBmp) {
    throw ViewError("a band of rows is written as PNG or BMP");
  }
  const std::optional<PlaneView> view = View();
  const int width = view ? view->width() : kAreaUnits;
  const int height = view ? view->height() : kAreaUnits;
  if (span.first < 0 || span.first >= span.end || span.end > height) {
    throw ViewError("rows " + std::to_string(span.first) + ":" + std::to_string(span.end) +
                    " are not within the picture's " + std::to_string(height) + " rows");
  }
  const BandPlace band{span.first, span.end, width, height};
  const int rows = span.end - span.first;
  if (view) {
    WriteRowsFile(format,
                  ViewRows(state_->pile, state_->random.clock(), *view, span.first, rows,
                           kViewBandPixels, check_),
                  *state_, sink, options.dots_per_inch, band);
  } else {
    const AreaRows area(state_->surface);
    WriteRowsFile(format, RowRange(area, span.first, rows), *state_, sink, options.dots_per_inch,
                  band);
  }
}

void PictureDocument::WriteFile(PictureFormat format, ByteSink& sink,
                                std::optional<int> dots_per_inch) const {
  FileOptions options;
  options.dots_per_inch = dots_per_inch;
  WriteFile(format, sink, options);
}

std::string PictureDocument::FileBytes(PictureFormat format, const FileOptions& options) const {
  StringSink sink;
  WriteFile(format, sink, options);
  return sink.TakeBytes();
}

std::string PictureDocument::FileBytes(PictureFormat format,
                                       std::optional<int> dots_per_inch) const {
  StringSink sink;
  WriteFile(format, sink, dots_per_inch);
  return sink.TakeBytes();
}

namespace {

// Raises RecordError unless `pile`, the pile of `state` or that pile at the default view, was
// drawn again to its end as recorded.
void CheckReplayed(const PictureRecord& pile, const PileOutcome& replayed,
                   const ProgramState& replay) {
  if (!replayed.outcomes.empty() &&
      replayed.outcomes.back().result == GenerateOutcome::Result::kRecordError) {
    throw RecordError(replayed.outcomes.back().message);
  }
  // The elements are written under the record of the whole pile: a pile that does not replay to
  // its end would contradict it.
  if (replayed.outcomes.size() != pile.generations.size() || replay.pile != pile) {
    throw RecordError("the record does not draw again as recorded");
  }
}

std::string RecordOf(const PictureRecord& pile) {
  return pile.generations.empty() ? "" : WriteRecordLine(pile);
}

}  // namespace

void WriteReplayedSvg(const ProgramState& state, const PictureRecord& pile, ByteSink& sink,
                      const DrawingCheck& check) {
  // The description keeps the line "Save" would log for `state`.
  WriteSvgStart(sink, ExampleLogLine(state.params), RecordOf(pile));
  ProgramState replay(state.random.clock());
  StartLikeTheWindow(replay);
  if (check) replay.area.set_poll(check);
  PileOutcome replayed;
  {
    const SvgRecorder recorder(replay, sink);
    replayed = DrawPile(replay, ReplaySteps(pile), PileStop::kAtRefusal, check);
  }
  CheckReplayed(pile, replayed, replay);
  WriteSvgEnd(sink);
}

void WriteReplayedSvg(const ProgramState& state, ByteSink& sink) {
  WriteReplayedSvg(state, state.pile, sink);
}

void WriteReplayedPlotterSvg(const ProgramState& state, const PictureRecord& pile, ByteSink& sink,
                             const FileOptions& options, const DrawingCheck& check) {
  ProgramState replay(state.random.clock());
  StartLikeTheWindow(replay);
  if (check) replay.area.set_poll(check);
  PlotterSvgRecorder recorder(replay, options.dedupe);
  const PileOutcome replayed = DrawPile(replay, ReplaySteps(pile), PileStop::kAtRefusal, check);
  CheckReplayed(pile, replayed, replay);
  recorder.Write(sink, options, ExampleLogLine(state.params), RecordOf(pile));
}

void WriteReplayedPlotterSvg(const ProgramState& state, ByteSink& sink,
                             const FileOptions& options) {
  WriteReplayedPlotterSvg(state, state.pile, sink, options);
}

std::string ReplayedSvg(const ProgramState& state) {
  StringSink sink;
  WriteReplayedSvg(state, sink);
  return sink.TakeBytes();
}

}  // namespace curvarium
