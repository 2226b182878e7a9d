// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace curvarium {

// What the bands of one raster, each drawn by replaying the same pile, learn for the bands
// after them: for each generation whose colours are drawn at random in plotting order (the
// Mandelbrot set's "Random"), counted in the order the band draws them, how many random
// numbers its rows above a row take. A band then skips those numbers instead of computing
// every row above it again.
class BandDraws {
 public:
  // A band starts replaying the pile.
  void StartBand() { next_ = 0; }

  // The marks of the next such generation of the band: row -> the draws of the rows above it.
  std::map<int, std::uint64_t>& NextGeneration() {
    if (next_ == generations_.size()) generations_.emplace_back();
    return generations_[next_++];
  }

 private:
  std::vector<std::map<int, std::uint64_t>> generations_;
  std::size_t next_ = 0;
};

}  // namespace curvarium
