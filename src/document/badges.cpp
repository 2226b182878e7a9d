// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/badges.h"

#include <vector>

#include "core/rounding.h"
#include "core/trig.h"
#include "drawing/client_surface.h"
#include "drawing/colours.h"

namespace curvarium {

namespace {

const Extended kPi = 3.14159265358979323846264338327950288_x;
constexpr Extended kCentreX = 22;
constexpr Extended kCentreY = 27;

struct Point {
  Extended x;
  Extended y;
};

RgbImage ToImage(const ClientSurface& surface) {
  RgbImage image(surface.width(), surface.height());
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) image.set(x, y, ToRgb(surface.GetPixel(x, y)));
  }
  return image;
}

void LineTo(ClientSurface& surface, Point point) {
  surface.LineTo(Round(point.x), Round(point.y));
}

// The Koch curve from a to b, `depth` times folded outwards.
void KochSide(std::vector<Point>& points, Point a, Point b, int depth) {
  if (depth == 0) {
    points.push_back(b);
    return;
  }
  const Extended dx = (b.x - a.x) / Extended(3);
  const Extended dy = (b.y - a.y) / Extended(3);
  const Point p1{a.x + dx, a.y + dy};
  const Point p3{a.x + Extended(2) * dx, a.y + Extended(2) * dy};
  // The peak: the middle third turned by 60 degrees, away from the figure's inside.
  constexpr Extended cos60 = 0.5_x;
  const Extended sin60 = 0.86602540378443864676372317075293618_x;
  const Point p2{p1.x + dx * cos60 - dy * sin60, p1.y + dx * sin60 + dy * cos60};
  KochSide(points, a, p1, depth - 1);
  KochSide(points, p1, p2, depth - 1);
  KochSide(points, p2, p3, depth - 1);
  KochSide(points, p3, b, depth - 1);
}

}  // namespace

RgbImage DrawRosetteBadge() {
  // A pen at twice the radius of a circle of radius 1 rolling round a fixed circle of radius 5:
  // five loops, coloured red, green, blue in turn like the "In order" scheme.
  constexpr Extended kFixed = 5;
  constexpr Extended kRolling = 1;
  constexpr Extended kPen = 2;
  constexpr Extended kScale = 2.6_x;
  constexpr int kSteps = 240;
  ClientSurface surface(kBadgeWidth, kBadgeHeight);
  auto point = [&](int step) {
    const Extended t = Extended(2) * kPi * step / kSteps;
    const Extended k = (kFixed + kRolling) / kRolling;
    return Point{
        kCentreX + kScale * ((kFixed + kRolling) * Cosine(t) - kPen * kRolling * Cosine(k * t)),
        kCentreY + kScale * ((kFixed + kRolling) * Sine(t) - kPen * kRolling * Sine(k * t))};
  };
  const Point start = point(0);
  surface.MoveTo(Round(start.x), Round(start.y));
  for (int step = 1; step <= kSteps; ++step) {
    surface.set_pen_colour(Palette[(step / 8) % 3 + 1]);
    LineTo(surface, point(step));
  }
  return ToImage(surface);
}

RgbImage DrawSnowflakeBadge() {
  constexpr Extended kRadius = 21;
  constexpr int kDepth = 3;
  ClientSurface surface(kBadgeWidth, kBadgeHeight);
  Point corners[3];
  for (int i = 0; i < 3; ++i) {
    const Extended angle = -kPi / Extended(2) + i * Extended(2) * kPi / Extended(3);
    corners[i] = {kCentreX + kRadius * Cosine(angle),
                  kCentreY + Extended(2) + kRadius * Sine(angle)};
  }
  std::vector<Point> points{corners[0]};
  for (int i = 0; i < 3; ++i) KochSide(points, corners[i], corners[(i + 1) % 3], kDepth);
  surface.set_pen_colour(kBlue);
  surface.MoveTo(Round(points.front().x), Round(points.front().y));
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(surface, points[i]);
  return ToImage(surface);
}

}  // namespace curvarium
