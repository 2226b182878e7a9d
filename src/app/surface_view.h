#pragma once

#include <QWidget>

#include "drawing/client_surface.h"

namespace curvarium {

// Shows the off-screen client surface 1:1 (whole-number scale on dense screens).
class SurfaceView : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceView(const ClientSurface& surface, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ClientSurface& surface_;
};

}  // namespace curvarium
