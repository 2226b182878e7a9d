// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/view_fitting.h"

#include <algorithm>
#include <cstdint>

namespace curvarium {

void FitViewTo(ViewTexts& view, int side) {
  const std::int64_t longer = std::max(view.width, view.height);
  const auto scaled = [&](int pixels) {
    return static_cast<int>(
        std::max<std::int64_t>(1, (pixels * std::int64_t{side} + longer / 2) / longer));
  };
  const int width = scaled(view.width);
  view.height = scaled(view.height);
  view.width = width;
}

}  // namespace curvarium
