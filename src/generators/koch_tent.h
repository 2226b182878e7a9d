// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <type_traits>

#include "core/extended.h"
#include "core/real6.h"

namespace curvarium {

// The replacement of one segment (x1, y1) to (x2, y2) of a Koch curve, in pixels about the
// centre of the area: the two outer pieces of the segment end at A and B, and on the middle
// piece (c of the segment's length, left out) stands a tent with its apex at P, pointing away
// from (rx, ry). Every coordinate is a Real6 value, held as the double that holds it exactly.
struct KochPieces {
  bool drawn = false;  // false for a segment of length 0
  double ax = 0;
  double ay = 0;
  double bx = 0;
  double by = 0;
};
struct KochApex {
  bool raised = false;  // false where A and B coincide
  double px = 0;
  double py = 0;
};

// The 80-bit square root of 3: the height of an equilateral triangle is sqrt 3 times half its
// base.
template <typename Wide>
inline const Wide kKochSqrt3 = Sqrt(Wide(3));

// The expressions with the 80-bit arithmetic `Wide` (Extended, or the x87 itself in the tests
// of the software build), every named value stored as Real6.
template <typename Wide>
struct ExactKoch {
  // The Real6 store, as a double.
  [[gnu::always_inline]] static double Store(Wide value) {
    if constexpr (std::is_same_v<Wide, Extended>) {
      return Real6(value).AsDouble();
    } else {
      return Real6(Extended::FromBits(value.sign_exponent(), value.significand())).AsDouble();
    }
  }
  static Wide W(double value) { return Wide::FromDouble(value); }
  static Wide Square(Wide value) { return value * value; }
  static Wide Distance(double from_x, double from_y, double to_x, double to_y) {
    return Sqrt(Square(W(to_x) - W(from_x)) + Square(W(to_y) - W(from_y)));
  }

  [[gnu::always_inline]] static KochPieces Pieces(double x1, double y1, double x2, double y2,
                                                  double c) {
    KochPieces pieces;
    const double length = Store(Distance(x1, y1, x2, y2));
    if (length == 0) return pieces;
    const Wide l = W(length);
    const Wide half = W(0.5);
    const double r = Store(((l - l * W(c)) * half) / l);
    pieces.ax = Store(W(x1) + W(r) * (W(x2) - W(x1)));
    pieces.ay = Store(W(y1) + W(r) * (W(y2) - W(y1)));
    pieces.bx = Store(W(x1) + (Wide(1) - W(r)) * (W(x2) - W(x1)));
    pieces.by = Store(W(y1) + (Wide(1) - W(r)) * (W(y2) - W(y1)));
    pieces.drawn = true;
    return pieces;
  }

  [[gnu::always_inline]] static KochApex Apex(const KochPieces& pieces, double rx, double ry) {
    const auto [drawn, ax, ay, bx, by] = pieces;
    KochApex apex;
    const Wide half = W(0.5);
    const double mx = Store(W(ax) + (W(bx) - W(ax)) * half);
    const double my = Store(W(ay) + (W(by) - W(ay)) * half);
    const double dx = Store(W(bx) - W(ax));
    const double dy = Store(W(by) - W(ay));
    const double h = Store(kKochSqrt3<Wide> * Distance(mx, my, bx, by));
    if (h == 0) return apex;

    // The two candidates for the apex lie at distance h from M on the perpendicular to AB; the
    // tent points away from R, so the candidate farther from R wins (the smaller x on a tie).
    const Wide along = Sqrt(Square(W(dx)) + Square(W(dy)));
    const Wide ux = -W(dy) / along;
    const Wide uy = W(dx) / along;
    const double outer_x = Store(W(mx) + W(h) * ux);
    const double outer_y = Store(W(my) + W(h) * uy);
    const double inner_x = Store(W(mx) - W(h) * ux);
    const double inner_y = Store(W(my) - W(h) * uy);
    const double outer_distance = Store(Distance(outer_x, outer_y, rx, ry));
    const double inner_distance = Store(Distance(inner_x, inner_y, rx, ry));
    bool take_outer = outer_distance > inner_distance;
    if (outer_distance == inner_distance) take_outer = outer_x < inner_x;
    apex.px = take_outer ? outer_x : inner_x;
    apex.py = take_outer ? outer_y : inner_y;
    apex.raised = true;
    return apex;
  }
};

}  // namespace curvarium
