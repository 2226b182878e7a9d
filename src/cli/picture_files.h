// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drawing/client_surface.h"

namespace curvarium {

enum class PictureFormat { kBmp, kPng, kSvg };

// The format that a file name's ending asks for (".bmp", ".png", ".svg", any letter case).
std::optional<PictureFormat> FormatOfFileName(std::string_view file_name);

// The key of the PNG text chunk that carries a picture's examples-log line.
inline constexpr const char* kPngTextKey = "Curvarium";

// The 401 x 401 drawing area as `surface` shows it, with 8 bits per pixel and a colour table
// (a picture has a handful of colours, and PNG then needs a third of the room and time).
QImage AreaImage(const ClientSurface& surface);

// `image` (32 bits per pixel) with 8 bits per pixel and a colour table when it has at most 256
// colours, otherwise `image` itself.
QImage WithFewestColours(const QImage& image);

// `image` as a PNG file with an uncompressed text chunk (key kPngTextKey) holding `text`, so
// the parameters of a picture can be read from its file with any PNG tool.
std::string EncodePng(const QImage& image, std::string_view text);

// A file that could not be written; the text names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to `path`, replacing what was there. A regular file is written beside its
// name first and renamed when complete, so a failure never leaves a partial picture behind.
void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace curvarium
