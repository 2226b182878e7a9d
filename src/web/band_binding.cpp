// SPDX-License-Identifier: GPL-3.0-or-later
// The binding's calls for the page's pool of workers: a record's raster drawn in rows, and the
// view moves worked out on a record, without a document.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/catalogue.h"
#include "document/picture_document.h"
#include "document/texts.h"
#include "document/view_drawing.h"
#include "web/json_text.h"
#include "web/view_fitting.h"
#include "web/web_binding.h"

namespace curvarium {
namespace {

struct BandSession {
  std::string plan;
  std::string moved;
  std::string sized;
  std::string message;
  std::vector<std::uint8_t> rgba;
};

BandSession& Bands() {
  static BandSession session;
  return session;
}

// Every row of the raster can be drawn alone: every generation of the pile can (RowsDrawAlone).
bool RowsAreIndependent(const PictureRecord& record) {
  for (const GenerationRecord& generation : record.generations) {
    if (!RowsDrawAlone(generation.picture_type, generation.color_scheme)) return false;
  }
  return true;
}

// The record as the page shows it: no view for the default one, as the document keeps them.
PictureRecord ReadShownRecord(std::string_view line) {
  PictureRecord record = ReadRecordLine(line);
  if (!record.view) return record;
  const ViewReading reading = ReadView(*record.view);
  if (reading.view && reading.view->IsDefault()) record.view.reset();
  return record;
}

// The record's view, or the default view, as read; nothing, with the message set, when it is
// refused.
std::optional<PlaneView> RasterOf(const PictureRecord& record) {
  const ViewReading reading = ReadView(record.view.value_or(ViewTexts{}));
  if (!reading.view) Bands().message = reading.error;
  return reading.view;
}

void AppendRgba(const RgbImage& image, std::vector<std::uint8_t>& rgba) {
  for (const std::uint32_t rgb : image.pixels) {
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb), 255});
  }
}

constexpr int kDrawn = 0;
constexpr int kRefused = 1;
constexpr int kRecordError = 4;

}  // namespace
}  // namespace curvarium

using namespace curvarium;

const char* cv_raster_plan(const char* record_line, std::size_t size) {
  std::string& plan = Bands().plan;
  plan.clear();
  try {
    const PictureRecord record = ReadShownRecord({record_line, size});
    if (const std::optional<PlaneView> view = RasterOf(record)) {
      plan = "{\"width\":" + std::to_string(view->width()) +
             ",\"height\":" + std::to_string(view->height()) +
             ",\"rowsAlone\":" + (RowsAreIndependent(record) ? "true" : "false") +
             ",\"whole\":" + (view->IsDefault() ? "true" : "false") +
             ",\"view\":" + JsonString(view->IsDefault() ? "" : RectangleText(*record.view)) +
             ",\"record\":" + JsonString(WriteRecordLine(record)) + "}";
    }
  } catch (const std::exception& error) {
    Bands().message = error.what();
  }
  return plan.c_str();
}

int cv_draw_rows(const char* record_line, std::size_t size, int first, int step, int count) {
  std::vector<std::uint8_t>& rgba = Bands().rgba;
  rgba.clear();
  try {
    const PictureRecord record = ReadShownRecord({record_line, size});
    const std::optional<PlaneView> view = RasterOf(record);
    if (!view) return kRefused;
    if (first < 0 || step < 1 || count < 1 ||
        first + std::int64_t{step} * (count - 1) >= view->height()) {
      Bands().message = "rows outside the raster";
      return kRefused;
    }
    rgba.reserve(static_cast<std::size_t>(view->width()) * count * 4);
    // The reseeds come from the record; the clock stands in only for one it lacks.
    const TimeOfDayClock clock = SystemTimeOfDay;
    if (step == 1) {
      AppendRgba(DrawnThroughView(record, clock, *view, first, count), rgba);
    } else {
      for (int k = 0; k < count; ++k) {
        AppendRgba(DrawnThroughView(record, clock, *view, first + k * step, 1), rgba);
      }
    }
  } catch (const std::bad_alloc&) {
    rgba = {};
    Bands().message = "the picture is too large for the memory available";
    return kRecordError;
  } catch (const std::exception& error) {
    rgba = {};
    Bands().message = error.what();
    return kRecordError;
  }
  return kDrawn;
}

const std::uint8_t* cv_rows_rgba() {
  return Bands().rgba.data();
}

const char* cv_moved_record(const char* record_line, std::size_t size, int move, int a, int b,
                            int c, int d) {
  try {
    PictureRecord record = ReadShownRecord({record_line, size});
    const std::optional<PlaneView> shown = RasterOf(record);
    if (!shown) return nullptr;
    std::optional<ViewTexts> moved;
    switch (move) {
      case 0:
        moved = ZoomedToPixels(*shown, a, b, c, d);
        break;
      case 1:
        moved = ZoomedByWheel(*shown, a, b, c);
        break;
      case 2:
        moved = Panned(*shown, a, b);
        break;
      case 3:
        moved = ZoomedOut(*shown);
        break;
      default:
        break;  // the default view
    }
    if (moved) {
      const ViewReading reading = ReadView(*moved);
      if (!reading.view) {
        Bands().message = reading.error;
        return nullptr;
      }
      if (reading.view->IsDefault()) moved.reset();
    }
    record.view = moved;
    Bands().moved = WriteRecordLine(record);
  } catch (const std::exception& error) {
    Bands().message = error.what();
    return nullptr;
  }
  return Bands().moved.c_str();
}

const char* cv_sized_record(const char* record_line, std::size_t size, int side, int resize_view) {
  try {
    PictureRecord record = ReadShownRecord({record_line, size});
    side = std::clamp(side, 1, kLargestViewSide);
    if (!record.view) {
      record.view.emplace();
      record.view->width = record.view->height = side;
    } else if (resize_view || TooLargeToShow(*record.view)) {
      FitViewTo(*record.view, side);
    }
    const ViewReading reading = ReadView(*record.view);
    if (!reading.view) {
      Bands().message = reading.error;
      return nullptr;
    }
    if (reading.view->IsDefault()) record.view.reset();
    Bands().sized = WriteRecordLine(record);
  } catch (const std::exception& error) {
    Bands().message = error.what();
    return nullptr;
  }
  return Bands().sized.c_str();
}

const char* cv_band_message() {
  return Bands().message.c_str();
}
