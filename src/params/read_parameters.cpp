// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/read_parameters.h"

#include <cmath>
#include <span>
#include <string>

#include "core/rounding.h"
#include "params/number_conversion.h"

namespace curvarium {

namespace {

std::span<const FieldRule> RulesFor(std::int32_t picture_type) {
  if (!IsPictureType(picture_type)) return {};
  return PictureTypeOf(picture_type).rules;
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
