// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/mandelbrot_fixed_orbit.h"

namespace curvarium {

using namespace fixed_units;

FixedPointMandelbrotOrbit::FixedPointMandelbrotOrbit(Real6 p_re, Real6 p_im) : exact_(p_re, p_im) {
  p_in_units_ = ToUnits(p_re, p_re_) && ToUnits(p_im, p_im_) &&
                Magnitude(p_re_) <= static_cast<std::uint64_t>(kLargestP) &&
                Magnitude(p_im_) <= static_cast<std::uint64_t>(kLargestP);
  in_units_ = p_in_units_;
}

FixedPointMandelbrotOrbit::FixedPointMandelbrotOrbit(Real6 p_re, Real6 p_im, Real6 z_re, Real6 z_im)
    : FixedPointMandelbrotOrbit(p_re, p_im) {
  exact_ = ExactMandelbrotOrbit(p_re, p_im, z_re, z_im, z_re, z_im);
  in_units_ = false;
  TakeUpUnits();
}

bool FixedPointMandelbrotOrbit::StepWithExactStores(bool re_stored, std::int64_t n_re,
                                                    bool im_stored, std::int64_t n_im) {
  ++undecided_steps_;
  const Real6 z_re = FromUnits(z_re_);
  const Real6 z_im = FromUnits(z_im_);
  const Real6 next_re = re_stored ? FromUnits(n_re) : NextMandelbrotRe(exact_.p_re(), z_re, z_im);
  const Real6 next_im = im_stored ? FromUnits(n_im) : NextMandelbrotIm(exact_.p_im(), z_re, z_im);
  exact_ = ExactMandelbrotOrbit(exact_.p_re(), exact_.p_im(), z_re, z_im, FromUnits(w_re_),
                                FromUnits(w_im_));
  in_units_ = false;
  if (exact_.Arrive(next_re, next_im)) return true;
  TakeUpUnits();
  return false;
}

bool FixedPointMandelbrotOrbit::EscapesExactly() {
  ++undecided_steps_;
  return MandelbrotEscapes(FromUnits(z_re_), FromUnits(z_im_));
}

bool FixedPointMandelbrotOrbit::ExactStep() {
  ++undecided_steps_;
  if (exact_.Step()) return true;
  TakeUpUnits();
  return false;
}

void FixedPointMandelbrotOrbit::TakeUpUnits() {
  if (!p_in_units_ || !ToUnits(exact_.z_re(), z_re_) || !ToUnits(exact_.z_im(), z_im_)) return;
  // z did not escape: |z|^2 < 2 + 2^-38, the bound the next step rests on.
  w_re_ = z_re_;
  w_im_ = z_im_;
  re_square_ = static_cast<std::int64_t>(Square(z_re_));
  im_square_ = static_cast<std::int64_t>(Square(z_im_));
  in_units_ = true;
}

}  // namespace curvarium
