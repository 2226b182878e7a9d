// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/circle_square.h"

#include <vector>

#include "core/rounding.h"
#include "core/trig.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/parallel_rows.h"

namespace curvarium {

namespace {

constexpr std::int32_t kCentre = 200;

// The band colouring by k = Round(3 - 2s), k = 1 .. 5: the exact halves 1.5, 2.5, 3.5 and 4.5
// go to the even neighbour, which closes the bands of 0.25 <= |s| <= 0.75 at both ends.
constexpr Colour kBandColours[] = {Palette[1], Palette[2], Palette[3], Palette[4], Colour{0}};

bool IsBandScheme(std::int32_t scheme) {
  return scheme >= 0 && scheme <= 2;
}
bool IsTwoColourScheme(std::int32_t scheme) {
  return scheme >= 3 && scheme <= 6;
}

// (x / m)^2 for one coordinate x of the plane measured from the centre of the area.
Extended ScaledSquare(Extended x, Real6 m) {
  const Extended u = x / m;
  return u * u;
}

// The colour of t = v2 + u2 for the squares of the two scaled coordinates.
Colour ColourOfSquares(Extended v2, Extended u2, std::int32_t scheme) {
  const Extended t = v2 + u2;
  if (IsBandScheme(scheme)) {
    const Extended s = Sine(t);
    const std::int32_t k = Round(Extended(3) - Extended(2) * s);
    return kBandColours[k - 1];
  }
  const Real6 s(Sine(t));
  return s > 0 ? Palette[static_cast<std::size_t>(scheme - 3)] : Palette[4];
}

// The colour at the point (x, y) of the plane measured from the centre of the area.
std::optional<Colour> CentredColour(Extended x, Extended y, Real6 m, std::int32_t scheme) {
  if (!IsBandScheme(scheme) && !IsTwoColourScheme(scheme)) return std::nullopt;
  return ColourOfSquares(ScaledSquare(y, m), ScaledSquare(x, m), scheme);
}

}  // namespace

std::optional<Colour> CircleSquareColour(std::int32_t x, std::int32_t y, Real6 m,
                                         std::int32_t scheme) {
  return CentredColour(Extended(x - kCentre), Extended(y - kCentre), m, scheme);
}

std::optional<Colour> CircleSquareColourAt(Extended u, Extended v, Real6 m, std::int32_t scheme) {
  return CentredColour(u - kCentre, v - kCentre, m, scheme);
}

// The colour of every pixel of the target, computed on `workers` threads, then plotted rows
// top to bottom, each from left to right.
void DrawCircleSquare(ProgramState& state, unsigned workers) {
  const Real6 m = state.params.ParamM;
  const std::int32_t scheme = state.params.ColorScheme;
  if (IsBandScheme(scheme) || IsTwoColourScheme(scheme)) {
    DrawingTarget& target = *state.target;
    const RasterRows raster = target.Raster();
    const int width = raster.width;
    std::vector<Colour> colours(static_cast<std::size_t>(width) * raster.rows);
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
    // A division and a product cost the software arithmetic far more than the x87: each
    // column's square and each row's is computed once, the same operations on the same values
    // as pixel by pixel, and only the sum and what follows it per pixel.
    std::vector<Extended> u2(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      u2[static_cast<std::size_t>(x)] = ScaledSquare(target.PlaneX(x) - kCentre, m);
    }
    ForEachRowInParallel(
        raster.rows,
        [&](int row) {
          const Extended v2 = ScaledSquare(target.PlaneY(raster.first_row + row) - kCentre, m);
          Colour* out = &colours[static_cast<std::size_t>(row) * width];
          for (int x = 0; x < width; ++x) {
            *out++ = ColourOfSquares(v2, u2[static_cast<std::size_t>(x)], scheme);
          }
        },
        workers, [&target] { target.Poll(); });
#else
    std::vector<Extended> u(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) u[static_cast<std::size_t>(x)] = target.PlaneX(x);
    ForEachRowInParallel(
        raster.rows,
        [&](int row) {
          const Extended v = target.PlaneY(raster.first_row + row);
          Colour* out = &colours[static_cast<std::size_t>(row) * width];
          for (int x = 0; x < width; ++x) {
            *out++ = *CircleSquareColourAt(u[static_cast<std::size_t>(x)], v, m, scheme);
          }
        },
        workers, [&target] { target.Poll(); });
#endif
    const Colour* colour = colours.data();
    for (int row = 0; row < raster.rows; ++row) {
      for (int x = 0; x < width; ++x) target.SetPixel(x, raster.first_row + row, *colour++);
    }
  }
  FinishGeneration(state);
}

void DrawCircleSquare(ProgramState& state) {
  DrawCircleSquare(state, 0);
}

}  // namespace curvarium
