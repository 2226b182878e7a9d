/*
 * Each paint copies the surface pixel by pixel into a fresh image, so the widget keeps no picture
 * of its own. The surface is held by reference and must outlive the widget.
 */
#include "app/surface_view.h"

#include <QImage>
#include <QPainter>

namespace curvarium {

SurfaceView::SurfaceView(const ClientSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setFixedSize(surface.width(), surface.height());
}

void SurfaceView::paintEvent(QPaintEvent*) {
  QImage image(surface_.width(), surface_.height(), QImage::Format_RGB32);
  for (int y = 0; y < surface_.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < surface_.width(); ++x) line[x] = ToRgb(surface_.GetPixel(x, y));
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace curvarium
