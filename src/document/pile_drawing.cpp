// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/pile_drawing.h"

#include "params/recommended_sets.h"

namespace curvarium {

// Builds draw steps and runs them on a program state. GenerateStep makes a fresh generation and
// ReplaySteps recorded ones; DrawOneStep tells them apart by `replay`, and DrawPile chains it,
// gathering outcomes until one stops the pile.
DrawStep GenerateStep(const GenerationChoice& choice, int row) {
  DrawStep step;
  step.generation.picture_type = choice.picture_type;
  step.generation.color_scheme = choice.color_scheme;
  step.generation.texts = choice.texts;
  step.row = row;
  return step;
}

std::vector<DrawStep> ReplaySteps(const PictureRecord& record, bool recorded_reseeds) {
  std::vector<DrawStep> steps;
  steps.reserve(record.generations.size());
  for (const GenerationRecord& generation : record.generations) {
    steps.push_back({generation, true, recorded_reseeds, std::nullopt, 0});
  }
  return steps;
}

GenerateOutcome DrawOneStep(ProgramState& state, const DrawStep& step) {
  if (step.row != 0) ApplyRecommendedRow(step.row, state.params);
  if (step.replay) {
    try {
      return ReplayGeneration(state, step.generation, step.recorded_reseeds);
    } catch (const RecordError& error) {
      // The mismatch becomes an outcome, so DrawPile can list it and stop there as at a refusal.
      return {GenerateOutcome::Result::kRecordError, error.what()};
    }
  }
  // Without a seed of its own, the step goes on from whatever the random source holds.
  if (step.start_seed) state.random.set_seed(*step.start_seed);
  const GenerationRecord& generation = step.generation;
  return Generate(state, {generation.picture_type, generation.color_scheme, generation.texts});
}

const GenerateOutcome& PileOutcome::Final() const {
  for (const GenerateOutcome& outcome : outcomes) {
    if (outcome.result != GenerateOutcome::Result::kDrawn) return outcome;
  }
  // The pile must have at least one outcome.
  return outcomes.back();
}

PileOutcome DrawPile(ProgramState& state, std::span<const DrawStep> steps, PileStop stop,
                     const DrawingCheck& check) {
  PileOutcome pile;
  for (const DrawStep& step : steps) {
    if (check) check();
    const GenerateOutcome& outcome = pile.outcomes.emplace_back(DrawOneStep(state, step));
    const bool goes_on = outcome.result == GenerateOutcome::Result::kDrawn ||
                         (stop == PileStop::kAtRefusal &&
                          outcome.result == GenerateOutcome::Result::kGeneratorError);
    if (!goes_on) break;
  }
  return pile;
}

}  // namespace curvarium
