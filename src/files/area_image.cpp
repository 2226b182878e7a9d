// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/area_image.h"

#include "drawing/drawing_area.h"

namespace curvarium {

RgbImage AreaImage(const ClientSurface& surface) {
  constexpr int kSize = DrawingArea::kSize;
  RgbImage image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      image.set(x, y, ToRgb(surface.GetPixel(x + DrawingArea::kOffset, y + DrawingArea::kOffset)));
    }
  }
  return image;
}

}  // namespace curvarium
