// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/extended.h"
#include "params/view.h"

namespace curvarium {

// A view running from one rectangle to another over the frames of an animation as one steady
// zoom: on each axis every frame's side is the one before times the same factor, and the point
// that both rectangles show at the same place stays there, so the motion looks the same from
// frame to frame; equal sides make it a steady pan. The first frame is `from` and the last
// `to`, their texts kept; every frame has `from`'s size in pixels.
class ViewSweep {
 public:
  // `from` and `to` must be views ReadView accepts; frames >= 1.
  ViewSweep(const ViewTexts& from, const ViewTexts& to, int frames);

  // The texts of frame `frame`, 0 to frames - 1, written exactly.
  ViewTexts Frame(int frame) const;

 private:
  // One axis: the near edge moves by (to_edge - from_edge) * covered[k] / covered.back(), and
  // the side is from_side * factor^k.
  struct Axis {
    Extended from_edge;
    Extended edge_distance;
    Extended from_side;
    std::vector<Extended> powers;   // factor^k
    std::vector<Extended> covered;  // factor^0 + ... + factor^(k-1)

    Axis(Extended from_edge, Extended from_far, Extended to_edge, Extended to_far, int frames);
    Extended Edge(int frame) const;
    Extended Side(int frame) const { return from_side * powers[frame]; }
  };

  ViewTexts from_;
  ViewTexts to_;
  int frames_;
  Axis x_;
  Axis y_;
};

// The m-th root of `value` > 0 (m >= 1) in 80-bit arithmetic: the largest x whose x^m, taken by
// repeated squaring, does not exceed `value`, found by halving the interval between value and 1.
Extended RootOf(Extended value, int m);

}  // namespace curvarium
