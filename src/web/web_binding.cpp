// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_binding.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/catalogue.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "document/texts.h"
#include "files/picture_source.h"
#include "web/catalogue_json.h"
#include "web/json_text.h"
#include "web/view_fitting.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The worker's hook for a picture growing while it is drawn; it reads the pixels itself.
EM_JS(void, ReportDrawingProgress, (), {
  if (Module["onDrawingProgress"]) Module["onDrawingProgress"]();
});
#else
// Outside Emscripten there is no page to tell, so the same drawing code runs with a tick that does
// nothing.
static void ReportDrawingProgress() {}
#endif

namespace curvarium {
namespace {

// Points and lines between two looks at the clock: a few milliseconds of drawing.
constexpr std::uint32_t kProgressInterval = 1 << 14;

struct WebSession {
  PictureDocument document{{SystemTimeOfDay, false, ReportDrawingProgress, kProgressInterval}};
  std::string message;
  std::string record;
  std::string file;
  std::string shown;
  std::string picked;
  std::string nudged;
  std::string panel;
  std::string view;
  std::string predicted;
  std::vector<std::uint8_t> rgba;
  // The page's area in device pixels: a record without a view is shown on it.
  int area_side = kAreaUnits;
  // The poster being written, its document, and the bytes of it not yet taken.
  std::unique_ptr<PngRowWriter> poster;
  std::optional<PictureDocument> poster_document;
  StringSink poster_bytes;
};

// Created at first use and kept until the program ends, which the pointers handed to the page rely
// on.
WebSession& Session() {
  static WebSession session;
  return session;
}

// The choices as a JSON array: type, scheme and the six box texts, which may hold any byte.
std::string ChoiceLine(std::int32_t type, std::int32_t scheme, const EditTexts& texts) {
  std::string line = '[' + std::to_string(type) + ',' + std::to_string(scheme);
  for (const BoxField& box : kBoxFields) line += ',' + JsonString(BoxText(texts, box.field));
  return line + ']';
}

void Show(const GenerationRecord& generation) {
  Session().shown = ChoiceLine(generation.picture_type, generation.color_scheme, generation.texts);
}

// Sets the message anew for every outcome, so a text from an earlier failure does not outlive the
// next drawing.
int Report(const GenerateOutcome& outcome) {
  Session().message = OutcomeText(outcome);
  return static_cast<int>(outcome.result);
}

int ReportRecordError(const std::exception& error) {
  Session().message = error.what();
  return static_cast<int>(GenerateOutcome::Result::kRecordError);
}

// The view a record without one is shown through: the whole area at the page's area size, no
// view at all when that is the area's own 401 x 401.
std::optional<ViewTexts> AreaView() {
  const int side = Session().area_side;
  if (side == kAreaUnits) return std::nullopt;
  ViewTexts whole;
  whole.width = whole.height = side;
  return whole;
}

// The view sees the whole area, 0:0:401:401, at whatever size.
bool ShowsWholeArea(ViewTexts view) {
  view.width = view.height = kAreaUnits;
  const ViewReading reading = ReadView(view);
  return reading.view && reading.view->IsDefault();
}

int ShowView(std::optional<ViewTexts> view) {
  if (view && TooLargeToShow(*view)) FitViewTo(*view, Session().area_side);
  try {
    Session().document.SetView(view ? view : AreaView());
  } catch (const ViewError& error) {
    Session().message = error.what();
    return static_cast<int>(GenerateOutcome::Result::kRejected);
  }
  Session().message.clear();
  return static_cast<int>(GenerateOutcome::Result::kDrawn);
}

// value_or() evaluates its argument even when a view is set, so the default ViewTexts must read as
// a valid view at every call.
PlaneView ShownView() {
  return Session().document.View().value_or(*ReadView(ViewTexts{}).view);
}

// The choices for the controls are stored before the view is tried, so they name the record's last
// generation even when the view is refused and nothing is drawn. ShowView() has already set the
// message in that case.
int DrawRecord(const PictureRecord& record) {
  Show(record.generations.back());
  if (ShowView(record.view) != static_cast<int>(GenerateOutcome::Result::kDrawn)) {
    return static_cast<int>(GenerateOutcome::Result::kRejected);
  }
  // As the renderer draws a record: an arithmetic error keeps its picture and the pile goes on.
  return Report(Session().document.Draw(ReplaySteps(record), PileStop::kAtRefusal).Final());
}

const char* Picked(const std::optional<RecommendedPick>& pick, std::int32_t type) {
  Session().picked = pick ? ChoiceLine(type, pick->color_scheme, pick->texts) : "";
  return Session().picked.c_str();
}

}  // namespace
}  // namespace curvarium

