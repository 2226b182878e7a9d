// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/parameter_sweep.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/errors.h"
#include "core/portable_std.h"
#include "core/rounding.h"
#include "params/number_conversion.h"
#include "params/quoted_input.h"

namespace curvarium {

namespace {

// 21 significant digits single out every 80-bit value, and so every 6-byte real.
constexpr int kMostSignificantDigits = 21;
// Decimal exponents of the values written without an exponent: 0.00001 to 999999999999999.
constexpr int kLowestPlainExponent = -5;
constexpr int kHighestPlainExponent = 14;

// A real end of the range as its box would store it; nothing when the text is not a number or
// lies beyond the 6-byte real.
std::optional<Extended> ReadRealEnd(std::string_view text) {
  const RealConversion converted = ConvertReal(text);
  if (converted.error_position != 0) return std::nullopt;
  try {
    // ConvertReal gives infinity for a text beyond the 80-bit range, and narrowing that to Real6
    // raises RunError, which here becomes a refusal.
    return Extended(Real6(converted.value));
  } catch (const RunError&) {
    return std::nullopt;
  }
}

// Widens the 32-bit result to Extended, which holds it exactly, so both readers share one
// signature and ParseSweep can pick either.
std::optional<Extended> ReadIntegerEnd(std::string_view text) {
  const IntegerConversion converted = ConvertInteger(text);
  if (converted.error_position != 0) return std::nullopt;
  return converted.value;
}

// Whether the parameter reading stores `text` as exactly `value`.
bool ReadsBackAs(std::string_view text, Extended value) {
  const RealConversion converted = ConvertReal(text);
  if (converted.error_position != 0) return false;
  try {
    // The comparison comes after narrowing to 6 bytes, so a short decimal passes once it rounds to
    // the same stored real, even if its 80-bit value differs.
    return Extended(Real6(converted.value)) == value;
  } catch (const RunError&) {
    return false;
  }
}

}  // namespace

ParsedSweep ParseSweep(std::string_view text) {
  const std::string quoted = QuotedInput(text);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return {std::nullopt, "bad sweep " + quoted + ": give NAME=FROM:TO"};
  }
  const std::string_view name = text.substr(0, equals);
  const std::optional<ParameterField> box = FindBoxField(name);
  if (!box) {
    return {std::nullopt, "unknown sweep parameter " + QuotedInput(name) + " in " + quoted +
                              ": give a, b, c, d, M or N"};
  }
  const std::string_view range = text.substr(equals + 1);
  const std::size_t colon = range.find(':');
  const bool integer = FieldOf(*box).integer;
  const auto read_end = integer ? ReadIntegerEnd : ReadRealEnd;
  std::optional<Extended> from;
  std::optional<Extended> to;
  // Without a colon both ends stay empty and meet the same refusal as bad numbers. A second colon
  // stays in the TO text: "a=1:2:3" reads "2:3", which the conversion refuses.
  if (colon != std::string_view::npos) {
    from = read_end(range.substr(0, colon));
    to = read_end(range.substr(colon + 1));
  }
  if (!from || !to) {
    return {std::nullopt, "bad sweep " + quoted + ": FROM:TO must be two " +
                              (integer ? "whole numbers" : "numbers a box can hold")};
  }
  return {ParameterSweep{*box, *from, *to}, ""};
}

Real6 SweptReal(Extended from, Extended to, int frame, int frames) {
  // The ends are returned without arithmetic, so no rounding touches them, and a single frame
  // never divides by zero.
  if (frame <= 0 || frames <= 1) return Real6(from);
  if (frame >= frames - 1) return Real6(to);
  return Real6(from + (to - from) * frame / (frames - 1));
}

std::int32_t SweptInteger(std::int32_t from, std::int32_t to, int frame, int frames) {
  if (frame <= 0 || frames <= 1) return from;
  if (frame >= frames - 1) return to;
  // In 64 bits the span stays below 2^32 and the frame below 2^31, so their product cannot
  // overflow.
  const std::int64_t span = std::int64_t{to} - from;
  const std::int64_t numerator = span * frame;
  const std::int64_t denominator = frames - 1;
  std::int64_t step = numerator / denominator;
  const std::int64_t remainder = numerator % denominator;
  // Division truncates toward zero and the remainder takes the numerator's sign, so the correction
  // moves the step away from zero. From 0 to 10 in 5 frames, frame 1 has 10 / 4 = 2 remainder 2,
  // giving 3; from 10 to 0 the step is -3, giving 7.
  if (2 * std::llabs(remainder) >= denominator) step += numerator < 0 ? -1 : 1;
  return static_cast<std::int32_t>(from + step);
}

std::string ExactRealText(Real6 value) {
  const Extended target = value;
  // A double holds the 6-byte real exactly, and its decimal digits are the same on every processor.
  const double exact = value.AsDouble();
  char buffer[64];
  const auto written = [&buffer](char* end) {
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
  };
  for (int digits = 1; digits <= kMostSignificantDigits; ++digits) {
    const std::string scientific = written(DoubleToChars(buffer, buffer + sizeof buffer, exact,
                                                         std::chars_format::scientific, digits - 1)
                                               .ptr);
    // The last pass skips the check, so the loop returns by then at the latest.
    if (digits < kMostSignificantDigits && !ReadsBackAs(scientific, target)) continue;
    // The same digits without an exponent where that stays short: "200", not "2e+02".
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) return scientific;
    // Decimals are the digits left after the integer part: 4 digits with exponent 2 leave 1, as in
    // "123.5", and 1 digit with exponent 2 leaves none, as in "200".
    const std::string plain =
        written(DoubleToChars(buffer, buffer + sizeof buffer, exact, std::chars_format::fixed,
                              std::max(0, digits - 1 - exponent))
                    .ptr);
    // With more integer places than digits, the fixed form prints the value's own further digits,
    // not zeros, so it is tested separately.
    return ReadsBackAs(plain, target) ? plain : scientific;
  }
  return "0";
}

std::string SweptText(const ParameterSweep& sweep, int frame, int frames) {
  if (FieldOf(sweep.box).integer) {
    // The ends of an integer box came from 32-bit integers, so Trunc gives them back unchanged.
    return std::to_string(SweptInteger(Trunc(sweep.from), Trunc(sweep.to), frame, frames));
  }
  return ExactRealText(SweptReal(sweep.from, sweep.to, frame, frames));
}

EditTexts FrameTexts(EditTexts texts, std::span<const ParameterSweep> sweeps, int frame,
                     int frames) {
  for (const ParameterSweep& sweep : sweeps) {
    // The texts are a copy, so the caller can reuse the same base for every frame. If two sweeps
    // name one box, the later one wins.
    BoxText(texts, sweep.box) = SweptText(sweep, frame, frames);
  }
  return texts;
}

}  // namespace curvarium
