// SPDX-License-Identifier: GPL-3.0-or-later
// The in-process generation time of the heaviest accepted picture of each type, made as
// curvarium-render makes it: the box texts read, then the driver runs the generator. Each
// benchmark's label is the renderer's argument list for the same picture, so
// scripts/bench_render.sh can time the whole command against it.
#include <benchmark/benchmark.h>

#include <string>

#include "generators/driver.h"
#include "params/read_parameters.h"

namespace curvarium {
namespace {

constexpr std::uint32_t kSeed = 1;

struct HeaviestCase {
  const char* name;
  std::int32_t type;
  std::int32_t scheme;
  EditTexts texts;
};

const HeaviestCase kCases[] = {
    {"hopalong", kHopalong, kSchemeGroups, {"0.5", "6", "1.95", "1", "4", "1000000"}},
    // The sines of the huge arguments of the smallest M cost the most.
    {"circlesquare", kCircleSquare, kSchemeGroups, {"1", "1", "1", "1", "0.000001", "2000"}},
    {"mandelbrot", kMandelbrot, kSchemeGroups, {"1", "1", "1", "1", "1", "100"}},
    {"graphtals", kGraphtals, kSchemeGreen, {"1", "1", "1", "1", "1", "1000000"}},
    {"epicycloid", kEpicycloid, kSchemeGroups, {"43", "37", "1", "200", "1", "5000"}},
    {"hypocycloid", kHypocycloid, kSchemeInOrder, {"47", "23", "0.7", "200", "1", "5000"}},
    {"corners", kCorners, kSchemeInOrder, {"13", "200", "1", "1", "1", "2000"}},
    {"kochsnowflake", kKochSnowflake, kSchemeGroups, {"20", "1", "0.6", "1", "1", "8"}},
    {"dragoncurve", kDragonCurve, kSchemeGreen, {"1", "1", "1", "1", "1", "1000000"}},
};

std::string RenderArguments(const HeaviestCase& c) {
  return "--type " + std::to_string(c.type) + " --scheme " + std::to_string(c.scheme) + " -a " +
         c.texts.a + " -b " + c.texts.b + " -c " + c.texts.c + " -d " + c.texts.d + " -M " +
         c.texts.m + " -N " + c.texts.n + " --seed " + std::to_string(kSeed);
}

void BM_Generation(benchmark::State& bench, const HeaviestCase& c) {
  ProgramState state([] { return kSeed; });
  FormCreate(state);
  for (auto _ : bench) {
    if (!ReadParameters(c.texts, c.type, state.params).accepted) {
      bench.SkipWithError("parameters rejected");
      break;
    }
    RunGeneration(state, c.type, c.scheme);
  }
  bench.SetLabel(RenderArguments(c));
}

const bool kRegistered = [] {
  for (const HeaviestCase& c : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_Generation/") + c.name).c_str(), BM_Generation, c)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace curvarium
