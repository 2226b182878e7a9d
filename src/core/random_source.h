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
    seed_ = seed_ * kMultiplier + kIncrement;
    return static_cast<std::int32_t>((std::uint64_t{seed_} * static_cast<std::uint32_t>(n)) >> 32);
  }

  // The seed as `draws` calls of Random would leave it, in time logarithmic in `draws`: the
  // advance is an affine map modulo 2^32, squared for each bit of the count.
  void Advance(std::uint64_t draws) {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
    std::uint32_t step_multiplier = kMultiplier;
    std::uint32_t step_increment = kIncrement;
    for (; draws != 0; draws >>= 1) {
      if (draws & 1) {
        multiplier *= step_multiplier;
        increment = increment * step_multiplier + step_increment;
      }
      step_increment = step_increment * (step_multiplier + 1);
      step_multiplier *= step_multiplier;
    }
    seed_ = seed_ * multiplier + increment;
  }

  // seed = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond of the UTC time of day.
  void Reseed() { seed_ = clock_(); }

  std::uint32_t seed() const { return seed_; }
  void set_seed(std::uint32_t seed) { seed_ = seed; }
  const TimeOfDayClock& clock() const { return clock_; }
  void set_clock(TimeOfDayClock clock) { clock_ = std::move(clock); }

 private:
  static constexpr std::uint32_t kMultiplier = 134775813u;
  static constexpr std::uint32_t kIncrement = 1u;

  std::uint32_t seed_ = 0;
  TimeOfDayClock clock_;
};

}  // namespace curvarium
