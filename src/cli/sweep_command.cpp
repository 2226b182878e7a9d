// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sweep_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/frame_names.h"
#include "cli/ordered_work.h"
#include "cli/output_folders.h"
#include "cli/pending_file.h"
#include "cli/progress_line.h"
#include "cli/render.h"
#include "cli/render_command.h"
#include "cli/view_file.h"
#include "document/animation.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "document/texts.h"
#include "document/view_drawing.h"
#include "files/animation_writer.h"
#include "files/gif_file.h"
#include "files/output_file.h"

namespace curvarium {

namespace {

// The largest raster a pile through a view keeps whole between its frames (64 MB).
constexpr std::size_t kKeptRasterPixels = std::size_t{1} << 24;

// Frames finished ahead of the one being written, per worker.
constexpr int kFramesAheadPerWorker = 2;

// The frames of one sweep: the request of each and how messages name it.
class Frames {
 public:
  Frames(const CommandLine& command, std::uint32_t seed)
      : command_(command), seed_(seed), view_(ViewToDraw(command.view, nullptr)) {
    if (command.sweep.view_to) {
      zoom_.emplace(view_.value_or(ViewTexts{}), *command.sweep.view_to, count());
    }
  }

  int count() const { return command_.sweep.frames; }

  PictureRequest Request(int frame) const {
    PictureRequest request = command_.picture;
    request.texts = FrameTexts(request.texts, command_.sweep.sweeps, frame, count());
    return request;
  }

  // Every frame is drawn through the same view (not a zoom).
  bool OneView() const { return !zoom_; }

  // The view frame `frame` is drawn through; nothing for the default.
  std::optional<ViewTexts> View(int frame) const {
    if (!zoom_) return view_;
    return zoom_->Frame(frame);
  }

  // How each frame's file records its printing.
  FileOptions file_options() const { return FileOptionsOf(command_); }

  // "frame 7 of 60 (c=4.2)", "frame 2 of 9 (view=50:50:351:351)".
  std::string Label(int frame) const {
    std::string label =
        "frame " + std::to_string(frame + 1) + " of " + std::to_string(count()) + " (";
    const char* separator = "";
    for (const ParameterSweep& sweep : command_.sweep.sweeps) {
      label += separator;
      label += FieldOf(sweep.box).name;
      label += "=" + SweptText(sweep, frame, count());
      separator = ", ";
    }
    if (zoom_) {
      label += separator;
      label += "view=" + RectangleText(zoom_->Frame(frame));
    }
    return label + ")";
  }

  // A fresh program started as the window starts, whose every reseed yields the run's seed.
  std::shared_ptr<PictureDocument> FreshDocument() const {
    return std::make_shared<PictureDocument>(PictureDocument::Options{SeedClock(seed_), false});
  }

  // The frame drawn as the first on a fresh program starts from --start-seed when given.
  DrawStep Step(int frame, bool first_on_program) const {
    DrawStep step = RequestStep(Request(frame));
    if (first_on_program) step.start_seed = command_.start_seed;
    return step;
  }

 private:
  const CommandLine& command_;
  std::uint32_t seed_;
  std::optional<ViewTexts> view_;
  std::optional<ViewSweep> zoom_;
};

// Reads and tests every frame's texts as "Generate!" would, drawing nothing. Returns the exit
// status of the first frame that fails, after reporting it.
std::optional<int> CheckEveryFrame(const Frames& frames, std::ostream& err) {
  for (int frame = 0; frame < frames.count(); ++frame) {
    const PictureRequest request = frames.Request(frame);
    const std::optional<GenerateOutcome> refusal = RefusalOf(
        {request.picture_type.value_or(-1), request.color_scheme, request.texts}, request.row);
    if (!refusal) continue;
    if (refusal->result == GenerateOutcome::Result::kRejected) {
      err << kProgramName << ": " << frames.Label(frame) << " refused:\n"
          << OutcomeText(*refusal) << '\n';
      return kExitRejected;
    }
    err << kProgramName << ": " << frames.Label(frame) << ": " << OutcomeText(*refusal) << '\n';
    return kExitArithmetic;
  }
  return std::nullopt;
}

// One finished frame: how its drawing ended and what goes into its file.
struct FrameResult {
  GenerateOutcome outcome;
  PendingFile file;  // a file of its own; empty when the drawing failed or none is wanted
  std::optional<CompressedGifFrame> animation_frame;
  std::optional<RgbImage> pixels;  // a frame of an animation written through its library
  std::string record;              // for an animation: what the frame adds to the area
};

// Where the frames go.
enum class FrameOutput {
  kAnimation,         // one animated GIF
  kLibraryAnimation,  // one animated WebP, WebM or MP4
  kEveryFrame,        // a file per frame
  kLastFrame,         // one file: the final pile, or the only frame
};

// Draws frames and turns them into what their output needs: each frame on a fresh program of
// its own, or, for a pile, every frame on one program in order (a pile's SVG is written from
// that program before the next frame is drawn).
class FrameDrawer {
 public:
  FrameDrawer(const Frames& frames, FrameOutput output, PictureFormat format, bool pile)
      : frames_(frames), output_(output), format_(format), pile_(pile) {}

