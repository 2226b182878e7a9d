// SPDX-License-Identifier: GPL-3.0-or-later
// What one curvarium.draw() of the Python module does in C++, without Python: a fresh picture
// document, one generation of a one-point picture, the area's RGB bytes and the record line.
// scripts/bench_python.sh sets the module's time per call against it.
#include <benchmark/benchmark.h>

#include "document/picture_document.h"

namespace curvarium {
namespace {

void BM_OnePointDocument(benchmark::State& bench) {
  const GenerationChoice one_point{kDragonCurve, 0, {"1.0", "1.0", "1.0", "1.0", "1.0", "1"}};
  for (auto _ : bench) {
    PictureDocument document({[] { return 1u; }, false});
    if (document.Generate(one_point).result != GenerateOutcome::Result::kDrawn) {
      bench.SkipWithError("not drawn");
      break;
    }
    benchmark::DoNotOptimize(document.RgbBytes());
    benchmark::DoNotOptimize(document.RecordLine());
  }
}
BENCHMARK(BM_OnePointDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace curvarium
