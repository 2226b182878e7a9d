// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace curvarium {

// kPlotterSvg: the drawing as a pen plotter takes it, layers by colour and joined pen moves
// (plotter_svg.h).
enum class PictureFormat { kBmp, kPng, kGif, kSvg, kPlotterSvg };

// The format that a file name's ending asks for (".bmp", ".png", ".gif", ".svg", ".plot.svg",
// any letter case).
std::optional<PictureFormat> FormatOfFileName(std::string_view file_name);

// The ending of a file of `format`, such as ".plot.svg".
std::string_view FileNameEnding(PictureFormat format);

// Whether `format` is drawn as vectors from the record (SVG, plotter SVG), so that it shows
// the default view only and has no pixels of its own.
bool IsVectorFormat(PictureFormat format);

}  // namespace curvarium
