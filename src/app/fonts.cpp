// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fonts.h"

#include <QStringList>

namespace curvarium {

// Builds the font from families in order of preference, with a sans-serif hint for when none is
// installed.
QFont FormFont(int pixel_height) {
  QFont font;
  font.setFamilies(QStringList{"Liberation Sans", "Arimo", "Arial", "Helvetica"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_height);
  return font;
}

}  // namespace curvarium
