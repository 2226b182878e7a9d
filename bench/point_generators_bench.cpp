// SPDX-License-Identifier: GPL-3.0-or-later
// The point generators at their heaviest accepted parameters, each drawing one picture per
// iteration into an off-screen program. Beside Mandelbrot and Hopalong runs the same loop in
// plain double without Real6 stores, so the cost of exactness shows as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "generators/circle_square.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "generators/mandelbrot.h"

namespace curvarium {
namespace {

struct Program {
  // The state is built first and FormCreate then runs on it, so a benchmark can set parameters and
  // draw at once. The constant callback gives every run the same number.
  Program() : state([] { return 12345u; }) { FormCreate(state); }
  ProgramState state;
};

// Stores go through Real6, so a value such as 1.95 is rounded to six bytes just as the generators
// will read it. ParamD is fixed at 1, and no limits are checked.
void SetParameters(ParameterSet& params, std::int32_t type, Extended a, Extended b, Extended c,
                   Extended m, std::int32_t n, std::int32_t scheme) {
  params.PictureType = type;
  params.ColorScheme = scheme;
  params.ParamA = Real6(a);
  params.ParamB = Real6(b);
  params.ParamC = Real6(c);
  params.ParamD = Real6(1.0_x);
  params.ParamM = Real6(m);
  params.ParamN = n;
}

void BM_Hopalong(benchmark::State& bench) {
  Program program;
  SetParameters(program.state.params, kHopalong, 0.5_x, 6.0_x, 1.95_x, 4.0_x, 1000000,
                kSchemeGroups);
  for (auto _ : bench) DrawHopalong(program.state);
}
BENCHMARK(BM_Hopalong)->Unit(benchmark::kMillisecond);

void BM_HopalongPlainDouble(benchmark::State& bench) {
  Program program;
  ProgramState& state = program.state;
  SetParameters(state.params, kHopalong, 0.5_x, 6.0_x, 1.95_x, 4.0_x, 1000000, kSchemeGroups);
  // These repeat the parameters set above as doubles and must be kept equal to them, or the ratio
  // to BM_Hopalong compares two different pictures. Only N is read back from the state.
  const double a = 0.5, b = 6.0, c = 1.95, m = 4.0;
  const std::int32_t n = state.params.ParamN;
  for (auto _ : bench) {
    double x = 0.0, y = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      // The sign of x as -1, 0 or 1. At x = 0 the root drops out: from (0, 0) the orbit goes to
      // (0, 0.5), then to (0.5, 0.5).
      const double s = (x > 0.0) - (x < 0.0);
      const double x_next = y - s * std::sqrt(std::fabs(b * x + c));
      // Both new coordinates need the old x, so neither is assigned until both are known.
      const double y_next = a - x;
      x = x_next;
      y = y_next;
      const Colour colour = state.PickColor(i, n);
      // Rounds to the nearest pixel and moves the origin to 200: with m = 4, y = 0.5 lands on 202.
      const auto py = static_cast<std::int32_t>(std::lrint(m * y)) + 200;
      const auto px = static_cast<std::int32_t>(std::lrint(m * x)) + 200;
      state.area.PlotPoint(px, py, colour);
    }
    FinishGeneration(state);
  }
}
BENCHMARK(BM_HopalongPlainDouble)->Unit(benchmark::kMillisecond);

// The sine of the very large arguments of the smallest recommended M costs the most.
void BM_CircleSquare(benchmark::State& bench) {
  Program program;
  SetParameters(program.state.params, kCircleSquare, 1.0_x, 1.0_x, 1.0_x, 0.000001_x, 2000,
                kSchemeGroups);
  // The registered argument, 1 or 0, is handed to the generator unchanged as its worker count.
  const auto workers = static_cast<unsigned>(bench.range(0));
  for (auto _ : bench) DrawCircleSquare(program.state, workers);
}
BENCHMARK(BM_CircleSquare)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Mandelbrot(benchmark::State& bench) {
  Program program;
  SetParameters(program.state.params, kMandelbrot, 1.0_x, 1.0_x, 1.0_x, 0.000001_x, 100,
                kSchemeGroups);
  const auto workers = static_cast<unsigned>(bench.range(0));
  for (auto _ : bench) DrawMandelbrot(program.state, workers);
}
BENCHMARK(BM_Mandelbrot)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One thread, the same grid, tests, colours and plotting as the exact picture.
void BM_MandelbrotPlainDouble(benchmark::State& bench) {
  Program program;
  ProgramState& state = program.state;
  SetParameters(state.params, kMandelbrot, 1.0_x, 1.0_x, 1.0_x, 0.000001_x, 100, kSchemeGroups);
  const std::int32_t n = state.params.ParamN;
  for (auto _ : bench) {
    // 321 by 321 points in steps of 0.00625: the real part goes from -1.5 to 0.5 and the imaginary
    // part from -1 to 1.
    for (std::int32_t r = -240; r <= 80; ++r) {
      const double p_re = r * 0.00625;
      for (std::int32_t q = -160; q <= 160; ++q) {
        const double p_im = q * 0.00625;
        // w holds the previous iterate. Its start at (1, 1) cannot equal the first z, whose real
        // part is at most 0.5, so the repeat test cannot fire on the first step.
        double z_re = 0.0, z_im = 0.0, w_re = 1.0, w_im = 1.0;
        std::int32_t j = 0;
        for (std::int32_t step = 0; step < n; ++step) {
          const double n_re = p_re + (z_re * z_re - z_im * z_im);
          const double n_im = p_im + z_im * (2.0 * z_re);
          z_re = n_re;
          z_im = n_im;
          // This test comes before the escape test, so a point that repeats leaves with w equal to
          // z, and one that escapes leaves with them different.
          if (z_re == w_re && z_im == w_im) break;
          if (z_re * z_re + z_im * z_im > 2.0) break;
          w_re = z_re;
          w_im = z_im;
          ++j;
        }
        // White means escaped. For p = 0.5 the orbit is 0.5, 0.75, 1.0625, 1.6289; the last square
        // exceeds 2, so j stays 3 and w differs from z. For p = 0 the second step repeats, and the
        // point takes colour 1 of 100.
        const bool white = j < n && (w_re != z_re || w_im != z_im);
        // The real axis runs down the picture: both coordinates cover 40 to 360.
        state.area.PlotPoint(q + 200, r + 280, white ? kWhite : state.PickColor(j, n));
      }
    }
    FinishGeneration(state);
  }
}
BENCHMARK(BM_MandelbrotPlainDouble)->Unit(benchmark::kMillisecond);

void BM_GraphtalsFern(benchmark::State& bench) {
  Program program;
  SetParameters(program.state.params, kGraphtals, 1.0_x, 1.0_x, 1.0_x, 1.0_x, 1000000,
                kSchemeGreen);
  for (auto _ : bench) DrawGraphtals(program.state);
}
BENCHMARK(BM_GraphtalsFern)->Unit(benchmark::kMillisecond);

void BM_GraphtalsTree(benchmark::State& bench) {
  Program program;
  // Differs from the fern benchmark only in ParamA, for which the parameter reader accepts just 1
  // and 2.
  SetParameters(program.state.params, kGraphtals, 2.0_x, 1.0_x, 1.0_x, 1.0_x, 1000000,
                kSchemeGreen);
  for (auto _ : bench) DrawGraphtals(program.state);
}
BENCHMARK(BM_GraphtalsTree)->Unit(benchmark::kMillisecond);

void BM_DragonCurve(benchmark::State& bench) {
  Program program;
  // N is at the largest accepted value; the reader sets no limits on the other parameters of this
  // type.
  SetParameters(program.state.params, kDragonCurve, 3.0_x, 1.0_x, 0.5_x, 1.0_x, 1000000,
                kSchemeGreen);
  for (auto _ : bench) DrawDragonCurve(program.state);
}
BENCHMARK(BM_DragonCurve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curvarium
