// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/real6.h"
#include "core/wide_product.h"
#include "generators/fixed_units.h"
#include "generators/mandelbrot_step.h"

namespace curvarium {

// The orbit of ExactMandelbrotOrbit computed in fixed point, for the software arithmetic: each
// Real6 store and each escape test is decided from integers where a proven bound allows it, and
// by the 80-bit expressions of mandelbrot_step.h where it does not. The results are the same
// bits.
//
// Z, W and P are z, w and p in units u = 2^-60 (fixed_units.h). The bounds:
//
// - Preconditions. |p_re|, |p_im| <= 1.75 and whole units, checked when the orbit starts (a
//   point outside takes the exact step throughout). z is whole units (checked after every step
//   that is not decided) with |z|^2 < 2 + 2^-38: z did not escape, so the 80-bit sum s of its
//   squares was below 2 + 2^-39, and s lies within 2^-61 of |z|^2 (below).
// - An 80-bit rounding of a value below 4 in magnitude moves it by at most 2^-63 = u/8, one
//   below 8 by at most u/4. Every intermediate value of the step is below 4: the squares and
//   2 |z_re z_im| are at most |z|^2 < 2.0001, and |p| + |z|^2 < 3.76.
// - New z_re = p_re + (z_re^2 - z_im^2): four roundings, at most u/2 from the exact value E.
//   F = P + floor(Z_re^2 / 2^60) - floor(Z_im^2 / 2^60) lies within 1 unit of E, so the 80-bit
//   result lies strictly within 1.5 units of F.
// - New z_im = p_im + z_im (2 z_re): 2 z_re is exact, then two roundings, at most u/4.
//   F = P + floor(Z_re Z_im / 2^59) lies within 1 unit of E: strictly within 1.25 units.
// - Both are stored by StoreUnits with a margin of 2 units. Where z_re or z_im is 0, the new
//   z_im is p_im exactly, in 80 bits as in units.
// - Escape, s = z_re^2 + z_im^2 >= 2 + 2^-39 (kEscapeSum) in 80 bits. The new z is below 4
//   (|F| < 3.76 units times 2^60). With S = floor(Z_re^2 / 2^60) + floor(Z_im^2 / 2^60): when
//   |Z_re| or |Z_im| is at least 2^61, a rounded square is at least 4 and so is s: escaped, and
//   S >= 2^62 says so. Otherwise the squares are below 4 and their sum below 8: three roundings,
//   at most u/2, and S lies in (E/u - 2, E/u], so s/u lies strictly within (S - 0.5, S + 2.5):
//   escaped when S >= B + 1, not when S <= B - 3, for B = kEscapeSum / u = 2^61 + 2^21.
// - The test z == w is exact on units, a bijection of the Real6 values they hold.
class FixedPointMandelbrotOrbit {
 public:
  FixedPointMandelbrotOrbit() = default;
  FixedPointMandelbrotOrbit(Real6 p_re, Real6 p_im);
  // An orbit taken up after a step to z that continued (w = z); z must not have escaped.
  FixedPointMandelbrotOrbit(Real6 p_re, Real6 p_im, Real6 z_re, Real6 z_im);

  // One step; true when the orbit ends: z stands still (tested first) or escaped. Inline in the
  // loop over the lanes, so that their steps overlap.
  [[gnu::always_inline]] bool Step() {
    using namespace fixed_units;
    if (!in_units_) [[unlikely]]
      return ExactStep();
    std::int64_t n_re = 0;
    std::int64_t n_im = 0;
    const bool re_stored = StoreUnits<kStoreMargin>(p_re_ + re_square_ - im_square_, n_re);
    const bool im_stored =
        StoreUnits<kStoreMargin>(p_im_ + ShiftedProduct(z_re_, z_im_, kFractionBits - 1), n_im);
    if (!(re_stored & im_stored)) [[unlikely]] {
      // On an axis 2 z_re z_im is exactly 0 and the new z_im is p_im, whatever its size.
      if (re_stored && (z_re_ == 0 || z_im_ == 0)) {
        n_im = p_im_;
      } else {
        return StepWithExactStores(re_stored, n_re, im_stored, n_im);
      }
    }
    z_re_ = n_re;
    z_im_ = n_im;
    if (z_re_ == w_re_ && z_im_ == w_im_) return true;
    // |Z| < 2^62: each square below 2^64, and a sum beyond 64 bits is taken as the largest.
    const std::uint64_t re_square = Square(z_re_);
    const std::uint64_t im_square = Square(z_im_);
    std::uint64_t sum;
    if (__builtin_add_overflow(re_square, im_square, &sum)) sum = ~std::uint64_t{0};
    if (sum >= kFirstUndecidedSum) [[unlikely]] {
      if (sum > kLastUndecidedSum) return true;
      if (EscapesExactly()) return true;
    }
    // Not escaped: both squares below 2^62.
    re_square_ = static_cast<std::int64_t>(re_square);
    im_square_ = static_cast<std::int64_t>(im_square);
    w_re_ = z_re_;
    w_im_ = z_im_;
    return false;
  }

  // The last step moved z: after an escape, or never after a step that continued.
  bool Moved() const { return in_units_ ? z_re_ != w_re_ || z_im_ != w_im_ : exact_.Moved(); }

  Real6 z_re() const { return in_units_ ? fixed_units::FromUnits(z_re_) : exact_.z_re(); }
  Real6 z_im() const { return in_units_ ? fixed_units::FromUnits(z_im_) : exact_.z_im(); }
  // The steps so far that were not decided in units, in part or whole.
  std::int32_t undecided_steps() const { return undecided_steps_; }

  // The largest fixed-point error of the new z, in units, that StoreUnits allows for.
  static constexpr std::uint64_t kStoreMargin = 2;
  // kEscapeSum in units, and the sums S for which s/u in (S - 0.5, S + 2.5) may lie on either
  // side of it: those are decided by the 80-bit expressions.
  static constexpr std::uint64_t kEscapeUnits = (std::uint64_t{1} << 61) + (std::uint64_t{1} << 21);
  static constexpr std::uint64_t kFirstUndecidedSum = kEscapeUnits - 2;
  static constexpr std::uint64_t kLastUndecidedSum = kEscapeUnits;

 private:
  static constexpr std::int64_t kLargestP = 7 * (fixed_units::kOne / 4);

  // floor(Z^2 / 2^60) for |Z| < 2^62.
  static std::uint64_t Square(std::int64_t units) {
    return static_cast<std::uint64_t>(ShiftedProduct(units, units, fixed_units::kFractionBits));
  }

  // The step from the 80-bit expressions for the parts not decided in units.
  bool StepWithExactStores(bool re_stored, std::int64_t n_re, bool im_stored, std::int64_t n_im);
  // The escape test of z in units by the 80-bit expressions.
  bool EscapesExactly();
  // The step of an orbit held in Real6 values.
  bool ExactStep();
  // The orbit in units again after a step that continued, when p and z are whole units.
  void TakeUpUnits();

  std::int64_t p_re_ = 0, p_im_ = 0;
  std::int64_t z_re_ = 0, z_im_ = 0;
  std::int64_t w_re_ = fixed_units::kOne, w_im_ = fixed_units::kOne;
  // floor(Z^2 / 2^60) of each part of z, for the step after the escape test.
  std::int64_t re_square_ = 0, im_square_ = 0;
  // z and w are held in units above; otherwise in exact_.
  bool in_units_ = false;
  bool p_in_units_ = false;
  std::int32_t undecided_steps_ = 0;
  // p always, and z and w while they are not held in units.
  ExactMandelbrotOrbit exact_;
};

}  // namespace curvarium
