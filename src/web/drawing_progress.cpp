// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/drawing_progress.h"

#include <utility>

namespace curvarium {

// Registers its own address with the area and the surface, so `state` must outlive this object.
DrawingProgress::DrawingProgress(ProgramState& state, std::function<void()> tick,
                                 std::uint32_t interval)
    : state_(state), tick_(std::move(tick)), interval_(interval) {
  state_.area.set_point_observer(this);
  state_.surface.set_line_observer(this);
}

DrawingProgress::~DrawingProgress() {
  state_.area.set_point_observer(nullptr);
  state_.surface.set_line_observer(nullptr);
}

void DrawingProgress::OnPoint(std::int32_t, std::int32_t, Colour) {
  Count();
}

void DrawingProgress::OnLine(int, int, int, int, Colour) {
  Count();
}

// Points and lines share one count. With an interval of 3 the third, sixth and ninth call tick;
// the count restarts before the tick runs.
void DrawingProgress::Count() {
  if (++count_ < interval_) return;
  count_ = 0;
  tick_();
}

}  // namespace curvarium
