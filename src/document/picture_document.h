// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "document/pile_drawing.h"
#include "files/file_options.h"
#include "files/image.h"
#include "files/output_file.h"
#include "files/picture_format.h"
#include "files/png_file.h"
#include "files/svg_recorder.h"
#include "generators/program_state.h"
#include "params/picture_record.h"
#include "params/recommended_sets.h"
#include "params/view.h"

namespace curvarium {

class DrawingProgress;

// The clock of a drawing: the time of day, or a fixed reading when a seed is given, so that
// every reseed yields the same seed and random pictures repeat.
TimeOfDayClock SeedClock(std::optional<std::uint32_t> seed);

// A picture as every front end draws it, without a window: a program started as the window
// starts, the generations drawn on its area since it was made or last cleared, and what can be
// taken from it (pixels, record, files). Each document is independent of every other, so
// documents may be drawn on different threads at once.
//
// The pile (the record of the area) follows the rules of Generate, ClearAreaAndPile and
// RestoreAreaAndPile (generators/recorded_generation.h): every generation that drew, also one
// cut short by an arithmetic error, joins it; a refused one does not; Clear empties it.
class PictureDocument {
 public:
  struct Options {
    Options(TimeOfDayClock clock = SystemTimeOfDay, bool record_svg = false,
            std::function<void()> progress = {}, std::uint32_t progress_interval = 1 << 14)
        : clock(std::move(clock)),
          record_svg(record_svg),
          progress(std::move(progress)),
          progress_interval(progress_interval) {}

    // What every reseed reads; a fixed reading makes every reseed give the same seed.
    TimeOfDayClock clock = SystemTimeOfDay;
    // Keep an SVG drawing of everything the generators draw from now on, for FileBytes(kSvg).
    bool record_svg = false;
    // Called between generations, before each band of a view and, within a generation, after
    // every DrawingTarget::kPollInterval drawing calls, whenever this document draws
    // (pile_drawing.h); a drawing it stops by raising leaves the document to be thrown away.
    DrawingCheck check;
    // Called after every `progress_interval` points and lines the generators draw on the area,
    // so that a front end can show the picture growing (Pixels may be read from it). Drawing
    // through a view calls it not.
    std::function<void()> progress;
    std::uint32_t progress_interval = 1 << 14;
    // Started as the window is before the user can press anything, its first paint done
    // (indicator, frame, white area), as every headless front end starts; false for a window
    // that paints the document (Paint) whenever its window system asks, the first time too.
    bool painted = true;
    // Shown the caption of "Generate!" and the busy look as each generation starts and ends.
    DriverView* driver_view = nullptr;
  };

  PictureDocument() : PictureDocument(Options{}) {}
  explicit PictureDocument(Options options);
  ~PictureDocument();
  PictureDocument(PictureDocument&&) noexcept;
  PictureDocument& operator=(PictureDocument&&) noexcept;

  // "Generate!" with the lists' selections and the boxes' texts, after "Get Random Recommended
  // Parameters" handed out `row` (1 to 38; 0 for none).
  GenerateOutcome Generate(const GenerationChoice& choice, int row = 0);
  // One step, or steps in order up to where `stop` says (pile_drawing.h).
  GenerateOutcome Draw(const DrawStep& step);
  PileOutcome Draw(std::span<const DrawStep> steps, PileStop stop);
  // Draws the record's pile again on the area as it stands, stopping at the first generation
  // that does not end as drawn.
  PileOutcome Replay(const PictureRecord& record);
  // "Clear".
  void Clear();

  // "Get Random Recommended Parameters" with `picture_type` selected: reseeds from the clock
  // and hands out the least used row of that type as the window does, counting its use, with
  // the texts and the scheme the controls then show; nothing when the type has no row. Drawing
  // it is Generate({picture_type, pick.color_scheme, pick.texts}, pick.row).
  std::optional<RecommendedPick> PickRecommended(std::int32_t picture_type);

  // The record Generate(choice) would leave, worked out without drawing, for the grid pictures
  // (PictureKind::kGrid: CircleSquare, the Mandelbrot set), whose generation takes no reseed
  // and leaves the pen where it was: the record so far and the choice with the seed and pen as
  // they stand.
  // Nothing for the other types, and for texts the reading refuses.
  std::optional<PictureRecord> RecordAfter(const GenerationChoice& choice) const;

  // What every reseed reads.
  const TimeOfDayClock& Clock() const;

  // The random seed as it stands, and setting it, as the next generation starts from it.
  std::uint32_t Seed() const;
  void SetSeed(std::uint32_t seed);

  // The view the area is seen through from now on (nothing or the default view: the area as
  // drawn). It becomes part of the record; Pixels, RgbBytes and the files of BMP, PNG and GIF
  // then show the pile drawn again through it. Raises ViewError, keeping the view it had,
  // when ReadView refuses it.
  void SetView(const std::optional<ViewTexts>& view);
  // The view as read, nothing for the default.
  std::optional<PlaneView> View() const;

  // The 401 x 401 area (or the view's raster), row-major from the top-left: 0xRRGGBB per pixel,
  // or three bytes (red, green, blue) per pixel in one contiguous buffer.
  RgbImage Pixels() const;
  std::vector<std::uint8_t> RgbBytes() const;
  // The 401 x 401 area as drawn, whatever view it is seen through: while a pile is drawn, the
  // pile as far as it has come (Options::progress may read it).
  RgbImage AreaPixels() const;
  // The size of Pixels: 401 x 401, or the view's raster.
  int Width() const;
  int Height() const;
  // Rows first .. first + count - 1 of Pixels (count >= 1, within Height), for a front end
  // that streams a raster of any size a band at a time: through a view, each call draws the
  // pile again for those rows only, so memory stays near the band; on threads of their own,
  // documents draw bands at once. Raises std::out_of_range for rows outside the raster.
  RgbImage Rows(int first, int count) const;
  // Pixels as rows read in order, drawn a band of at most kViewBandPixels at a time through a
  // view, for an encoder that takes a raster row by row. It reads this document's record and
  // view as they are when it is made.
  std::unique_ptr<ImageRows> RowReader() const;

