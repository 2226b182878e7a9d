// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/epicycloid.h"

#include <cstdint>

#include "core/real6.h"
#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

namespace {

// One step of the rolling angle is kAngleStep / d; the constant is a little less than 2 pi.
constexpr Extended kAngleStep = 6.2831852_x;
// The curve is scaled so that its farthest reach is 195 pixels from the centre.
constexpr Extended kScaleRadius = 195;
// The centre of both circles in client pixels, and the client range a point must lie in.
constexpr std::int32_t kCentre = 210;
constexpr std::int32_t kLowest = 10;
constexpr std::int32_t kHighest = 410;
// The same centre in area units.
constexpr std::int32_t kAreaCentre = 200;

// Client coordinates of a scaled point; 64 bits, since a hypocycloid's point can lie near the
// end of the 32-bit range before the centre is added.
std::int64_t ToClient(Real6 scaled) {
  return std::int64_t{Round(scaled)} + kCentre;
}

bool InClientRange(std::int64_t x, std::int64_t y) {
  return x >= kLowest && x <= kHighest && y >= kLowest && y <= kHighest;
}

// Restores ParamB when the hypocycloid ends, also when an arithmetic error cuts it short, so
// the parameter set never keeps a b the user did not enter.
class NegatedRadius {
 public:
  explicit NegatedRadius(ParameterSet& params) : params_(params), entered_(params.ParamB) {
    params_.ParamB = Real6(-entered_);
  }
  ~NegatedRadius() { params_.ParamB = entered_; }
  NegatedRadius(const NegatedRadius&) = delete;
  NegatedRadius& operator=(const NegatedRadius&) = delete;

 private:
  ParameterSet& params_;
  Real6 entered_;
};

// The curve seen through a view: the unrounded points mapped to its raster, and a point off
// the raster skipped as a point off the area is.
void DrawOnCanvas(ProgramState& state, ViewCanvas& canvas) {
  const ParameterSet& params = state.params;
  const auto pixel = [&](const CurvePoint& point) {
    return canvas.PixelOf(point.exact_x + kAreaCentre, point.exact_y + kAreaCentre);
  };
  Real6 t;
  ViewCanvas::Pixel at = pixel(EpicycloidPoint(params, t));
  if (canvas.InRaster(at)) canvas.MoveTo(at);

  const Real6 d = params.ParamD;
  const std::int32_t N = params.ParamN;
  for (std::int32_t i = 0; i < N; ++i) {
    const std::int32_t steps = Trunc(d);
    for (std::int32_t j = 0; j < steps; ++j) {
      canvas.surface().set_pen_colour(state.PickColor(Trunc(d * i + j), Trunc(d * N)));
      t = Real6(t + kAngleStep / d);
      at = pixel(EpicycloidPoint(params, t));
      if (canvas.InRaster(at)) canvas.LineTo(at);
    }
  }
  FinishGeneration(state);
}

}  // namespace

// A negative b turns the epicycloid into the hypotrochoid, whose divisor takes the other rows
// of the table: a * c with the pen on or outside the rolling circle, a inside it.
CurvePoint EpicycloidPoint(const ParameterSet& params, Real6 t) {
  const Real6 a = params.ParamA;
  const Real6 b = params.ParamB;
  const Real6 c = params.ParamC;
  const auto [sin_t, cos_t] = SineAndCosine(t);
  const auto [sin_kt, cos_kt] = SineAndCosine(((a + b) / b) * t);
  CurvePoint point;
  point.x = Real6((a + b) * cos_t - (c * b) * cos_kt);
  point.y = Real6((a + b) * sin_t - (c * b) * sin_kt);

  Extended divisor;
  if (b > 0) {
    divisor = (a + b) + c * b;
  } else if (c >= Extended(1)) {
    divisor = a * c;
  } else {
    divisor = a;
  }
  point.exact_x = kScaleRadius * point.x / divisor;
  point.exact_y = kScaleRadius * point.y / divisor;
  point.x = Real6(Trunc(point.exact_x));
  point.y = Real6(Trunc(point.exact_y));
  return point;
}

// One connected polyline drawn with the surface's pen: a point outside the area is skipped,
// still advancing the angle and using up its colour, and the next point inside is joined to
// the last one drawn.
void DrawEpicycloid(ProgramState& state) {
  if (state.canvas) {
    DrawOnCanvas(state, *state.canvas);
    return;
  }
  const ParameterSet& params = state.params;
  ClientSurface& surface = state.surface;

  Real6 t;
  CurvePoint point = EpicycloidPoint(params, t);
  std::int64_t X = ToClient(point.x);
  std::int64_t Y = ToClient(point.y);
  if (InClientRange(X, Y)) surface.MoveTo(static_cast<int>(X), static_cast<int>(Y));

  const Real6 d = params.ParamD;
  const std::int32_t N = params.ParamN;
  for (std::int32_t i = 0; i < N; ++i) {
    const std::int32_t steps = Trunc(d);
    for (std::int32_t j = 0; j < steps; ++j) {
      surface.set_pen_colour(state.PickColor(Trunc(d * i + j), Trunc(d * N)));
      t = Real6(t + kAngleStep / d);
      point = EpicycloidPoint(params, t);
      X = ToClient(point.x);
      Y = ToClient(point.y);
      if (InClientRange(X, Y)) surface.LineTo(static_cast<int>(X), static_cast<int>(Y));
    }
  }
  FinishGeneration(state);
}

void DrawHypocycloid(ProgramState& state) {
  const NegatedRadius negated(state.params);
  DrawEpicycloid(state);
}

}  // namespace curvarium
