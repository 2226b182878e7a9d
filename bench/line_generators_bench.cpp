// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "generators/generators.h"
#include "generators/program_state.h"

namespace curvarium {
namespace {

// Each generator at its heaviest accepted parameters, drawing into an off-screen surface.

void BM_Epicycloid(benchmark::State& bench) {
  // The program is set up once, outside the timed loop, and every iteration draws into the same
  // state.
  ProgramState state([] { return 0u; });
  state.params.ColorScheme = kSchemeGroups;
  state.params.ParamA = Real6(43.0_x);
  state.params.ParamB = Real6(37.0_x);
  state.params.ParamC = Real6(1.0_x);
  state.params.ParamD = Real6(200.0_x);
  // The parameters are stored directly, without ReadParameters and its limits, so the values here
  // must be acceptable by themselves; 200 for D and 5000 for N are the largest allowed.
  state.params.ParamN = 5000;
  for (auto _ : bench) DrawEpicycloid(state);
  // D times N, 1,000,000 per picture. The iteration count stands first so that the whole product
  // is worked out in its wider type.
  bench.SetItemsProcessed(bench.iterations() * 200 * 5000);  // segments
}
BENCHMARK(BM_Epicycloid)->Unit(benchmark::kMillisecond);

void BM_Hypocycloid(benchmark::State& bench) {
  ProgramState state([] { return 0u; });
  state.params.ColorScheme = kSchemeInOrder;
  state.params.ParamA = Real6(47.0_x);
  state.params.ParamB = Real6(23.0_x);
  state.params.ParamC = Real6(0.7_x);
  state.params.ParamD = Real6(200.0_x);
  state.params.ParamN = 5000;
  for (auto _ : bench) DrawHypocycloid(state);
  bench.SetItemsProcessed(bench.iterations() * 200 * 5000);
}
BENCHMARK(BM_Hypocycloid)->Unit(benchmark::kMillisecond);

void BM_Corners(benchmark::State& bench) {
  ProgramState state([] { return 0u; });
  state.params.ColorScheme = kSchemeInOrder;
  state.params.ParamA = Real6(13.0_x);
  state.params.ParamB = Real6(200.0_x);
  state.params.ParamN = 2000;
  for (auto _ : bench) DrawCorners(state);
  // About 115 million pixels whatever a is; their stepping dominates the time.
  bench.SetItemsProcessed(bench.iterations() * 2000 * 2 * 201);  // segments
}
BENCHMARK(BM_Corners)->Unit(benchmark::kMillisecond);

void BM_KochSnowflake(benchmark::State& bench) {
  ProgramState state([] { return 0u; });
  state.params.ColorScheme = kSchemeGroups;
  state.params.ParamA = Real6(20.0_x);
  state.params.ParamC = Real6(0.6_x);
  state.params.ParamN = 8;
  for (auto _ : bench) DrawKochSnowflake(state);
  // The count belongs to the parameters set above and has to be worked out again if they change.
  bench.SetItemsProcessed(bench.iterations() * 30680);  // lines
}
BENCHMARK(BM_KochSnowflake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curvarium