using namespace curvarium;

int cv_generate(int picture_type, int colour_scheme, const char* a, const char* b, const char* c,
                const char* d, const char* m, const char* n) {
  // The page passes the lists' positions; anything else is no choice of theirs, and a pile
  // drawn with it could not be recorded.
  if (picture_type < 0 || picture_type >= kPictureTypeCount || colour_scheme < 0 ||
      colour_scheme >= static_cast<int>(kColourSchemeNames.size())) {
    Session().message = "no such picture type or colour scheme";
    return static_cast<int>(GenerateOutcome::Result::kRecordError);
  }
  return Report(Session().document.Generate({picture_type, colour_scheme, {a, b, c, d, m, n}}));
}

// The line is passed with its length and needs no terminator. Errors from reading and from drawing
// the record end in the same result code.
int cv_replay(const char* record_line, std::size_t size) {
  try {
    return DrawRecord(ReadRecordLine({record_line, size}));
  } catch (const RecordError& error) {
    return ReportRecordError(error);
  }
}

// The bytes are read completely before the area is cleared, so a file that holds nothing usable
// leaves the present picture in place.
int cv_open(const char* bytes, std::size_t size) {
  std::optional<FoundParameters> found;
  try {
    // bad_alloc is itself a std::exception, so its handler has to stand first to give the clearer
    // message.
    found = FindParameters({bytes, size});
  } catch (const std::bad_alloc&) {
    Session().message = "the file is too large for the memory available";
    return static_cast<int>(GenerateOutcome::Result::kRecordError);
  } catch (const std::exception& error) {
    return ReportRecordError(error);
  }
  if (!found) {
    Session().message = "no Curvarium parameters";
    return static_cast<int>(GenerateOutcome::Result::kRecordError);
  }
  cv_clear();
  // An exact record is replayed with its whole pile and its view. Otherwise only the last
  // generation's type, scheme and texts are taken and generated afresh.
  if (found->exact) return DrawRecord(found->record);
  const GenerationRecord& last = found->record.generations.back();
  Show(last);
  return Report(Session().document.Generate({last.picture_type, last.color_scheme, last.texts}));
}

int cv_show_record(const char* record_line, std::size_t size) {
  if (size == 0) {
    cv_clear();
    return ShowView(std::nullopt);
  }
  try {
    const PictureRecord record = ReadRecordLine({record_line, size});
    // Compares the generations only, not the view. When they match, the pixels need no replay of
    // the pile from here, just the new view, and the controls are set back to the record's
    // choices.
    if (!record.generations.empty() &&
        record.generations == Session().document.Record().generations) {
      Show(record.generations.back());
      return ShowView(record.view);
    }
    // Reached only after the line has been read, so an unreadable record leaves the area
    // untouched.
    cv_clear();
    return DrawRecord(record);
  } catch (const RecordError& error) {
    return ReportRecordError(error);
  }
}

void cv_clear() {
  Session().document.Clear();
}

const char* cv_message() {
  return Session().message.c_str();
}

const char* cv_view() {
  const std::optional<ViewTexts>& view = Session().document.Record().view;
  Session().view = view ? RectangleText(*view) : "";
  return Session().view.c_str();
}

int cv_set_view(const char* view) {
  const std::string_view text = view;
  if (text.empty()) return ShowView(std::nullopt);
  std::optional<ViewTexts> texts = ParseViewText(text);
  if (!texts) {
    texts.emplace();
    texts->width = texts->height = Session().area_side;
    if (!SplitRectangle(text, *texts)) {
      Session().message = "view: " + QuotedInput(text) + " is not X0:Y0:X1:Y1";
      return static_cast<int>(GenerateOutcome::Result::kRejected);
    }
  }
  return ShowView(texts);
}

