// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/extended_bits.h"
#include "core/fixed_point.h"
#include "core/sine_cosine.h"
#include "core/sine_result.h"

// The 256-bit evaluation, out of line, as it is rare: |sin r| or |cos r| for |r| * 2^128 =
// magnitude, for the roundings the 128-bit evaluation (sine_128.h) leaves undecided.
namespace curvarium::trig {

Rounded Magnitude256(bool cosine, UInt128 magnitude);

}  // namespace curvarium::trig
