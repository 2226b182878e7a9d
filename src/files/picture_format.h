// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace curvarium {

enum class PictureFormat { kBmp, kPng, kGif, kSvg };

// The format that a file name's ending asks for (".bmp", ".png", ".gif", ".svg", any letter
// case).
std::optional<PictureFormat> FormatOfFileName(std::string_view file_name);

}  // namespace curvarium
