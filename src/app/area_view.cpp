// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the drawing area: zooming with a dragged frame or the wheel, panning with the
// middle button, and going back and forward through the views shown.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "app/main_window.h"
#include "document/texts.h"

namespace curvarium {

namespace {

// A frame smaller than this many pixels each way is taken for a click, not a zoom.
constexpr int kSmallestFrame = 3;
// One notch of the wheel is 120 units.
constexpr int kWheelStep = 120;

QRect AreaRect() {
  return {kAreaOffset, kAreaOffset, kAreaUnits, kAreaUnits};
}

// The area pixel under a client point, kept on the area.
QPoint AreaPixel(QPoint client) {
  const int last = kAreaUnits - 1;
  return {std::clamp(client.x() - kAreaOffset, 0, last),
          std::clamp(client.y() - kAreaOffset, 0, last)};
}

}  // namespace

PlaneView TForm1::ShownView() const {
  return *ReadView(document_.Record().view.value_or(ViewTexts{})).view;
}

bool TForm1::GoToView(const std::optional<ViewTexts>& view) {
  if (view) {
    const ViewReading reading = ReadView(*view);
    if (!reading.view) {
      messages_.Warning(reading.error);
      return false;
    }
  }
  view_history_.resize(view_at_ + 1);
  view_history_.push_back(view);
  view_at_ = view_history_.size() - 1;
  ShowView(view);
  return true;
}

void TForm1::ShowView(const std::optional<ViewTexts>& view) {
  // Every view in the list was read when it was first shown, so none is refused here.
  document_.SetView(view);
  document_.DrawAreaThroughView();
  UpdateViewActions();
}

void TForm1::UpdateViewActions() {
  const std::optional<ViewTexts>& view = document_.Record().view;
  setWindowTitle(view ? "Curvarium - view " + QString::fromStdString(RectangleText(*view))
                      : "Curvarium");
  view_back_->setEnabled(view_at_ > 0);
  view_forward_->setEnabled(view_at_ + 1 < view_history_.size());
  reset_view_->setEnabled(view.has_value());
}

void TForm1::ZoomOut() {
  GoToView(ZoomedOut(ShownView()));
}

void TForm1::ResetView() {
  if (document_.Record().view) GoToView(std::nullopt);
}

void TForm1::ViewBack() {
  if (view_at_ == 0) return;
  --view_at_;
  ShowView(view_history_[view_at_]);
}

void TForm1::ViewForward() {
  if (view_at_ + 1 >= view_history_.size()) return;
  ++view_at_;
  ShowView(view_history_[view_at_]);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!AreaRect().contains(at) || zoom_frame_ || pan_from_) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    zoom_from_ = AreaPixel(at);
    zoom_frame_ = QRect(zoom_from_, zoom_from_);
    // Esc reaches the frame whichever control has the focus.
    grabKeyboard();
  } else if (event->button() == Qt::MiddleButton) {
    pan_from_ = AreaPixel(at);
  }
  event->accept();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (!zoom_frame_) return;
  zoom_frame_ = QRect(zoom_from_, AreaPixel(event->position().toPoint())).normalized();
  update();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint to = AreaPixel(event->position().toPoint());
  if (event->button() == Qt::LeftButton && zoom_frame_) {
    zoom_frame_.reset();
    releaseKeyboard();
    update();
    if (std::abs(to.x() - zoom_from_.x()) >= kSmallestFrame ||
        std::abs(to.y() - zoom_from_.y()) >= kSmallestFrame) {
      Guarded([&](TForm1*) {
        GoToView(ZoomedToPixels(ShownView(), zoom_from_.x(), zoom_from_.y(), to.x(), to.y()));
      });
    }
  } else if (event->button() == Qt::MiddleButton && pan_from_) {
    const QPoint moved = to - *pan_from_;
    pan_from_.reset();
    if (!moved.isNull()) {
      Guarded([&](TForm1*) { GoToView(Panned(ShownView(), moved.x(), moved.y())); });
    }
  }
  event->accept();
}

void TForm1::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  const int steps = event->angleDelta().y() / kWheelStep;
  if (!AreaRect().contains(at) || steps == 0 || zoom_frame_) {
    event->ignore();
    return;
  }
  const QPoint pixel = AreaPixel(at);
  Guarded([&](TForm1*) { GoToView(ZoomedByWheel(ShownView(), pixel.x(), pixel.y(), steps)); });
  event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && zoom_frame_) {
    zoom_frame_.reset();
    releaseKeyboard();
    update();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace curvarium
