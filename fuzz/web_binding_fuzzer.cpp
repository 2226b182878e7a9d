// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the web page's binding as a hostile page could: each input is a short script of calls
// (generate, show a record, open a file, views and their moves, the area's size, the pool's rows,
// plans, sized and moved records, predictions, nudges, panels, recommended sets, pixels, record and files) with texts
// and numbers taken from the input. Every call must answer with a result the binding documents
// and texts of the shape it promises; the sanitizers catch the rest. Pictures are kept small so
// that a run stays quick: a choice or record asking for more than a few thousand steps is left
// out.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/picture_source.h"
#include "params/picture_record.h"
#include "web/web_binding.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

// The input as a stream of small numbers and zero-ended texts.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  int Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Number() { return static_cast<std::int8_t>(Byte()) * (Byte() % 4 + 1); }
  std::string Text() {
    std::string text;
    while (at_ < size_ && data_[at_] != 0) text += static_cast<char>(data_[at_++]);
    ++at_;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Every box's number at most this large (counts, scales, corner numbers): a few thousand steps.
constexpr double kMaxNumber = 3000;
// A view's raster, and the page's area, at most this many pixels a side: views are drawn at
// their own size.
constexpr int kMaxSide = 512;

bool SmallView(const std::optional<curvarium::ViewTexts>& view) {
  return !view || (view->width <= kMaxSide && view->height <= kMaxSide);
}

// A text that reads as a number beyond the bound asks for too much; any other text is refused
// or small. Hexadecimal texts ("$2710") count too.
bool Small(std::string text) {
  const std::size_t dollar = text.find('$');
  if (dollar != std::string::npos) text[dollar] = ' ';
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = dollar != std::string::npos
                           ? static_cast<double>(std::strtoll(start, &end, 16))
                           : std::strtod(start, &end);
  return end == start || (value <= kMaxNumber && value >= -kMaxNumber);
}

bool SmallTexts(const curvarium::EditTexts& texts) {
  return Small(texts.a) && Small(texts.b) && Small(texts.c) && Small(texts.d) && Small(texts.m) &&
         Small(texts.n);
}

bool SmallRecord(const curvarium::PictureRecord& record) {
  if (record.generations.size() > 4 || !SmallView(record.view)) return false;
  for (const auto& generation : record.generations) {
    if (!SmallTexts(generation.texts)) return false;
  }
  return true;
}

// Records that do not read are refused quickly, so only readable ones are weighed.
bool SmallLine(const std::string& line) {
  try {
    return SmallRecord(curvarium::ReadRecordLine(line));
  } catch (const std::exception&) {
    return true;
  }
}

bool SmallSource(const std::string& bytes) {
  try {
    const std::optional<curvarium::FoundParameters> found = curvarium::FindParameters(bytes);
    return !found || SmallRecord(found->record);
  } catch (const std::exception&) {
    return true;
  }
}

void CheckResult(int result, const char* call) {
  if (result < 0 || result > 4) Fail(std::string(call) + " gave " + std::to_string(result));
}

void CheckJson(const char* text, char open, char close, const char* call) {
  const std::string_view json = text ? text : "";
  if (json.empty()) return;
  if (json.front() != open || json.back() != close) Fail(std::string(call) + ": " + text);
  for (const char c : json) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
      Fail(std::string(call) + " gave a byte outside printable ASCII");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  cv_clear();
  cv_set_view("");
  for (int call = 0; call < 8 && !script.done(); ++call) {
    switch (script.Byte() % 14) {
      case 0: {
        const int type = script.Byte() % 10 - 1;
        const int scheme = script.Byte() % 8 - 1;
        std::string texts[6];
        for (std::string& text : texts) text = script.Text();
        if (!SmallTexts({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]})) break;
        CheckResult(cv_generate(type, scheme, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                texts[3].c_str(), texts[4].c_str(), texts[5].c_str()),
                    "cv_generate");
        break;
      }
      case 1: {
        const std::string line = script.Text();
        if (SmallLine(line)) CheckResult(cv_show_record(line.data(), line.size()), "show");
        break;
      }
      case 2: {
        const std::string bytes = script.Text();
        if (SmallSource(bytes)) CheckResult(cv_open(bytes.data(), bytes.size()), "cv_open");
        break;
      }
      case 3: {
        const std::string view = script.Text();
        if (SmallView(curvarium::ParseViewText(view))) {
          CheckResult(cv_set_view(view.c_str()), "cv_set_view");
        }
        break;
      }
      case 4: {
        const int a = script.Number(), b = script.Number(), c = script.Number();
        const int d = script.Number();
        CheckResult(cv_zoom_to_frame(a, b, c, d), "cv_zoom_to_frame");
        CheckResult(cv_zoom_by_wheel(a, b, c), "cv_zoom_by_wheel");
        CheckResult(cv_pan(c, d), "cv_pan");
        CheckResult(cv_zoom_out(), "cv_zoom_out");
        break;
      }
      case 5: {
        const std::string line = script.Text();
        CheckJson(cv_raster_plan(line.data(), line.size()), '{', '}', "cv_raster_plan");
        const int side = script.Number();
        const char* sized = cv_sized_record(line.data(), line.size(), side, script.Byte() % 2);
        if (sized && std::string_view(sized).substr(0, 17) != "curvarium-record/") {
          Fail("cv_sized_record gave no record");
        }
        cv_set_area_side(1 + script.Byte() % kMaxSide);
        break;
      }
      case 6: {
        const std::string line = script.Text();
        const int move = script.Byte() % 6;
        const char* moved = cv_moved_record(line.data(), line.size(), move, script.Number(),
                                            script.Number(), script.Number(), script.Number());
        if (moved && std::string_view(moved).substr(0, 17) != "curvarium-record/") {
          Fail("cv_moved_record gave no record");
        }
        // A moved record is drawn when it is as small as the records shown.
        if (moved && SmallLine(moved)) CheckResult(cv_show_record(moved, std::strlen(moved)), "show");
        break;
      }
      case 7: {
        const std::string line = script.Text();
        const int first = script.Number(), step = script.Number(), count = script.Number();
        if (SmallLine(line)) {
          CheckResult(cv_draw_rows(line.data(), line.size(), first, step, count), "cv_draw_rows");
        }
        break;
      }
      case 8: {
        const int type = script.Byte() % 10 - 1;
        const int scheme = script.Byte() % 8 - 1;
        std::string texts[6];
        for (std::string& text : texts) text = script.Text();
        const char* predicted =
            cv_predicted_record(type, scheme, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                texts[3].c_str(), texts[4].c_str(), texts[5].c_str());
        if (predicted == nullptr) Fail("cv_predicted_record gave null");
        break;
      }
      case 9: {
        const std::string text = script.Text();
        const int units = script.Number(), type = script.Byte() % 10 - 1;
        const int field = script.Byte() % 8 - 1;
        cv_nudge(text.c_str(), units, type, field);
        break;
      }
      case 10: {
        const int type = script.Byte() % 11 - 1;
        cv_panel(type);
        CheckJson(cv_pick_recommended(type), '[', ']', "cv_pick_recommended");
        CheckJson(cv_recommended_row(script.Byte() % 41 - 1), '[', ']', "cv_recommended_row");
        break;
      }
      case 11:
        if (cv_rgba() == nullptr) Fail("cv_rgba gave null");
        if (cv_area_rgba() == nullptr) Fail("cv_area_rgba gave null");
        break;
      case 12:
        if (cv_file(script.Byte() % 3) == nullptr && std::strlen(cv_message()) == 0) {
          Fail("cv_file failed without a message");
        }
        break;
      default:
        cv_clear();
        break;
    }
    CheckJson(cv_shown(), '[', ']', "cv_shown");
    cv_record();
    cv_view();
    cv_message();
  }
  return 0;
}
