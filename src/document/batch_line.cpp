// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/batch_line.h"

#include <utility>
#include <variant>
#include <vector>

#include "document/outcome_text.h"
#include "files/picture_source.h"
#include "params/input_limits.h"

namespace curvarium {

namespace {

BatchLineOutcome Ended(BatchLineOutcome::Kind kind, std::string message) {
  BatchLineOutcome outcome;
  outcome.kind = kind;
  outcome.message = std::move(message);
  return outcome;
}

// Draws the steps one after another on a fresh program, up to the first that fails.
BatchLineOutcome DrawSteps(const std::vector<DrawStep>& steps,
                           const std::optional<ViewTexts>& recorded,
                           const BatchLineSettings& settings) {
  PictureDocument::Options options{SeedClock(settings.seed), false};
  options.check = settings.check;
  auto document = std::make_shared<PictureDocument>(std::move(options));
  const ResolvedView resolved = ResolveView(settings.view, recorded);
  if (!resolved.error.empty()) return Ended(BatchLineOutcome::Kind::kNotPicture, resolved.error);
  try {
    document->SetView(resolved.view);
  } catch (const ViewError& error) {
    return Ended(BatchLineOutcome::Kind::kNotPicture, error.what());
  }
  if (document->View() && settings.format && !FormatInfo(*settings.format).holds_view) {
    return Ended(BatchLineOutcome::Kind::kNotPicture, NoViewInFormatText(*settings.format));
  }
  const PileOutcome pile = document->Draw(steps, PileStop::kAtAnyError);
  const GenerateOutcome& outcome = pile.Final();
  BatchLineOutcome result = Ended(BatchLineOutcome::Kind::kDrawn, "");
  switch (outcome.result) {
    case GenerateOutcome::Result::kRecordError:
      return Ended(BatchLineOutcome::Kind::kNotPicture, outcome.message);
    case GenerateOutcome::Result::kRejected:
      return Ended(BatchLineOutcome::Kind::kRefused, OutcomeText(outcome));
    case GenerateOutcome::Result::kReadError:
      return Ended(BatchLineOutcome::Kind::kArithmetic, OutcomeText(outcome));
    case GenerateOutcome::Result::kGeneratorError:
      // What was drawn until the error is kept, as for a single picture.
      result = Ended(BatchLineOutcome::Kind::kArithmetic, OutcomeText(outcome));
      break;
    case GenerateOutcome::Result::kDrawn:
      break;
  }
  result.document = std::move(document);
  return result;
}

}  // namespace

bool IsSkippedBatchLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

bool IsExamplesLogBatchLine(std::string_view line) {
  if (line.size() > kMaxBatchLineLength || IsSkippedBatchLine(line)) return false;
  try {
    return std::holds_alternative<LoggedExample>(
        ReadPictureSource(line, {SourcePolicy::Kind::kBatchLine}));
  } catch (const SourceError&) {
    return false;
  }
}

BatchLineOutcome DrawBatchLine(std::string_view line, bool too_long,
                               const BatchLineSettings& settings) {
  if (too_long || line.size() > kMaxBatchLineLength) {
    return Ended(BatchLineOutcome::Kind::kNotPicture,
                 "the line is longer than the longest record, " +
                     std::to_string(kMaxBatchLineLength) + " bytes");
  }
  if (IsSkippedBatchLine(line)) return {};
  PictureSource source;
  try {
    source = ReadPictureSource(line, {SourcePolicy::Kind::kBatchLine});
  } catch (const SourceError& error) {
    return Ended(BatchLineOutcome::Kind::kNotPicture, error.what());
  }
  if (const auto* record = std::get_if<PictureRecord>(&source)) {
    return DrawSteps(ReplaySteps(*record), record->view, settings);
  }
  const LoggedExample& example = std::get<LoggedExample>(source);
  BatchLineOutcome result =
      DrawSteps({GenerateStep({example.picture_type, example.color_scheme, example.texts})},
                std::nullopt, settings);
  result.from_log = true;
  return result;
}

}  // namespace curvarium
