// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/drawing_progress.h"

#include <utility>

namespace curvarium {

DrawingProgress::DrawingProgress(ProgramState& state, std::function<void()> tick,
                                 std::uint32_t interval)
    : state_(state),
      tick_(std::move(tick)),
      interval_(interval),
      next_point_observer_(state.area.point_observer()),
      next_line_observer_(state.surface.line_observer()) {
  state_.area.set_point_observer(this);
  state_.surface.set_line_observer(this);
}

DrawingProgress::~DrawingProgress() {
  state_.area.set_point_observer(next_point_observer_);
  state_.surface.set_line_observer(next_line_observer_);
}

void DrawingProgress::OnPoint(std::int32_t x, std::int32_t y, Colour colour) {
  if (next_point_observer_) next_point_observer_->OnPoint(x, y, colour);
  Count();
}

void DrawingProgress::OnLine(int x0, int y0, int x1, int y1, Colour colour) {
  if (next_line_observer_) next_line_observer_->OnLine(x0, y0, x1, y1, colour);
  Count();
}

void DrawingProgress::Count() {
  if (++count_ < interval_) return;
  count_ = 0;
  tick_();
}

}  // namespace curvarium