  // The generations on the area since it was made or last cleared, and that record as one
  // line (empty when there is none).
  const PictureRecord& Record() const;
  std::string RecordLine() const;

  // The file of the area in `format`, as the renderer writes it. Without record_svg, the SVG
  // is made by drawing the pile again while recording, each element written as it comes; a
  // plotter SVG is always drawn again, laid out as `options` say. A PNG or BMP records the
  // print resolution of `options` when given. Raises ViewError for a view in a vector format.
  void WriteFile(PictureFormat format, ByteSink& sink, const FileOptions& options) const;
  void WriteFile(PictureFormat format, ByteSink& sink,
                 std::optional<int> dots_per_inch = std::nullopt) const;
  std::string FileBytes(PictureFormat format, const FileOptions& options) const;
  std::string FileBytes(PictureFormat format,
                        std::optional<int> dots_per_inch = std::nullopt) const;

  // Rows span.first .. span.end - 1 of the area or the view's raster as a band file (PNG or
  // BMP), as WriteFile writes it with FileOptions::rows. Raises ViewError for rows outside the
  // raster or another format.
  void WriteBand(PictureFormat format, const FileOptions::RowSpan& span, ByteSink& sink,
                 const FileOptions& options) const;

  // The file of `rows`, a raster this document's pile was drawn on elsewhere (BMP, PNG or GIF),
  // carrying this document's examples-log line and record as WriteFile's files do.
  void WriteRasterFile(PictureFormat format, const ImageRows& rows, ByteSink& sink,
                       std::optional<int> dots_per_inch = std::nullopt) const;

  // For a window that shows the document's surface: the area (at kAreaOffset, catalogue.h), its
  // frame and the indicator figures on the client surface, as the window shows them, row-major
  // from the top-left, 0xRRGGBB per pixel.
  RgbImage SurfacePixels() const;
  // The window's background under everything, before a Paint: the whole surface in `rgb`
  // (0xRRGGBB).
  void FillSurface(std::uint32_t rgb);
  // The paint of the window: the indicator figures green, the frame, and the area whitened and
  // painted back from the store (not on the very first paint), the pile then being the
  // generations behind the store.
  void Paint();
  // Draws the pile on the area again as the view shows it: at the default view the area is
  // cleared and the pile drawn again up to its first refusal; through another view the view's
  // raster, 401 x 401, replaces the area's pixels and is captured into the store.
  void DrawAreaThroughView();
  // The outcome Generate(choice) would report if the reading refuses the texts, read into the
  // parameter set as it stands, without drawing; nothing when they are accepted.
  std::optional<GenerateOutcome> RefusalOf(const GenerationChoice& choice) const;
  // "Save": the examples-log line of the parameters as they stand, then the area as the surface
  // shows it in the next free picNNN.bmp of `folder`; returns the confirmation to show. Raises
  // RunError as SaveExample does (files/picture_file.h).
  std::string Save(const std::filesystem::path& folder = ".") const;
  // The area as the surface shows it, whatever view it was drawn through, as a BMP, PNG or GIF
  // file with the record and the examples-log line.
  void WriteArea(PictureFormat format, ByteSink& sink) const;
  // The SVG or plotter SVG (at 96 units per inch unless `options` say otherwise) of the whole
  // drawing, whatever view is shown: the pile drawn again at the default view, under its record
  // without the view.
  void WriteWholeDrawing(PictureFormat format, ByteSink& sink,
                         const FileOptions& options = {}) const;
  // The PNG of Pixels' raster written as its rows come, for rows drawn elsewhere (by other
  // documents, a band at a time): this document's texts as WriteFile's PNG carries them.
  std::unique_ptr<PngRowWriter> StartPngRows(ByteSink& sink) const;

  // Tests look at the program inside (tests/document_peer.h).
  friend struct DocumentPeer;

 private:
  std::unique_ptr<ProgramState> state_;
  DrawingCheck check_;
  // Declared after the state they observe; the progress passes points on to the recorder.
  std::unique_ptr<SvgRecorder> recorder_;
  std::unique_ptr<DrawingProgress> progress_;
};

// A view that ReadView refuses, or a file a view cannot be written as; the text says why.
class ViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The SVG of the pile on `state`'s area, drawn again from its record on a fresh program with a
// recorder watching, its description the examples-log line of `state`'s parameters. The
// elements go to `sink` as they are drawn, so memory does not grow with the picture. Raises
// RecordError when a generation does not replay as recorded; `sink` then holds a part.
void WriteReplayedSvg(const ProgramState& state, ByteSink& sink);
std::string ReplayedSvg(const ProgramState& state);
// The same for `pile` in place of the pile on `state`'s area, calling `check` as a document's
// drawing does (pile_drawing.h).
void WriteReplayedSvg(const ProgramState& state, const PictureRecord& pile, ByteSink& sink,
                      const DrawingCheck& check = {});

// The plotter SVG of the pile on `state`'s area (plotter_svg.h), drawn again in the same way and
// laid out as `options` say. Its layers are complete only at the end, so it is written whole.
void WriteReplayedPlotterSvg(const ProgramState& state, ByteSink& sink, const FileOptions& options);
void WriteReplayedPlotterSvg(const ProgramState& state, const PictureRecord& pile, ByteSink& sink,
                             const FileOptions& options, const DrawingCheck& check = {});

}  // namespace curvarium
