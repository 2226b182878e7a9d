// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/read_parameters.h"

#include <cmath>
#include <span>
#include <string>

#include "core/rounding.h"
#include "params/number_conversion.h"

namespace curvarium {

namespace {

using Field = ParameterField;

// What one picture type reads from one box: whether the field is cleared before its text is
// converted (so that an overflow leaves 0 there, not an older value), which stored values pass,
// the line that explains the rule, and whether only whole numbers can pass.
struct FieldRule {
  Field field;
  bool zeroed;
  bool (*accepts)(Extended stored);
  const char* rule_text;
  bool whole = false;
};

// Stored values are compared as they are held, widened exactly to 80 bits; N widens exactly too.
bool AnyValue(Extended) {
  return true;
}
bool Positive(Extended stored) {
  return stored > 0;
}
bool OneOrTwo(Extended stored) {
  return Abs(1.5_x - stored) == 0.5_x;
}

// Whole-number bounds, widened exactly for the 80-bit comparison.
template <std::int32_t kLow, std::int32_t kHigh>
bool InRange(Extended stored) {
  return kLow <= stored && stored <= kHigh;
}

// The range comes first, so the truncation always fits a 32-bit integer.
template <std::int32_t kLow, std::int32_t kHigh>
bool WholeInRange(Extended stored) {
  return InRange<kLow, kHigh>(stored) && stored == Extended(Trunc(stored));
}

// The Koch snowflake's upper bound for c: the 80-bit value nearest 0.601, which lets "0.6" and
// "0.601" through.
constexpr Extended kKochRatioHigh = 0.601_x;

bool KochRatio(Extended stored) {
  return 0.5_x <= stored && stored <= kKochRatioHigh;
}

constexpr FieldRule kHopalongRules[] = {
    {Field::kA, false, AnyValue, "\"a\" must be real number"},
    {Field::kB, false, AnyValue, "\"b\" must be real number"},
    {Field::kC, false, AnyValue, "\"c\" must be real number"},
    // Hopalong does not draw with d and the box is hidden, but its text must still convert.
    {Field::kD, false, AnyValue, "\"d\" must be real number"},
    {Field::kM, true, Positive, "\"M\" must be positive real number"},
    {Field::kN, true, InRange<100, 1000000>, "\"N\" must be integer from 100 to 1000000"},
};

constexpr FieldRule kCircleSquareRules[] = {
    {Field::kM, true, Positive, "\"M\" must be positive real number"},
};

constexpr FieldRule kMandelbrotRules[] = {
    {Field::kN, true, InRange<7, 100>, "\"N\" must be integer from 7 to 100"},
};

constexpr FieldRule kGraphtalsRules[] = {
    {Field::kA, true, OneOrTwo, "\"a\" must be 1 or 2"},
    {Field::kN, true, InRange<1000, 1000000>, "\"N\" must be integer from 1000 to 1000000"},
};

// Epicycloid and hypocycloid read the same fields with the same texts.
constexpr FieldRule kCycloidRules[] = {
    {Field::kA, true, Positive, "\"a\" must be positive real number (circle radius)"},
    {Field::kB, true, Positive, "\"b\" must be positive real number (circle radius)"},
    {Field::kC, true, Positive, "\"c\" must be positive real number"},
    {Field::kD, true, InRange<3, 200>, "\"d\" must be real from 3 to 200 (polar step)"},
    {Field::kN, true, InRange<1, 5000>, "\"N\" must be integer from 1 to 5000 (circles quantity)"},
};

constexpr FieldRule kCornersRules[] = {
    {Field::kA, true, WholeInRange<1, 200>, "\"a\" must be integer from 1 to 200", true},
    {Field::kB, true, WholeInRange<1, 200>, "\"b\" must be integer from 1 to 200", true},
    {Field::kN, true, InRange<1, 2000>, "\"N\" must be integer from 1 to 2000"},
};

constexpr FieldRule kKochSnowflakeRules[] = {
    {Field::kA, true, WholeInRange<3, 20>, "\"a\" must be integer from 3 to 20 (corners quantity)",
     true},
    {Field::kC, true, KochRatio, "\"c\" must be real from 0.5 to 0.6"},
    {Field::kN, true, InRange<1, 8>, "\"N\" must be integer from 1 to 8"},
};

constexpr FieldRule kDragonCurveRules[] = {
    {Field::kN, true, InRange<1, 1000000>, "\"N\" must be integer from 1 to 1000000"},
};

std::span<const FieldRule> RulesFor(std::int32_t picture_type) {
  switch (picture_type) {
    case kHopalong:
      return kHopalongRules;
    case kCircleSquare:
      return kCircleSquareRules;
    case kMandelbrot:
      return kMandelbrotRules;
    case kGraphtals:
      return kGraphtalsRules;
    case kEpicycloid:
    case kHypocycloid:
      return kCycloidRules;
    case kCorners:
      return kCornersRules;
    case kKochSnowflake:
      return kKochSnowflakeRules;
    case kDragonCurve:
      return kDragonCurveRules;
    default:
      return {};
  }
}

constexpr char kLineBreak = '\r';
constexpr const char* kClosingText = "Please be sure and try again...";

}  // namespace

bool TakesWholeNumbers(std::int32_t picture_type, ParameterField field) {
  if (FieldOf(field).integer) return true;
  for (const FieldRule& rule : RulesFor(picture_type)) {
    if (rule.field == field) return rule.whole;
  }
  return false;
}

ReadOutcome ReadParameters(const EditTexts& texts, std::int32_t selected_type,
                           ParameterSet& params) {
  std::string message;
  params.PictureType = selected_type;
  for (const FieldRule& rule : RulesFor(selected_type)) {
    const BoxField& box = FieldOf(rule.field);
    const std::string& text = BoxText(texts, rule.field);
    std::size_t error_position;
    Extended stored;
    if (box.integer) {
      if (rule.zeroed) params.ParamN = 0;
      const IntegerConversion converted = ConvertInteger(text);
      params.ParamN = converted.value;
      error_position = converted.error_position;
      stored = params.ParamN;
    } else {
      Real6& field = params.*box.real;
      if (rule.zeroed) field = Real6();
      const RealConversion converted = ConvertReal(text);
      // Raises "Floating point overflow" for a magnitude beyond the 6-byte range, leaving the
      // field as it was just before.
      field = Real6(converted.value);
      error_position = converted.error_position;
      stored = field;
    }
    if (error_position != 0 || !rule.accepts(stored)) {
      message += "Error in parameter \"";
      message += box.name;
      message += "\" at position: ";
      message += std::to_string(error_position);
      message += kLineBreak;
      message += rule.rule_text;
      message += kLineBreak;
      message += kLineBreak;
    }
  }
  if (message.empty()) return {true, ""};
  message += kClosingText;
  return {false, message};
}

}  // namespace curvarium
