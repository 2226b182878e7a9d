// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "generators/program_state.h"
#include "generators/recorded_generation.h"
#include "params/picture_record.h"

namespace curvarium {

// One press of "Generate!", and how the program stands when it comes.
struct DrawStep {
  GenerationRecord generation;  // the choices; with `replay` also the seed, pen and reseeds
  // Drawn again as recorded: seed and pen from the record, and the reseeds too when
  // `recorded_reseeds` (otherwise whatever the program's clock gives).
  bool replay = false;
  bool recorded_reseeds = false;
  std::optional<std::uint32_t> start_seed;  // without `replay`: the seed set before it
  int row = 0;  // the recommended row written into the parameter set first, 0 for none
};

// "Generate!" with `choice`, after "Get Random Recommended Parameters" handed out `row` (0 for
// none).
DrawStep GenerateStep(const GenerationChoice& choice, int row = 0);

// The steps that draw the record's pile again, each generation with its seed, pen and (when
// `recorded_reseeds`) its reseeds.
std::vector<DrawStep> ReplaySteps(const PictureRecord& record, bool recorded_reseeds = true);

// Draws one step on `state`. A replay whose drawing takes another number of reseeds than its
// record holds ends as kRecordError, keeping what it drew.
GenerateOutcome DrawOneStep(ProgramState& state, const DrawStep& step);

// Where a pile stops drawing.
enum class PileStop {
  kAtAnyError,  // at the first generation that did not end as drawn
  // At the first refused, unreadable or mismatched generation; a generator's arithmetic error
  // keeps its partial picture and the next generation is drawn over it.
  kAtRefusal,
};

// The outcome of each generation of a pile that was tried, in order; the last one may be the
// one that stopped it.
struct PileOutcome {
  std::vector<GenerateOutcome> outcomes;

  // The outcome that ends the pile: the first that was not drawn, otherwise the last.
  const GenerateOutcome& Final() const;
};

// Called between the generations of a pile and before each band of a view is drawn, on the
// drawing's thread, so that a front end can stop a long drawing (on Ctrl+C) by raising an
// exception of its own; what was being drawn is then incomplete and is to be thrown away. A
// document also hands it to its targets as their poll (drawing/drawing_target.h), so that it is
// called within a long generation too.
using DrawingCheck = std::function<void()>;

// Draws the steps on `state` in order, up to where `stop` says, calling `check` (when set)
// before each.
PileOutcome DrawPile(ProgramState& state, std::span<const DrawStep> steps, PileStop stop,
                     const DrawingCheck& check = {});

}  // namespace curvarium
