// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/area_image.h"

#include "drawing/drawing_area.h"

namespace curvarium {

// Reads the drawing area out of a client surface as RGB rows, which AreaImage gathers into one
// image.
int AreaRows::width() const {
  return DrawingArea::kSize;
}

int AreaRows::height() const {
  return DrawingArea::kSize;
}

void AreaRows::ReadRow(int y, std::uint32_t* row) const {
  for (int x = 0; x < DrawingArea::kSize; ++x) {
    // Area pixel (0, 0) is client pixel (10, 10); a red 0x0000FF comes out as 0xFF0000.
    row[x] = ToRgb(surface_.GetPixel(x + DrawingArea::kOffset, y + DrawingArea::kOffset));
  }
}

RgbImage AreaImage(const ClientSurface& surface) {
  const AreaRows rows(surface);
  RgbImage image(rows.width(), rows.height());
  for (int y = 0; y < rows.height(); ++y) rows.ReadRow(y, &image.pixels[image.Index(0, y)]);
  return image;
}

}  // namespace curvarium
