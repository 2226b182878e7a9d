// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render.h"

#include "core/errors.h"
#include "core/rounding.h"
#include "generators/driver.h"
#include "params/recommended_sets.h"

namespace curvarium {

TimeOfDayClock RenderClock(std::optional<std::uint32_t> seed) {
  if (!seed) return SystemTimeOfDay;
  return [value = *seed] { return value; };
}

PictureRequest RequestForRow(int row_number) {
  ParameterSet scratch;
  const RecommendedPick pick = ApplyRecommendedRow(row_number, scratch);
  PictureRequest request;
  request.row = row_number;
  request.picture_type =
      Trunc(RecommendedSets.at(static_cast<std::size_t>(row_number - 1)).PictureType);
  request.color_scheme = pick.color_scheme;
  request.texts = pick.texts;
  return request;
}

DrawOutcome DrawPicture(ProgramState& state, const PictureRequest& request) {
  if (request.row != 0) ApplyRecommendedRow(request.row, state.params);
  const std::int32_t type = request.picture_type.value_or(-1);
  try {
    const ReadOutcome read = ReadParameters(request.texts, type, state.params);
    if (!read.accepted) return {DrawOutcome::Result::kRejected, read.warning};
  } catch (const RunError& error) {
    return {DrawOutcome::Result::kReadError, error.what()};
  }
  try {
    RunGeneration(state, type, request.color_scheme);
  } catch (const RunError& error) {
    return {DrawOutcome::Result::kGeneratorError, error.what()};
  }
  return {};
}

}  // namespace curvarium
