// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/mandelbrot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/mandelbrot_fixed_orbit.h"
#include "generators/mandelbrot_step.h"
#include "generators/parallel_rows.h"

namespace curvarium {

namespace {

// Grid rows r run down the area (the real axis), columns q across it (the imaginary axis).
constexpr std::int32_t kFirstRow = -240;
constexpr std::int32_t kLastRow = 80;
constexpr std::int32_t kFirstColumn = -160;
constexpr std::int32_t kLastColumn = 160;
// Grid point (r, q) lies on area point (q + 200, r + 280).
constexpr std::int32_t kAreaX = 200;
constexpr std::int32_t kAreaY = 280;

// |z|^2 above this escapes; the bound is on the square, so |z| > sqrt(2).
constexpr Extended kEscapeBound = 2;

// Rows above a band whose random draws are counted are computed this many points at a time.
constexpr std::size_t kCountedPixels = std::size_t{1} << 22;

// The result of one grid point as the plotting pass needs it: -1 for white, otherwise j.
constexpr std::int32_t kWhitePoint = -1;

// Orbits computed side by side in one loop. One orbit is a chain of dependent steps whose
// latency (an 80-bit product, a sum, a Real6 store through memory) leaves the processor idle
// most of the time; four independent chains fill it.
constexpr int kLanes = 4;

// The orbit of one point: the software arithmetic decides nearly every step in fixed point.
#if defined(CURVARIUM_SOFTWARE_ARITHMETIC)
using Orbit = FixedPointMandelbrotOrbit;
#else
using Orbit = ExactMandelbrotOrbit;
#endif

// The orbits of the points p_re + i p_im[k] of one grid row, k = 0 .. count - 1, written to
// results[k] as j or kWhitePoint. The same steps as IterateMandelbrot, with two differences of
// form only: a lane takes the next point of the row as soon as its orbit ends, and the escape
// test compares the 80-bit sum with kEscapeSum instead of storing it first.
void IterateRow(Real6 p_re, const Real6* p_im, int count, std::int32_t n, std::int32_t* results) {
  struct Lane {
    Orbit orbit;
    std::int32_t j = 0;
    std::int32_t steps = 0;
    int k = 0;
    bool busy = false;
  };
  int next_k = 0;
  const auto start = [&](Lane& lane) {
    lane.busy = next_k < count;
    if (!lane.busy) return;
    lane.k = next_k++;
    lane.orbit = Orbit(p_re, p_im[lane.k]);
    lane.j = 0;
    lane.steps = 0;
  };

  std::array<Lane, kLanes> lanes;
  int busy = 0;
  for (Lane& lane : lanes) {
    start(lane);
    busy += lane.busy;
  }
  while (busy > 0) {
    for (Lane& lane : lanes) {
      if (!lane.busy) continue;
      bool ended = lane.steps >= n;
      if (!ended) {
        ++lane.steps;
        ended = lane.orbit.Step();
        if (!ended) ++lane.j;
      }
      if (!ended) continue;
      const bool escaped = lane.j < n && lane.orbit.Moved();
      results[lane.k] = escaped ? kWhitePoint : lane.j;
      start(lane);
      busy -= !lane.busy;
    }
  }
}

}  // namespace

MandelbrotOrbit IterateMandelbrot(Real6 p_re, Real6 p_im, std::int32_t n) {
  Real6 z_re;
  Real6 z_im;
  Real6 w_re(Extended(1));
  Real6 w_im(Extended(1));
  std::int32_t j = 0;
  for (std::int32_t step = 0; step < n; ++step) {
    const Real6 n_re(p_re + (z_re * z_re - z_im * z_im));
    const Real6 n_im(p_im + z_im * (Extended(2) * z_re));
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

// Each pixel of the target whose area point lies within the grid's extent (area columns 40 ..
// 360 and rows 40 .. 360) is the grid point of that area point, and the other pixels are left
// as they are; on the area itself these are exactly the grid's points.
void DrawMandelbrot(ProgramState& state, unsigned workers) {
  const std::int32_t n = state.params.ParamN;
  DrawingTarget& target = *state.target;
  const RasterRows raster = target.Raster();
  const Extended first_q = kFirstColumn;
  const Extended last_q = kLastColumn;
  const Extended first_r = kFirstRow;
  const Extended last_r = kLastRow;
  int first_x = raster.width;
  std::vector<Real6> p_im;
  for (int x = 0; x < raster.width; ++x) {
    const Extended q = target.PlaneX(x) - kAreaX;
    if (q < first_q || q > last_q) continue;
    if (p_im.empty()) first_x = x;
    p_im.push_back(Real6(q * kMandelbrotStep));
  }
  const int columns = static_cast<int>(p_im.size());
  struct Row {
    int y;
    Real6 p_re;
  };
  // The grid rows among raster rows first .. end - 1.
  const auto grid_rows = [&](int first, int end) {
    std::vector<Row> rows;
    for (int y = first; y < end; ++y) {
      const Extended r = target.PlaneY(y) - kAreaY;
      if (r >= first_r && r <= last_r) rows.push_back({y, Real6(r * kMandelbrotStep)});
    }
    return rows;
  };
  // The orbits of all points are independent: compute them on every core first. Only j (or
  // white) is kept, so the colours, which may draw random numbers, are picked afterwards in
  // the order of plotting.
  const auto orbits = [&](const std::vector<Row>& rows) {
    std::vector<std::int32_t> results(rows.size() * p_im.size());
    ForEachRowInParallel(
        static_cast<int>(rows.size()),
        [&](int row) {
          IterateRow(rows[static_cast<std::size_t>(row)].p_re, p_im.data(), columns, n,
                     &results[static_cast<std::size_t>(row) * p_im.size()]);
        },
        workers, [&target] { target.Poll(); });
    return results;
  };
  const auto draws_of = [](const std::vector<std::int32_t>& results) {
    return static_cast<std::uint64_t>(
        results.size() -
        static_cast<std::size_t>(std::count(results.begin(), results.end(), kWhitePoint)));
  };

  // Random colours are drawn in plotting order, one for each point that is not white, so a
  // band below the top skips the draws of the rows above it: the rows from the lowest row
  // whose draws an earlier band counted are computed, a band's worth at a time, but not
  // plotted.
  const int band_end = raster.first_row + raster.rows;
  std::map<int, std::uint64_t>* marks = nullptr;
  if (state.params.ColorScheme == kSchemeRandom && raster.first_row > 0) {
    std::map<int, std::uint64_t> own;
    marks = state.band_draws != nullptr ? &state.band_draws->NextGeneration() : nullptr;
    std::map<int, std::uint64_t>& known = marks != nullptr ? *marks : own;
    known.emplace(0, 0);
    auto mark = std::prev(known.upper_bound(raster.first_row));
    std::uint64_t draws = mark->second;
    const int chunk = std::max(1, static_cast<int>(kCountedPixels / std::max(columns, 1)));
    for (int y = mark->first; y < raster.first_row; y += chunk) {
      draws += draws_of(orbits(grid_rows(y, std::min(y + chunk, raster.first_row))));
    }
    known[raster.first_row] = draws;
    state.random.Advance(draws);
  }

  const std::vector<Row> rows = grid_rows(raster.first_row, band_end);
  const std::vector<std::int32_t> results = orbits(rows);
  if (marks != nullptr) (*marks)[band_end] = (*marks)[raster.first_row] + draws_of(results);
  const std::int32_t* result = results.data();
  for (const Row& row : rows) {
    for (int k = 0; k < columns; ++k) {
      const std::int32_t j = *result++;
      const Colour colour = j == kWhitePoint ? kWhite : state.PickColor(j, n);
      target.SetPixel(first_x + k, row.y, colour);
    }
  }
  FinishGeneration(state);
}

void DrawMandelbrot(ProgramState& state) {
  DrawMandelbrot(state, 0);
}

}  // namespace curvarium
