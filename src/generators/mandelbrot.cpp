#include "generators/mandelbrot.h"

#include <vector>

#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/parallel_rows.h"

namespace curvarium {

namespace {

// Grid rows r run down the area (the real axis), columns q across it (the imaginary axis).
constexpr std::int32_t kFirstRow = -240;
constexpr std::int32_t kLastRow = 80;
constexpr std::int32_t kFirstColumn = -160;
constexpr std::int32_t kLastColumn = 160;
constexpr int kRows = kLastRow - kFirstRow + 1;
constexpr int kColumns = kLastColumn - kFirstColumn + 1;
// Grid point (r, q) lies on area point (q + 200, r + 280).
constexpr std::int32_t kAreaX = 200;
constexpr std::int32_t kAreaY = 280;

// |z|^2 above this escapes; the bound is on the square, so |z| > sqrt(2).
constexpr long double kEscapeBound = 2.0L;

// The result of one grid point as the plotting pass needs it: -1 for white, otherwise j.
constexpr std::int32_t kWhitePoint = -1;

}  // namespace

MandelbrotOrbit IterateMandelbrot(Real6 p_re, Real6 p_im, std::int32_t n) {
  Real6 z_re(0.0L);
  Real6 z_im(0.0L);
  Real6 w_re(1.0L);
  Real6 w_im(1.0L);
  std::int32_t j = 0;
  for (std::int32_t step = 0; step < n; ++step) {
    const Real6 n_re(p_re + (z_re * z_re - z_im * z_im));
    const Real6 n_im(p_im + z_im * (2.0L * z_re));
    z_re = n_re;
    z_im = n_im;
    // The orbit stands still: tested before the escape.
    if (z_re == w_re && z_im == w_im) break;
    const Real6 s(z_re * z_re + z_im * z_im);
    if (s > kEscapeBound) break;
    w_re = z_re;
    w_im = z_im;
    ++j;
  }
  const bool escaped = j < n && (w_re != z_re || w_im != z_im);
  return {j, escaped};
}

void DrawMandelbrot(ProgramState& state, unsigned workers) {
  const std::int32_t n = state.params.ParamN;

  // The orbits of all points are independent: compute them on every core first. Only j (or
  // white) is kept, so the colours, which may draw random numbers, are picked below in the
  // order of plotting.
  std::vector<std::int32_t> results(static_cast<std::size_t>(kRows) * kColumns);
  ForEachRowInParallel(
      kRows,
      [&](int row) {
        const std::int32_t r = kFirstRow + row;
        const Real6 p_re(static_cast<long double>(r) * kMandelbrotStep);
        std::int32_t* out = &results[static_cast<std::size_t>(row) * kColumns];
        for (std::int32_t q = kFirstColumn; q <= kLastColumn; ++q) {
          const Real6 p_im(static_cast<long double>(q) * kMandelbrotStep);
          const MandelbrotOrbit orbit = IterateMandelbrot(p_re, p_im, n);
          *out++ = orbit.escaped ? kWhitePoint : orbit.j;
        }
      },
      workers);

  const std::int32_t* result = results.data();
  for (std::int32_t r = kFirstRow; r <= kLastRow; ++r) {
    for (std::int32_t q = kFirstColumn; q <= kLastColumn; ++q) {
      const std::int32_t j = *result++;
      const Colour colour = j == kWhitePoint ? kWhite : state.PickColor(j, n);
      state.area.PlotPoint(q + kAreaX, r + kAreaY, colour);
    }
  }
  FinishGeneration(state);
}

void DrawMandelbrot(ProgramState& state) {
  DrawMandelbrot(state, 0);
}

}  // namespace curvarium
