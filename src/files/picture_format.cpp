// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_format.h"

#include <cctype>

namespace curvarium {

namespace {

// Chooses a format by comparing the end of a file name with four endings in turn, without looking
// at the file. Only `text` is lowered, so `ending` must be lower case.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the cast.
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<PictureFormat> FormatOfFileName(std::string_view file_name) {
  if (EndsWithNoCase(file_name, ".bmp")) return PictureFormat::kBmp;
  if (EndsWithNoCase(file_name, ".png")) return PictureFormat::kPng;
  if (EndsWithNoCase(file_name, ".gif")) return PictureFormat::kGif;
  if (EndsWithNoCase(file_name, ".svg")) return PictureFormat::kSvg;
  return std::nullopt;
}

}  // namespace curvarium
