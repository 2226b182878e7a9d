// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/outcome_text.h"

#include <algorithm>

#include "core/errors.h"
#include "params/read_parameters.h"
#include "params/recommended_sets.h"

namespace curvarium {

// Turns the outcome of a generation into text to show, and tests a choice's texts without drawing.
// RefusalOf returns the kind of outcome that OutcomeText takes, so a refusal found early can be
// shown through the same path as one met while drawing.
std::string OutcomeText(const GenerateOutcome& outcome, char line_break) {
  switch (outcome.result) {
    case GenerateOutcome::Result::kDrawn:
      return "";
    case GenerateOutcome::Result::kRejected: {
      // The program keeps a warning's lines separated by CR, as its warning box takes them.
      std::string text = outcome.message;
      std::replace(text.begin(), text.end(), '\r', line_break);
      return text;
    }
    case GenerateOutcome::Result::kReadError:
    case GenerateOutcome::Result::kGeneratorError:
    case GenerateOutcome::Result::kRecordError:
      break;
  }
  return outcome.message;
}

std::optional<GenerateOutcome> RefusalOf(ParameterSet params, const GenerationChoice& choice) {
  try {
    // The set was passed by value, so what the reading writes into it ends with this call.
    const ReadOutcome read = ReadParameters(choice.texts, choice.picture_type, params);
    if (!read.accepted) return GenerateOutcome{GenerateOutcome::Result::kRejected, read.warning};
  } catch (const RunError& error) {
    return GenerateOutcome{GenerateOutcome::Result::kReadError, error.what()};
  }
  return std::nullopt;
}

std::optional<GenerateOutcome> RefusalOf(const GenerationChoice& choice, int row) {
  ParameterSet params;
  if (row != 0) ApplyRecommendedRow(row, params);
  return RefusalOf(params, choice);
}

}  // namespace curvarium
