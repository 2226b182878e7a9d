// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

namespace curvarium {

struct Gallery {
  QImage sheet;
  // "Row R: <error text>" for every set whose generator stopped on an arithmetic error.
  std::vector<std::string> errors;
};

// Every recommended set drawn from a fresh program whose reseeds all yield `seed`, on one
// contact sheet: one line of tiles per picture type, in table order, each tile captioned with
// its row number and type name.
Gallery RenderGallery(std::uint32_t seed);

// Where the picture of recommended row `row_number` (1 to 38) lies on the sheet.
QRect GalleryTile(int row_number);

}  // namespace curvarium
