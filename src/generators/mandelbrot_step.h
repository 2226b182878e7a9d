// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/real6.h"
#include "generators/mandelbrot.h"

namespace curvarium {

// The step z -> z^2 + p and its escape test as the picture defines them, in the 80-bit
// arithmetic with each new z stored to Real6.
inline Real6 NextMandelbrotRe(Real6 p_re, Real6 z_re, Real6 z_im) {
  return Real6(p_re + (z_re * z_re - z_im * z_im));
}
inline Real6 NextMandelbrotIm(Real6 p_im, Real6 z_re, Real6 z_im) {
  return Real6(p_im + z_im * (Extended(2) * z_re));
}
// The stored |z|^2 exceeds 2: the 80-bit sum compared with kEscapeSum instead of storing it.
inline bool MandelbrotEscapes(Real6 z_re, Real6 z_im) {
  return z_re * z_re + z_im * z_im >= kEscapeSum;
}

// The orbit of one point from z = 0, with w the z of the step before (1 + i at the start, a
// value the first step never gives).
class ExactMandelbrotOrbit {
 public:
  ExactMandelbrotOrbit() = default;
  ExactMandelbrotOrbit(Real6 p_re, Real6 p_im) : p_re_(p_re), p_im_(p_im) {}
  // An orbit taken up after step w -> z.
  ExactMandelbrotOrbit(Real6 p_re, Real6 p_im, Real6 z_re, Real6 z_im, Real6 w_re, Real6 w_im)
      : p_re_(p_re), p_im_(p_im), z_re_(z_re), z_im_(z_im), w_re_(w_re), w_im_(w_im) {}

  // One step; true when the orbit ends: z stands still (tested first) or escaped.
  bool Step() {
    return Arrive(NextMandelbrotRe(p_re_, z_re_, z_im_), NextMandelbrotIm(p_im_, z_re_, z_im_));
  }

  // The end of a step whose new z is given: the tests, and w = z for the next step.
  bool Arrive(Real6 n_re, Real6 n_im) {
    z_re_ = n_re;
    z_im_ = n_im;
    if (z_re_ == w_re_ && z_im_ == w_im_) return true;
    if (MandelbrotEscapes(z_re_, z_im_)) return true;
    w_re_ = z_re_;
    w_im_ = z_im_;
    return false;
  }

  // The last step moved z: after an escape, or never after a step that continued.
  bool Moved() const { return z_re_ != w_re_ || z_im_ != w_im_; }

  Real6 p_re() const { return p_re_; }
  Real6 p_im() const { return p_im_; }
  Real6 z_re() const { return z_re_; }
  Real6 z_im() const { return z_im_; }

 private:
  Real6 p_re_, p_im_;
  Real6 z_re_, z_im_;
  Real6 w_re_{Extended(1)}, w_im_{Extended(1)};
};

}  // namespace curvarium
