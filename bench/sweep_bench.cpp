// SPDX-License-Identifier: GPL-3.0-or-later
// The in-process generation time of one frame of a sweep, for comparison with the time per
// frame of `curvarium-render --sweep` (scripts/bench_sweep.sh): the frame's box texts read,
// then the driver runs the generator, frame after frame through the whole family.
#include <benchmark/benchmark.h>

#include "generators/driver.h"
#include "params/parameter_sweep.h"
#include "params/read_parameters.h"

namespace curvarium {
namespace {

// The epicycloid family of the sweep benchmark: c from 1 to 9 over 60 frames.
void BM_SweepFrameGeneration(benchmark::State& bench) {
  constexpr int kFrames = 60;
  const ParameterSweep sweep = *ParseSweep("c=1:9").sweep;
  EditTexts texts{"42", "13", "", "60", "1.0", "60"};
  ProgramState state([] { return 1u; });
  FormCreate(state);
  int frame = 0;
  for (auto _ : bench) {
    texts.c = SweptText(sweep, frame, kFrames);
    if (!ReadParameters(texts, kEpicycloid, state.params).accepted) {
      bench.SkipWithError("parameters rejected");
      break;
    }
    RunGeneration(state, kEpicycloid, kSchemeGroups);
    frame = (frame + 1) % kFrames;
  }
  bench.SetLabel("--type epicycloid -a 42 -b 13 --sweep c=1:9 -d 60 -N 60 --frames 60");
}
BENCHMARK(BM_SweepFrameGeneration)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curvarium
