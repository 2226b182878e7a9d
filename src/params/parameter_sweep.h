// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/real6.h"
#include "params/box_texts.h"

namespace curvarium {

// One parameter running linearly from `from` to `to` over the frames of a family of pictures.
// The ends are the values the boxes would store for the typed texts: 6-byte reals for a to M,
// 32-bit integers for N.
struct ParameterSweep {
  ParameterField box = ParameterField::kA;
  Extended from;
  Extended to;
};

struct ParsedSweep {
  std::optional<ParameterSweep> sweep;  // nothing when the text is refused
  std::string error;                    // what is wrong, for the user
};

// "NAME=FROM:TO" with NAME one of a, b, c, d, M, N and FROM, TO numbers as the boxes read them
// (whole numbers for N).
ParsedSweep ParseSweep(std::string_view text);

// The 6-byte real of frame `frame` (0 to frames - 1): from + (to - from) * frame / (frames - 1)
// in 80-bit arithmetic, stored; the first frame is exactly `from`, the last exactly `to`.
Real6 SweptReal(Extended from, Extended to, int frame, int frames);

// The integer of frame `frame`: the same line rounded to the nearest integer, halves away from
// zero, computed exactly.
std::int32_t SweptInteger(std::int32_t from, std::int32_t to, int frame, int frames);

// The text with the fewest significant digits that the parameter reading stores as exactly
// `value`: "0.1" for the real nearest 0.1, "200" for 200, "1e-07" below 0.00001 and "1e+15" from
// 10^15 on; at most 21 digits, which single out every 80-bit value. Independent of the C locale.
std::string ExactRealText(Real6 value);

// The box text of frame `frame` of one sweep.
std::string SweptText(const ParameterSweep& sweep, int frame, int frames);

// `texts` with the box of every sweep holding its text for frame `frame`.
EditTexts FrameTexts(EditTexts texts, std::span<const ParameterSweep> sweeps, int frame,
                     int frames);

}  // namespace curvarium
