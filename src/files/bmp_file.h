// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/image.h"

namespace curvarium {

// `image` as a BMP file: 24 bits per pixel, uncompressed, rows from the bottom, each padded
// with zero bytes to a multiple of four. Every header field is fixed (resolution 3937 pixels
// per metre, that is 100 per inch), so the same image gives the same bytes on every machine.
std::string EncodeBmp(const RgbImage& image);

}  // namespace curvarium