// Like the other moves below, computes a new view from the one shown and leaves the verdict to
// ShowView(), so a move that goes too far is refused and the old view stays.
int cv_zoom_to_frame(int x0, int y0, int x1, int y1) {
  return ShowView(ZoomedToPixels(ShownView(), x0, y0, x1, y1));
}

int cv_zoom_by_wheel(int x, int y, int steps) {
  return ShowView(ZoomedByWheel(ShownView(), x, y, steps));
}

int cv_pan(int dx, int dy) {
  return ShowView(Panned(ShownView(), dx, dy));
}

int cv_zoom_out() {
  return ShowView(ZoomedOut(ShownView()));
}

void cv_set_area_side(int side) {
  Session().area_side = std::clamp(side, 1, kLargestViewSide);
}

int cv_width() {
  return Session().document.Width();
}

int cv_height() {
  return Session().document.Height();
}

const std::uint8_t* cv_area_rgba() {
  const RgbImage area = Session().document.AreaPixels();
  std::vector<std::uint8_t>& rgba = Session().rgba;
  rgba.resize(area.pixels.size() * 4);
  for (std::size_t i = 0; i < area.pixels.size(); ++i) {
    const std::uint32_t rgb = area.pixels[i];
    rgba[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(rgb);
    rgba[4 * i + 3] = 255;
  }
  return rgba.data();
}

// Widens three bytes per pixel to four: the third pixel is read from offset 6 and written to
// offset 8. The result lives in the session, and the next call overwrites it.
const std::uint8_t* cv_rgba() {
  const std::vector<std::uint8_t> rgb = Session().document.RgbBytes();
  std::vector<std::uint8_t>& rgba = Session().rgba;
  rgba.resize(rgb.size() / 3 * 4);
  for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    rgba[j] = rgb[i];
    rgba[j + 1] = rgb[i + 1];
    rgba[j + 2] = rgb[i + 2];
    rgba[j + 3] = 255;
  }
  return rgba.data();
}

const char* cv_record() {
  Session().record = Session().document.RecordLine();
  return Session().record.c_str();
}

const char* cv_file(int format) {
  const PictureFormat picture_format = format == 0   ? PictureFormat::kPng
                                       : format == 2 ? PictureFormat::kPlotterSvg
                                                     : PictureFormat::kSvg;
  PictureDocument& document = Session().document;
  try {
    // A drawing of the whole area at another size is the area's own drawing to a vector file.
    const std::optional<ViewTexts> view = document.Record().view;
    if (view && IsVectorFormat(picture_format) && ShowsWholeArea(*view)) {
      document.SetView(std::nullopt);
      try {
        Session().file = document.FileBytes(picture_format);
      } catch (...) {
        document.SetView(view);
        throw;
      }
      document.SetView(view);
    } else {
      Session().file = document.FileBytes(picture_format);
    }
  } catch (const std::exception& error) {
    Session().message = error.what();
    Session().file.clear();
    return nullptr;
  }
  return Session().file.data();
}

std::size_t cv_file_size() {
  return Session().file.size();
}

const char* cv_shown() {
  return Session().shown.c_str();
}

const char* cv_pick_recommended(int picture_type) {
  return Picked(Session().document.PickRecommended(picture_type), picture_type);
}

const char* cv_recommended_row(int row) {
  if (row < 1 || row > kRecommendedRowCount) return Picked(std::nullopt, 0);
  // Only the controls change, as a pasted examples line changes them.
  const GenerationChoice choice = RecommendedChoice(row);
  return Picked(RecommendedPick{row, choice.texts, choice.color_scheme}, choice.picture_type);
}

const char* cv_catalogue() {
  static const std::string catalogue = CatalogueJson();
  return catalogue.c_str();
}

// Six letters and a flag: a to d shown, M hidden, N disabled and no autoscaling give SSSSHX-.
const char* cv_panel(int picture_type) {
  if (picture_type < 0 || picture_type >= kPictureTypeCount) return "";
  std::string& panel = Session().panel;
  panel.clear();
  for (const BoxPresence presence : PanelOf(picture_type).boxes) {
    panel += presence == BoxPresence::kShown ? 'S' : presence == BoxPresence::kHidden ? 'H' : 'X';
  }
  panel += PanelOf(picture_type).m_autoscaled ? 'A' : '-';
  return panel.c_str();
}

