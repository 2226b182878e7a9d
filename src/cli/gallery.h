// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/picture_document.h"

namespace curvarium {

struct Gallery {
  RgbImage sheet;
  // "Row R: <error text>" for every set whose generator stopped on an arithmetic error.
  std::vector<std::string> errors;
};

// Every recommended set drawn from a fresh program whose reseeds all yield `seed`, on one
// contact sheet: one line of tiles per picture type, in table order, each tile captioned with
// its row number and type name.
Gallery RenderGallery(std::uint32_t seed);

// A rectangle of sheet pixels.
struct SheetRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width - 1; }
  int bottom() const { return top + height - 1; }
};

// Where the picture of recommended row `row_number` (1 to 38) lies on the sheet.
SheetRect GalleryTile(int row_number);

}  // namespace curvarium
