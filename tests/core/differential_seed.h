// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace curvarium {

// The seed of a differential test's random operands: CURVARIUM_DIFFERENTIAL_SEED when given,
// so that a failing run can be replayed, and a fresh one otherwise. The same for the whole run.
inline std::uint64_t DifferentialSeed() {
  static const std::uint64_t seed = [] {
    if (const char* given = std::getenv("CURVARIUM_DIFFERENTIAL_SEED")) {
      return std::uint64_t{std::strtoull(given, nullptr, 10)};
    }
    return std::uint64_t{std::random_device{}()} << 32 | std::random_device{}();
  }();
  return seed;
}

// Prints the seed with how to replay it, so a failing run's output says how to run it again.
inline std::uint64_t PrintedDifferentialSeed() {
  const std::uint64_t seed = DifferentialSeed();
  std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it)\n", seed,
              seed);
  return seed;
}

// SplitMix64: random bits fast enough that the operations, not the operands, take the time.
class Bits {
 public:
  explicit Bits(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // low .. high.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Coin() { return (Next() & 1) != 0; }

 private:
  std::uint64_t state_;
};

// How many random cases a differential loop tries: `full` where the loop is the point of the
// run (CURVARIUM_DIFFERENTIAL_COUNT=full, as the software build's tests set it, or a number of
// cases given there), a tenth of it otherwise, so the other builds still exercise the loop
// without repeating the whole count. Printed with the seed, so a log says what was tried.
inline std::int64_t DifferentialCount(std::int64_t full) {
  if (const char* given = std::getenv("CURVARIUM_DIFFERENTIAL_COUNT")) {
    if (std::string_view(given) == "full") return full;
    const long long count = std::strtoll(given, nullptr, 10);
    if (count > 0) return count;
  }
  return full / 10;
}

}  // namespace curvarium