// Field 4 is M. Whether the box steps in whole numbers depends on the picture type as well as the
// box. A field out of range and a text that cannot move both give null and keep the last stored
// result.
const char* cv_nudge(const char* text, int units, int picture_type, int field) {
  if (field < 0 || field >= static_cast<int>(kBoxFields.size())) return nullptr;
  const ParameterField box = kBoxFields[static_cast<std::size_t>(field)].field;
  const std::optional<std::string> nudged =
      NudgedText(text, units, TakesWholeNumbers(picture_type, box));
  if (!nudged) return nullptr;
  Session().nudged = *nudged;
  return Session().nudged.c_str();
}

namespace curvarium {
namespace {

// Runs a step of the poster's PNG: its bytes so far are what the step wrote. A step that fails
// ends the poster, saying why.
int PosterStep(const std::function<void(WebSession&)>& step) {
  WebSession& session = Session();
  session.poster_bytes.TakeBytes();
  try {
    step(session);
  } catch (const std::bad_alloc&) {
    session.poster.reset();
    session.message = "the poster is too large for the memory available";
    return static_cast<int>(GenerateOutcome::Result::kRejected);
  } catch (const std::exception& error) {
    session.poster.reset();
    session.message = error.what();
    return static_cast<int>(GenerateOutcome::Result::kRejected);
  }
  session.message.clear();
  return static_cast<int>(GenerateOutcome::Result::kDrawn);
}

}  // namespace
}  // namespace curvarium

int cv_poster_begin(const char* record_line, std::size_t size) {
  return PosterStep([&](WebSession& session) {
    session.poster.reset();
    // A document of the poster's own: the one the page shows keeps its view.
    PictureDocument& poster = session.poster_document.emplace();
    const PictureRecord record = ReadRecordLine({record_line, size});
    poster.SetView(record.view);
    poster.Draw(ReplaySteps(record), PileStop::kAtRefusal);
    if (poster.Record().generations.empty()) {
      throw std::runtime_error("Nothing has been drawn since \"Clear\".");
    }
    session.poster = poster.StartPngRows(session.poster_bytes);
  });
}

int cv_poster_rows(const std::uint8_t* rgba, int count) {
  return PosterStep([&](WebSession& session) {
    if (!session.poster) throw std::logic_error("no poster is being written");
    // The rows are checked before any is read.
    const PngRowWriter& writer = *session.poster;
    if (count < 1 || count > writer.height() - writer.rows_written()) {
      throw std::out_of_range("rows beyond the poster's");
    }
    const std::size_t pixels =
        static_cast<std::size_t>(count) * static_cast<std::size_t>(session.poster->width());
    std::vector<std::uint32_t> rows(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* pixel = rgba + 4 * i;
      rows[i] = std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
    }
    session.poster->WriteRows(rows);
  });
}

int cv_poster_end() {
  return PosterStep([](WebSession& session) {
    if (!session.poster) throw std::logic_error("no poster is being written");
    session.poster->Finish();
    session.poster.reset();
    session.poster_document.reset();
  });
}

const char* cv_poster_bytes() {
  return Session().poster_bytes.bytes().data();
}

std::size_t cv_poster_size() {
  return Session().poster_bytes.bytes().size();
}

const char* cv_predicted_record(int picture_type, int colour_scheme, const char* a, const char* b,
                                const char* c, const char* d, const char* m, const char* n) {
  const std::optional<PictureRecord> record =
      Session().document.RecordAfter({picture_type, colour_scheme, {a, b, c, d, m, n}});
  // A choice no list offers (a scheme out of range) has no record line: nothing is predicted,
  // and "Generate!" then reports it as it reports any choice it cannot record.
  try {
    Session().predicted = record ? WriteRecordLine(*record) : "";
  } catch (const RecordError&) {
    Session().predicted.clear();
  }
  return Session().predicted.c_str();
}