  FrameResult Draw(int frame) {
    const bool fresh = !pile_ || !document_;
    if (fresh) document_ = frames_.FreshDocument();
    document_->SetView(frames_.View(frame));
    FrameResult result{
        document_->Draw(frames_.Step(frame, fresh)), {}, std::nullopt, std::nullopt, ""};
    if (result.outcome.result != GenerateOutcome::Result::kDrawn) return result;
    if (fresh) StartKeptRaster();
    // The pile's raster gets the frame's generation only; without it the whole pile is drawn
    // again through the view for the frame's picture.
    if (kept_ && kept_->Add(document_->Record().generations.back()).result !=
                     GenerateOutcome::Result::kDrawn) {
      kept_.reset();
    }
    switch (output_) {
      case FrameOutput::kAnimation:
      case FrameOutput::kLibraryAnimation:
        if (kept_ && output_ == FrameOutput::kAnimation) {
          result.animation_frame = CompressGifFrame(*kept_, AnimationPalette());
        } else if (kept_) {
          result.pixels = RgbImage(kept_->width(), kept_->height());
          for (int y = 0; y < kept_->height(); ++y) {
            kept_->ReadRow(y, &result.pixels->pixels[result.pixels->Index(0, y)]);
          }
        } else if (output_ == FrameOutput::kAnimation) {
          result.animation_frame = AnimationFrameOf(*document_);
        } else {
          result.pixels = document_->Pixels();
        }
        result.record =
            WriteRecordLine({{document_->Record().generations.back()}, document_->Record().view});
        break;
      case FrameOutput::kLastFrame:
        if (frame != frames_.count() - 1) break;
        [[fallthrough]];
      case FrameOutput::kEveryFrame:
        if (kept_) {
          StringSink bytes;
          document_->WriteRasterFile(format_, *kept_, bytes, frames_.file_options().dots_per_inch);
          result.file = PendingFile(bytes.TakeBytes());
        } else {
          result.file = PendingFile(document_, format_, frames_.file_options());
        }
        break;
    }
    return result;
  }

 private:
  // A pile through one view keeps the view's raster, when it is small enough to be held
  // whole, and draws each frame's generation onto it: time linear in the frames.
  void StartKeptRaster() {
    kept_.reset();
    const std::optional<PlaneView> view = document_->View();
    if (!pile_ || !view || !frames_.OneView() || IsVectorFormat(format_) ||
        static_cast<std::size_t>(view->width()) * static_cast<std::size_t>(view->height()) >
            kKeptRasterPixels) {
      return;
    }
    kept_ = std::make_unique<KeptViewRaster>(*view, document_->Clock());
  }

