// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curvarium {

// A sheet of paper in millimetres, portrait as named (A4 is 210 x 297).
struct PaperSize {
  double width_mm = 0;
  double height_mm = 0;
};

inline constexpr double kDefaultMarginMm = 10;
// Sides beyond ten metres are no paper any plotter or printer takes.
inline constexpr double kLargestPaperSideMm = 10000;

struct PaperReading {
  std::optional<PaperSize> paper;  // nothing when refused
  std::string error;               // what is wrong, for the user
};

// "A0" to "A5", "letter", "legal" (any letter case) or "WxHmm" with decimal millimetres, such
// as "300x200mm".
PaperReading ReadPaperSize(std::string_view text);
// The names ReadPaperSize takes, in lower case: "a0" to "a5", "letter", "legal".
std::vector<std::string_view> PaperNames();

// A margin in decimal millimetres, such as "10" or "12.5"; nothing when it is not one.
std::optional<double> ReadMarginMm(std::string_view text);

// The square or rectangle a picture of `aspect` (width / height) is printed on: the largest of
// that shape inside the paper less `margin_mm` on every side, centred.
struct PrintedArea {
  double left_mm = 0;
  double top_mm = 0;
  double width_mm = 0;
  double height_mm = 0;
};
std::optional<PrintedArea> AreaOnPaper(const PaperSize& paper, double margin_mm, double aspect);

// Why `margin_mm` leaves nothing of `paper` to print on, empty when it leaves some.
std::string MarginError(const PaperSize& paper, double margin_mm);

// The text of a length in millimetres for a file: at most four decimals, no trailing zeros.
std::string MillimetreText(double mm);

}  // namespace curvarium
