// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/drawing_target.h"

namespace curvarium {

void DrawingTarget::Poll() {
  calls_until_poll_ = kPollInterval;
  if (poll_) poll_();
}

}  // namespace curvarium
