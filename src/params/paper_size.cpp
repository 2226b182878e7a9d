// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/paper_size.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/portable_std.h"
#include "params/quoted_input.h"

namespace curvarium {

namespace {

struct NamedPaper {
  std::string_view name;
  PaperSize size;
};

constexpr std::array<NamedPaper, 8> kNamedPapers = {{
    {"a0", {841, 1189}},
    {"a1", {594, 841}},
    {"a2", {420, 594}},
    {"a3", {297, 420}},
    {"a4", {210, 297}},
    {"a5", {148, 210}},
    {"letter", {215.9, 279.4}},
    {"legal", {215.9, 355.6}},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A decimal number of millimetres: digits with at most one point among or after them, at
// most twelve digits in all, nothing else.
std::optional<double> ReadMillimetres(std::string_view text) {
  double value = 0;
  double scale = 1;
  int digits = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && ++digits <= 12) {
      value = value * 10 + (c - '0');
      if (point) scale *= 10;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return value / scale;
}

}  // namespace

std::vector<std::string_view> PaperNames() {
  std::vector<std::string_view> names;
  for (const NamedPaper& named : kNamedPapers) names.push_back(named.name);
  return names;
}

PaperReading ReadPaperSize(std::string_view text) {
  const std::string lower = Lower(text);
  for (const NamedPaper& named : kNamedPapers) {
    if (lower == named.name) return {named.size, ""};
  }
  const std::string refused = "bad paper size " + QuotedInput(std::string(text)) +
                              ": give A0 to A5, letter, legal or WxHmm such as 300x200mm";
  if (!lower.ends_with("mm")) return {std::nullopt, refused};
  const std::string_view sides = std::string_view(lower).substr(0, lower.size() - 2);
  const std::size_t cross = sides.find('x');
  if (cross == std::string_view::npos) return {std::nullopt, refused};
  const std::optional<double> width = ReadMillimetres(sides.substr(0, cross));
  const std::optional<double> height = ReadMillimetres(sides.substr(cross + 1));
  if (!width || !height) return {std::nullopt, refused};
  if (!(*width > 0 && *height > 0 && *width <= kLargestPaperSideMm &&
        *height <= kLargestPaperSideMm)) {
    return {std::nullopt, "bad paper size " + QuotedInput(std::string(text)) +
                              ": each side more than 0 and at most " +
                              MillimetreText(kLargestPaperSideMm) + " mm"};
  }
  return {PaperSize{*width, *height}, ""};
}

std::optional<double> ReadMarginMm(std::string_view text) {
  const std::optional<double> margin = ReadMillimetres(text);
  if (!margin || *margin > kLargestPaperSideMm) return std::nullopt;
  return margin;
}

std::string MarginError(const PaperSize& paper, double margin_mm) {
  if (2 * margin_mm < std::min(paper.width_mm, paper.height_mm)) return "";
  return "margin of " + MillimetreText(margin_mm) + " mm leaves nothing of the " +
         MillimetreText(paper.width_mm) + " x " + MillimetreText(paper.height_mm) +
         " mm paper to print on";
}

std::optional<PrintedArea> AreaOnPaper(const PaperSize& paper, double margin_mm, double aspect) {
  if (!MarginError(paper, margin_mm).empty() || !(aspect > 0)) return std::nullopt;
  const double room_width = paper.width_mm - 2 * margin_mm;
  const double room_height = paper.height_mm - 2 * margin_mm;
  PrintedArea area;
  area.width_mm = std::min(room_width, room_height * aspect);
  area.height_mm = area.width_mm / aspect;
  area.left_mm = (paper.width_mm - area.width_mm) / 2;
  area.top_mm = (paper.height_mm - area.height_mm) / 2;
  return area;
}

std::string MillimetreText(double mm) {
  char text[64];
  const double rounded = std::round(mm * 10000) / 10000;
  const std::to_chars_result written_end =
      DoubleToChars(text, text + sizeof text, rounded, std::chars_format::fixed, 4);
  std::string written(text, written_end.ptr);
  while (written.ends_with('0')) written.pop_back();
  if (written.ends_with('.')) written.pop_back();
  return written == "-0" ? "0" : written;
}

}  // namespace curvarium
