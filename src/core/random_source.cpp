// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random_source.h"

#include <chrono>

namespace curvarium {

// Subtracts the current day's UTC midnight, found by flooring the system clock to days, and counts
// whole milliseconds.
std::uint32_t SystemTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto since_midnight = now - floor<days>(now);
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(since_midnight).count());
}

}  // namespace curvarium
