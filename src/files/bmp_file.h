// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "files/image.h"
#include "files/output_file.h"

namespace curvarium {

// Writes `rows` as a BMP file to `sink`: 24 bits per pixel, uncompressed, rows from the bottom,
// each padded with zero bytes to a multiple of four. Every header field is fixed (resolution
// 3937 pixels per metre, that is 100 per inch, unless `dots_per_inch` gives another), so the
// same image gives the same bytes on every machine.
void WriteBmp(const ImageRows& rows, ByteSink& sink,
              std::optional<int> dots_per_inch = std::nullopt);

// The BMP file of `rows`, as WriteBmp writes it.
std::string EncodeBmp(const ImageRows& rows);

}  // namespace curvarium
