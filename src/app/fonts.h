// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace curvarium {

// The windows' sans-serif face at a pixel height. A face metric-compatible with the classic
// desktop sans-serif is preferred, so captions fit the controls as laid out; otherwise the
// platform's ordinary sans-serif.
QFont FormFont(int pixel_height);

}  // namespace curvarium
