// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/texts.h"

namespace curvarium {

// The largest raster the page shows, a side: its canvas of 4096 x 4096 holds 64 MiB. A view
// larger than that (a poster's link or file) is shown fitted to the page's area instead.
inline constexpr int kLargestShownSide = 4096;

// The view's raster with its longer side at `side` pixels and the shorter in proportion.
void FitViewTo(ViewTexts& view, int side);

// Whether the view's raster is larger than the page shows.
inline bool TooLargeToShow(const ViewTexts& view) {
  return view.width > kLargestShownSide || view.height > kLargestShownSide;
}

}  // namespace curvarium
