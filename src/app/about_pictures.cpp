// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_pictures.h"

namespace curvarium {

namespace {

QImage ToImage(const RgbImage& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) line[x] = 0xFF000000u | picture.at(x, y);
  }
  return image;
}

}  // namespace

QImage RosetteBadge() {
  return ToImage(DrawRosetteBadge());
}

QImage SnowflakeBadge() {
  return ToImage(DrawSnowflakeBadge());
}

}  // namespace curvarium
