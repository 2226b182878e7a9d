// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curvarium {

// A parameter text moved by a number of units of its last written digit, in the form the user
// wrote it: "1.95" moved by 1 is "1.96", "2000" by -1 is "1999", "-0.05" by 10 is "0.05".
//
// Decimal texts (leading spaces, sign, digits with at most one point, an exponent) change their
// mantissa and keep the exponent as written, so "1e3" moved by 1 is "2e3". Hexadecimal texts
// ("$" and hexadecimal digits) change by units of their last hexadecimal digit and keep their
// number of digits and their letter case; below "$0" they cannot go. The point, the number of
// decimals and a "+" stay as they were; the integer digits grow or shrink as the value needs
// (keeping zeros the user put in front). A text with leading spaces is taken as right-aligned
// in its width, "  9.99" moving to " 10.00", as the program writes its own numbers.
//
// With whole_steps, for a field that takes only whole numbers, a step is never smaller than
// one: " 19.00" moves to " 20.00".
//
// Returns nothing for a text that is not a number the boxes can hold, or that cannot move that
// far, so the caller leaves it alone.
std::optional<std::string> NudgedText(std::string_view text, int units, bool whole_steps = false);

}  // namespace curvarium
