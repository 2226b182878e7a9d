// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace curvarium {

// The UTC time of day in milliseconds since midnight, 0 .. 86399999.
using TimeOfDayClock = std::function<std::uint32_t()>;

std::uint32_t SystemTimeOfDay();

// The program-wide linear congruential source: one 32-bit seed, 0 at start-up.
class RandomSource {
 public:
  explicit RandomSource(TimeOfDayClock clock = SystemTimeOfDay) : clock_(std::move(clock)) {}

  // An integer 0 .. n - 1: the upper 32 bits of the 64-bit product of the advanced seed and n.
  std::int32_t Random(std::int32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<std::int32_t>((std::uint64_t{seed_} * static_cast<std::uint32_t>(n)) >> 32);
  }

  // seed = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond of the UTC time of day.
  void Reseed() { seed_ = clock_(); }

  std::uint32_t seed() const { return seed_; }
  void set_seed(std::uint32_t seed) { seed_ = seed; }
  const TimeOfDayClock& clock() const { return clock_; }
  void set_clock(TimeOfDayClock clock) { clock_ = std::move(clock); }

 private:
  std::uint32_t seed_ = 0;
  TimeOfDayClock clock_;
};

}  // namespace curvarium
