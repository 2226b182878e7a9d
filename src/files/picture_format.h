// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace curvarium {

// kPlotterSvg: the drawing as a pen plotter takes it, layers by colour and joined pen moves
// (plotter_svg.h).
enum class PictureFormat { kBmp, kPng, kGif, kSvg, kPlotterSvg };

// One file format the program writes. Everything that names, recognises or describes formats
// (the writer, the batch's file names, the renderer's options and messages, the window's
// dialogs, the page and the Python module) reads this table.
struct PictureFormatInfo {
  PictureFormat format;
  std::string_view name;       // as the user writes it: "png", also the file name's ending
  std::string_view extension;  // ".png", ".plot.svg"
  std::string_view title;      // in a sentence: "PNG", "plotter SVG"
  // The file carries the exact record of the picture, so that it draws again as it was.
  bool carries_record;
  // The file can hold a view's raster, of any size. Otherwise it is drawn as vectors from the
  // record and shows the default view only, with no pixels of its own.
  bool holds_view;
};

// In the order messages list them.
inline constexpr std::array<PictureFormatInfo, 5> kPictureFormats = {{
    {PictureFormat::kPng, "png", ".png", "PNG", true, true},
    {PictureFormat::kBmp, "bmp", ".bmp", "BMP", false, true},
    {PictureFormat::kGif, "gif", ".gif", "GIF", false, true},
    {PictureFormat::kSvg, "svg", ".svg", "SVG", true, false},
    {PictureFormat::kPlotterSvg, "plot.svg", ".plot.svg", "plotter SVG", true, false},
}};

constexpr const PictureFormatInfo& FormatInfo(PictureFormat format) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (info.format == format) return info;
  }
  return kPictureFormats[0];
}

// The format that a file name's ending asks for, the longest ending that matches (".svg",
// ".plot.svg", any letter case).
std::optional<PictureFormat> FormatOfFileName(std::string_view file_name);

// The ending of a file of `format`, such as ".plot.svg".
constexpr std::string_view FileNameEnding(PictureFormat format) {
  return FormatInfo(format).extension;
}

// Whether `format` is drawn as vectors from the record (SVG, plotter SVG), so that it shows
// the default view only and has no pixels of its own.
constexpr bool IsVectorFormat(PictureFormat format) {
  return !FormatInfo(format).holds_view;
}
// The format of its name ("png", any letter case).
std::optional<PictureFormat> FormatOfName(std::string_view name);

// The formats' names or extensions joined for a message, in table order: "png, bmp, gif, svg
// or plot.svg", ".png, .bmp, .gif, .svg or .plot.svg", or the titles of those that hold a view:
// "PNG, BMP or GIF".
enum class FormatListing { kNames, kExtensions, kViewNames };
std::string FormatList(FormatListing listing);

// Why a view cannot be written as `format`, which does not hold one: "a view is written as PNG,
// BMP or GIF, not as SVG".
std::string NoViewInFormatText(PictureFormat format);

}  // namespace curvarium