  const Frames& frames_;
  FrameOutput output_;
  PictureFormat format_;
  bool pile_;
  std::shared_ptr<PictureDocument> document_;
  std::unique_ptr<KeptViewRaster> kept_;
};

}  // namespace

int RenderSweep(const CommandLine& command, const Reporting& reporting) {
  std::ostream& err = reporting.err;
  // Without --seed the clock is read once, so every frame draws with the same seed.
  const Frames frames(command, command.seed.value_or(SystemTimeOfDay()));
  if (const std::optional<int> refused = CheckEveryFrame(frames, err)) return *refused;

  const FrameNamePattern pattern = *FrameNamePattern::Parse(command.output).pattern;
  const std::string first_name = pattern.Name(1);
  const std::optional<AnimationFormat> library_animation =
      pattern.numbered() ? std::nullopt : AnimationFormatOfFileName(first_name);
  const PictureFormat format = FormatOfFileName(first_name).value_or(PictureFormat::kPng);
  const bool pile = command.sweep.pile;
  const FrameOutput output = pattern.numbered()            ? FrameOutput::kEveryFrame
                             : IsAnimationName(first_name) ? FrameOutput::kAnimation
                             : library_animation           ? FrameOutput::kLibraryAnimation
                                                           : FrameOutput::kLastFrame;
  // Every frame's folder is made before the first frame is drawn: a %d in a folder's name
  // gives each frame a folder of its own.
  OutputFolders folders;
  for (int frame = 0; frame < (pattern.numbered() ? frames.count() : 1); ++frame) {
    folders.MakeFolderOf(pattern.Name(frame + 1));
  }
  std::optional<AnimationFile> animation;
  const std::optional<ViewTexts> size = frames.View(0);
  const int width = size ? size->width : kAreaUnits;
  const int height = size ? size->height : kAreaUnits;
  if (output == FrameOutput::kAnimation) {
    animation.emplace(first_name, command.sweep.delay_ms, width, height);
  }
  // The library's writer is made before the first frame is drawn, so a codec it lacks is
  // reported at once; the file is written only when every frame is in.
  std::optional<OutputFile> library_file;
  std::unique_ptr<AnimationWriter> library_writer;
  if (library_animation) {
    library_file.emplace(first_name);
    try {
      library_writer = MakeAnimationWriter(*library_animation, *library_file,
                                           {width, height, command.sweep.delay_ms});
    } catch (const AnimationError& error) {
      throw OutputError("cannot write " + first_name + ": " + error.what());
    }
  }

  ProgressLine progress(err, reporting.progress, "frame", frames.count());
  int status = kExitWritten;
  int drawn = 0;
  // The frames of a pile build on each other and are drawn in order by one drawer; other
  // frames are drawn by as many workers as asked, each frame on a fresh program.
  std::optional<FrameDrawer> pile_drawer;
  if (pile) pile_drawer.emplace(frames, output, format, true);
  const unsigned workers = pile ? 1 : WorkerCount(command.workers);
  const auto produce = [&](int frame) {
    if (pile_drawer) return pile_drawer->Draw(frame);
    return FrameDrawer(frames, output, format, false).Draw(frame);
  };
  const auto consume = [&](int frame, FrameResult& result) {
    if (result.outcome.result != GenerateOutcome::Result::kDrawn) {
      progress.Finish();
      err << kProgramName << ": " << frames.Label(frame) << ": " << OutcomeText(result.outcome)
          << '\n';
      status = kExitArithmetic;
      return false;
    }
    if (result.animation_frame) animation->Add(*result.animation_frame, result.record);
    if (result.pixels) library_writer->Add(*result.pixels, result.record);
    if (!result.file.empty()) result.file.Write(pattern.Name(frame + 1));
    drawn = frame + 1;
    progress.Update(drawn);
    return true;
  };
  // Only as many frames are under way as fit the memory of a few, however many workers.
  std::vector<std::size_t> frame_bytes;
  for (int frame = 0; frame < frames.count(); ++frame) {
    frame_bytes.push_back(PendingFileBytes(
        frames.View(frame), output == FrameOutput::kAnimation ? PictureFormat::kGif : format));
    // A frame for a library's writer waits as its pixels, four bytes each.
    if (output == FrameOutput::kLibraryAnimation) {
      frame_bytes.back() += 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
  }
  InFlight in_flight;
  in_flight.item_bytes = [&](int frame) { return frame_bytes[static_cast<std::size_t>(frame)]; };
  RunInOrder<FrameResult>(frames.count(), workers,
                          static_cast<int>(workers) * kFramesAheadPerWorker, produce, consume,
                          in_flight);
  progress.Finish();

  // The frames before an error are kept; an animation without a frame is no file.
  if (animation && drawn > 0) animation->Finish();
  if (library_writer && drawn > 0) {
    try {
      library_writer->Finish();
    } catch (const AnimationError& error) {
      throw OutputError("cannot write " + first_name + ": " + error.what());
    }
    library_file->Commit();
  }
  if (output == FrameOutput::kLastFrame && drawn > 0 && drawn < frames.count()) {
    // A pile stopped by an error: its file shows the frames before the error, drawn again.
    FrameDrawer again(frames, FrameOutput::kEveryFrame, format, true);
    FrameResult before;
    for (int frame = 0; frame < drawn; ++frame) before = again.Draw(frame);
    before.file.Write(first_name);
  }
  return status;
}

}  // namespace curvarium
