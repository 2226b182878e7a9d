// SPDX-License-Identifier: GPL-3.0-or-later
// The document's calls for a window that shows its surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/catalogue.h"
#include "document/picture_document.h"
#include "document_peer.h"
#include "drawing/colours.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

using Result = GenerateOutcome::Result;

const GenerationChoice kMandelbrotRandom{kMandelbrot, kSchemeRandom, {"", "", "", "", "", "60"}};
const GenerationChoice kCornersSet{kCorners, kSchemeInOrder, {"12", "19", "2", "21", "1", "23"}};
const ViewTexts kZoomed{"30.5", "-20", "390", "300", kAreaUnits, kAreaUnits};

// What the driver shows of itself, in order: each caption, and "busy" for each busy look.
class LookRecorder : public DriverView {
 public:
  void SetGenerateCaption(std::string_view caption) override { looks.emplace_back(caption); }
  void ShowBusyLookNow() override { looks.emplace_back("busy"); }
  std::vector<std::string> looks;
};

// The area as the window shows it, cut from the document's client surface.
RgbImage ShownArea(const PictureDocument& document) {
  const RgbImage surface = document.SurfacePixels();
  RgbImage area(kAreaUnits, kAreaUnits);
  for (int y = 0; y < kAreaUnits; ++y) {
    for (int x = 0; x < kAreaUnits; ++x) {
      area.set(x, y, surface.at(x + kAreaOffset, y + kAreaOffset));
    }
  }
  return area;
}

PictureDocument::Options WindowOptions(DriverView* view) {
  PictureDocument::Options options(SeedClock(7));
  options.painted = false;
  options.driver_view = view;
  return options;
}

// A document started for a window is painted by it: its first paint leaves the area white and
// only later paints bring the store back, while a headless document has had its first paint.
// Its generations show the driver's looks and draw what a headless document draws.
TEST(WindowCallsTest, AWindowsDocumentWaitsForItsFirstPaintAndShowsTheDriversLooks) {
  LookRecorder recorder;
  PictureDocument window(WindowOptions(&recorder));
  PictureDocument headless({SeedClock(7), false});
  for (PictureDocument* document : {&window, &headless}) {
    DocumentPeer::State(*document).area.AreaPixels()[5 * kAreaUnits + 7] = kBlue;
  }
  const ProgramState& shown = DocumentPeer::State(window);

  // The background and the surface's pixels are 0xRRGGBB, the colours inside 0xBBGGRR.
  window.FillSurface(0x123456);
  window.Paint();
  EXPECT_EQ(shown.area.ShownPixel(5, 7), kWhite);
  EXPECT_EQ(shown.surface.GetPixel(0, 0), Colour{0x563412});
  EXPECT_EQ(window.SurfacePixels().at(0, 0), 0x123456u);
  EXPECT_EQ(window.SurfacePixels().at(9, 9), ToRgb(kGrey));
  DocumentPeer::State(window).surface.SetPixel(0, 1, kBlue);
  EXPECT_EQ(window.SurfacePixels().at(0, 1), 0x0000FFu);
  EXPECT_EQ(window.SurfacePixels().at(448, 391), ToRgb(kGreen));
  window.Paint();
  EXPECT_EQ(shown.area.ShownPixel(5, 7), kBlue);
  headless.Paint();
  EXPECT_EQ(DocumentPeer::State(headless).area.ShownPixel(5, 7), kBlue);

  window.Clear();
  headless.Clear();
  ASSERT_EQ(window.Generate(kCornersSet).result, Result::kDrawn);
  ASSERT_EQ(headless.Generate(kCornersSet).result, Result::kDrawn);
  EXPECT_EQ(recorder.looks, (std::vector<std::string>{kWorkingCaption, "busy", kGenerateCaption}));
  EXPECT_TRUE(window.Pixels() == headless.Pixels());
  EXPECT_EQ(window.RecordLine(), headless.RecordLine());
}

// Through a view, the area shows the view's raster and keeps it on a repaint; back at the
// default view, it shows the pile drawn again, the pile itself unchanged.
TEST(WindowCallsTest, TheAreaDrawnThroughAViewShowsItsRasterAndKeepsIt) {
  PictureDocument document({SeedClock(3), false});
  ASSERT_EQ(document.Generate(kMandelbrotRandom).result, Result::kDrawn);
  ASSERT_EQ(document.Generate(kCornersSet).result, Result::kDrawn);
  const RgbImage drawn = ShownArea(document);
  const PictureRecord pile = document.Record();

  document.SetView(kZoomed);
  document.DrawAreaThroughView();
  const RgbImage zoomed = ShownArea(document);
  EXPECT_TRUE(zoomed == document.Pixels());
  EXPECT_FALSE(zoomed == drawn);
  document.Paint();
  EXPECT_TRUE(ShownArea(document) == zoomed);

  document.SetView(std::nullopt);
  document.DrawAreaThroughView();
  EXPECT_TRUE(ShownArea(document) == drawn);
  EXPECT_EQ(document.Record(), pile);
}

// Whatever view the area shows, its raster file is the file of the view and the SVGs hold the
// whole drawing under the record of the default view.
TEST(WindowCallsTest, FilesOfTheShownAreaAndOfTheWholeDrawing) {
  PictureDocument document({SeedClock(3), false});
  ASSERT_EQ(document.Generate(kMandelbrotRandom).result, Result::kDrawn);
  ASSERT_EQ(document.Generate(kCornersSet).result, Result::kDrawn);
  const std::string svg = document.FileBytes(PictureFormat::kSvg);
  const std::string plotter = document.FileBytes(PictureFormat::kPlotterSvg);
  auto whole = [&document](PictureFormat format) {
    StringSink sink;
    document.WriteWholeDrawing(format, sink);
    return sink.TakeBytes();
  };
  auto area = [&document](PictureFormat format) {
    StringSink sink;
    document.WriteArea(format, sink);
    return sink.TakeBytes();
  };

  for (const std::optional<ViewTexts>& view :
       {std::optional<ViewTexts>{}, std::optional<ViewTexts>{kZoomed}}) {
    document.SetView(view);
    document.DrawAreaThroughView();
    EXPECT_EQ(whole(PictureFormat::kSvg), svg);
    EXPECT_EQ(whole(PictureFormat::kPlotterSvg), plotter);
    for (const PictureFormat format : {PictureFormat::kPng, PictureFormat::kBmp}) {
      EXPECT_EQ(area(format), document.FileBytes(format));
    }
  }
  EXPECT_NE(document.RecordLine().find("view="), std::string::npos);
}

}  // namespace
}  // namespace curvarium
