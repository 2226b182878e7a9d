// SPDX-License-Identifier: GPL-3.0-or-later
// The document's calls for a window that shows its client surface: the paint, the area drawn
// through a view, "Save" and the files the window exports of what it shows.
#include <algorithm>

#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "document/view_drawing.h"
#include "files/area_image.h"
#include "files/picture_file.h"
#include "files/picture_writer.h"
#include "generators/driver.h"

namespace curvarium {

RgbImage PictureDocument::SurfacePixels() const {
  const ClientSurface& surface = state_->surface;
  RgbImage image(surface.width(), surface.height());
  std::transform(surface.pixels().begin(), surface.pixels().end(), image.pixels.begin(),
                 [](Colour colour) { return ToRgb(colour); });
  return image;
}

void PictureDocument::FillSurface(std::uint32_t rgb) {
  // ToRgb swaps red and blue, so it also turns 0xRRGGBB into a colour.
  state_->surface.Fill(ToRgb(rgb));
}

void PictureDocument::Paint() {
  PaintArea(*state_);
}

void PictureDocument::DrawAreaThroughView() {
  const PictureRecord pile = state_->pile;
  const std::optional<PlaneView> view = View();
  if (!view) {
    // The area itself is the default view: the pile is drawn on it again.
    ClearAreaAndPile(*state_);
    if (!pile.generations.empty()) {
      DrawPile(*state_, ReplaySteps(pile), PileStop::kAtRefusal, check_);
    }
    return;
  }
  const RgbImage image =
      DrawnThroughView(pile, state_->random.clock(), *view, 0, DrawingArea::kSize, check_);
  for (int y = 0; y < image.height; ++y) {
    // ToRgb swaps red and blue, so it also turns 0xRRGGBB back into a colour.
    for (int x = 0; x < image.width; ++x) state_->area.PlotPoint(x, y, ToRgb(image.at(x, y)));
  }
  state_->area.CaptureArea();
}

std::optional<GenerateOutcome> PictureDocument::RefusalOf(const GenerationChoice& choice) const {
  return curvarium::RefusalOf(state_->params, choice);
}

std::string PictureDocument::Save(const std::filesystem::path& folder) const {
  return SaveExample(state_->params, state_->surface, folder);
}

void PictureDocument::WriteArea(PictureFormat format, ByteSink& sink) const {
  WriteRowsFile(format, AreaRows(state_->surface), *state_, sink);
}

void PictureDocument::WriteWholeDrawing(PictureFormat format, ByteSink& sink,
                                        const FileOptions& options) const {
  PictureRecord pile = state_->pile;
  pile.view.reset();
  if (format == PictureFormat::kPlotterSvg) {
    WriteReplayedPlotterSvg(*state_, pile, sink, options);
  } else {
    WriteReplayedSvg(*state_, pile, sink);
  }
}

}  // namespace curvarium
