// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/real6.h"
#include "core/trig.h"
#include "drawing/drawing_area.h"
#include "params/number_conversion.h"

namespace curvarium {
namespace {

// The fixed seed gives every run the same 4096 values, roughly between -1.33 and 1.33. Dividing by
// three in extended precision tends to fill the low bits, so a store has something to round.
std::vector<Extended> Inputs() {
  std::mt19937_64 generator(1);
  std::uniform_real_distribution<double> spread(-4.0, 4.0);
  std::vector<Extended> values(4096);
  for (auto& value : values) value = Extended::FromDouble(spread(generator)) / 3.0_x;
  return values;
}

void BM_Real6Store(benchmark::State& state) {
  const std::vector<Extended> values = Inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index, 4096 becoming 0 again; it fits only while Inputs() returns exactly
    // 4096 values, a power of two.
    Real6 stored(values[i++ & 4095]);
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(BM_Real6Store);

void BM_Real6StoreExact(benchmark::State& state) {
  const std::vector<Extended> values = Inputs();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Real6::RoundExact(values[i++ & 4095]));
}
BENCHMARK(BM_Real6StoreExact);

// A text of three million digits, as a pasted parameter may be, read as a box reads it.
void BM_ConvertMillionsOfDigits(benchmark::State& state) {
  const std::string thirds = "0." + std::string(3'000'000, '3');
  for (auto _ : state) benchmark::DoNotOptimize(ConvertReal(thirds));
}
BENCHMARK(BM_ConvertMillionsOfDigits)->Unit(benchmark::kMillisecond);

// Arguments of sine and cosine as the roulettes give them (angles up to a few thousand
// radians), or below 2^-10, where the first evaluation does not apply.
std::vector<Extended> Angles(double largest) {
  std::mt19937_64 generator(2);
  std::uniform_real_distribution<double> spread(-largest, largest);
  std::vector<Extended> values(4096);
  for (auto& value : values) value = Extended::FromDouble(spread(generator)) / 3.0_x;
  return values;
}

void BM_Sine(benchmark::State& state) {
  const std::vector<Extended> angles = Angles(static_cast<double>(state.range(0)) / 1e6);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Sine(angles[i++ & 4095]));
}
BENCHMARK(BM_Sine)->Arg(3'000'000'000)->Arg(2'000);

void BM_SineAndCosine(benchmark::State& state) {
  const std::vector<Extended> angles = Angles(static_cast<double>(state.range(0)) / 1e6);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SineAndCosine(angles[i++ & 4095]));
}
BENCHMARK(BM_SineAndCosine)->Arg(3'000'000'000)->Arg(2'000);

void BM_PlotPoint(benchmark::State& state) {
  ClientSurface surface;
  DrawingArea area(surface);
  std::uint32_t x = 0;
  for (auto _ : state) {
    x = x * 1664525u + 1013904223u;
    // Nine bits are kept for each coordinate, so both run from 0 to 511, while all 32 bits of x
    // serve as the colour.
    area.PlotPoint(static_cast<std::int32_t>(x >> 23), static_cast<std::int32_t>((x >> 7) & 511),
                   x);
  }
  // Handing over the pixels keeps the plotted writes observable to the optimiser.
  benchmark::DoNotOptimize(area.AreaPixels().data());
}
BENCHMARK(BM_PlotPoint);

}  // namespace
}  // namespace curvarium
