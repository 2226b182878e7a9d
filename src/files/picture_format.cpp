// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_format.h"

#include <array>
#include <cctype>

namespace curvarium {

namespace {

struct FormatEnding {
  PictureFormat format;
  std::string_view ending;
};

// Longer endings first, so that "x.plot.svg" is a plotter SVG.
constexpr std::array<FormatEnding, 5> kFormatEndings = {{
    {PictureFormat::kPlotterSvg, ".plot.svg"},
    {PictureFormat::kBmp, ".bmp"},
    {PictureFormat::kPng, ".png"},
    {PictureFormat::kGif, ".gif"},
    {PictureFormat::kSvg, ".svg"},
}};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<PictureFormat> FormatOfFileName(std::string_view file_name) {
  for (const FormatEnding& row : kFormatEndings) {
    if (EndsWithNoCase(file_name, row.ending)) return row.format;
  }
  return std::nullopt;
}

std::string_view FileNameEnding(PictureFormat format) {
  for (const FormatEnding& row : kFormatEndings) {
    if (row.format == format) return row.ending;
  }
  return {};
}

bool IsVectorFormat(PictureFormat format) {
  return format == PictureFormat::kSvg || format == PictureFormat::kPlotterSvg;
}

}  // namespace curvarium
