// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

#include "generators/bounded_double.h"
#include "generators/koch_tent.h"

namespace curvarium {

// The expressions of ExactKoch followed in IEEE double, for the software arithmetic: every
// Real6 store is decided from the double evaluation and its bound (bounded_double.h); false as
// soon as one is not, and the caller computes that part with the 80-bit arithmetic. The results
// are the same bits.
//
// The conditions of bounded_double.h hold: every operand is a Real6 value (0 or of magnitude in
// [2^-128, 2^127)), 1/2, c (a Real6 too) or sqrt 3; a difference of Real6 values is 0 or at
// least 2^-167 in magnitude (both are whole multiples of 2^-167) and below 2^128, its square
// between 2^-334 and 2^256, and every other value is a product or quotient of at most three
// such factors, or the square root of one: all far inside 2^-900 .. 2^900.
namespace koch_in_double {

using B = BoundedDouble;

[[gnu::always_inline]] inline B Distance(double from_x, double from_y, double to_x, double to_y) {
  using namespace bounded_double;
  return SquareRoot(Add(Square(Subtract(B::Exact(to_x), B::Exact(from_x))),
                        Square(Subtract(B::Exact(to_y), B::Exact(from_y)))));
}

// Stores one value; `decided` goes false if the bound does not decide it.
inline double Store(B value, bool& decided) {
  double stored;
  decided &= bounded_double::StoreReal6(value, stored);
  return stored;
}

inline bool Pieces(double x1, double y1, double x2, double y2, double c, KochPieces& pieces) {
  using namespace bounded_double;
  bool decided = true;
  const double length = Store(Distance(x1, y1, x2, y2), decided);
  if (!decided) return false;
  pieces.drawn = length != 0;
  if (!pieces.drawn) return true;
  const B l = B::Exact(length);
  const double r = Store(Divide(Half(Subtract(l, Multiply(l, B::Exact(c)))), l), decided);
  const B dx = Subtract(B::Exact(x2), B::Exact(x1));
  const B dy = Subtract(B::Exact(y2), B::Exact(y1));
  const B rest = Subtract(B::Exact(1), B::Exact(r));
  pieces.ax = Store(Add(B::Exact(x1), Multiply(B::Exact(r), dx)), decided);
  pieces.ay = Store(Add(B::Exact(y1), Multiply(B::Exact(r), dy)), decided);
  pieces.bx = Store(Add(B::Exact(x1), Multiply(rest, dx)), decided);
  pieces.by = Store(Add(B::Exact(y1), Multiply(rest, dy)), decided);
  return decided;
}

// The nearest double to the 80-bit square root of 3 lies within 2^-53 (1 + 2^-10) sqrt 3 of
// it: within 2^-52 of itself.
inline const double kSqrt3 = std::sqrt(3.0);

inline bool Apex(const KochPieces& pieces, double rx, double ry, KochApex& apex) {
  using namespace bounded_double;
  const B ax = B::Exact(pieces.ax);
  const B ay = B::Exact(pieces.ay);
  const B bx = B::Exact(pieces.bx);
  const B by = B::Exact(pieces.by);
  bool decided = true;
  const double mx = Store(Add(ax, Half(Subtract(bx, ax))), decided);
  const double my = Store(Add(ay, Half(Subtract(by, ay))), decided);
  const double dx = Store(Subtract(bx, ax), decided);
  const double dy = Store(Subtract(by, ay), decided);
  const B sqrt3 = {kSqrt3, kSqrt3 * 0x1p-52};
  const double h = Store(Multiply(sqrt3, Distance(mx, my, pieces.bx, pieces.by)), decided);
  if (!decided) return false;
  apex.raised = h != 0;
  if (!apex.raised) return true;

  const B along = SquareRoot(Add(Square(B::Exact(dx)), Square(B::Exact(dy))));
  const B ux = Divide(Negate(B::Exact(dy)), along);
  const B uy = Divide(B::Exact(dx), along);
  const B h_ux = Multiply(B::Exact(h), ux);
  const B h_uy = Multiply(B::Exact(h), uy);
  const double outer_x = Store(Add(B::Exact(mx), h_ux), decided);
  const double outer_y = Store(Add(B::Exact(my), h_uy), decided);
  const double inner_x = Store(Subtract(B::Exact(mx), h_ux), decided);
  const double inner_y = Store(Subtract(B::Exact(my), h_uy), decided);
  const double outer_distance = Store(Distance(outer_x, outer_y, rx, ry), decided);
  const double inner_distance = Store(Distance(inner_x, inner_y, rx, ry), decided);
  bool take_outer = outer_distance > inner_distance;
  if (outer_distance == inner_distance) take_outer = outer_x < inner_x;
  apex.px = take_outer ? outer_x : inner_x;
  apex.py = take_outer ? outer_y : inner_y;
  return decided;
}

}  // namespace koch_in_double
}  // namespace curvarium
