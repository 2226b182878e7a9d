// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/catalogue.h"

namespace curvarium::python {

// The UTF-8 bytes of the str `text`; ValueError naming `argument` when it holds a lone
// surrogate, which UTF-8 cannot carry.
std::string Utf8Of(pybind11::handle text, std::string_view argument);

// repr(value) for a message, cut after kMaxQuotedInput characters with "..." as the program
// quotes a bad input.
std::string ShortRepr(pybind11::handle value);

// The text a box gets from a Python value: a str exactly as typed; an int (or anything with
// __index__, such as a NumPy integer) in decimal; a float (a NumPy float64 too) as repr()
// writes it, the shortest decimal that reads back as the same float ("0.1", "1e-07",
// "1e+16"). Anything else, a bool included, raises TypeError naming the argument.
std::string TextOf(pybind11::handle value, std::string_view argument);

// The six box texts from draw()'s keyword arguments a to N, in the order of kBoxFields; None
// keeps the window's initial text.
EditTexts BoxTexts(std::span<const pybind11::handle, 6> values);

// A picture type or colour scheme given as its list index or its command name in any letter
// case ("dragoncurve", "inorder"); ValueError lists the names.
std::int32_t PictureTypeOf(pybind11::handle value);
std::int32_t ColourSchemeOf(pybind11::handle value);

// A seed of the random source: a whole number 0 to 2^32 - 1, or nothing for None.
std::optional<std::uint32_t> SeedOf(pybind11::handle value, std::string_view argument);

}  // namespace curvarium::python
