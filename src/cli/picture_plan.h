// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/from_source.h"
#include "generators/recorded_generation.h"

namespace curvarium {

// One press of "Generate!" in the renderer, and how the program stands when it comes.
struct PlannedGeneration {
  GenerationRecord generation;  // the choices; with `replay` also the seed and the pen
  // Drawn again as recorded: seed and pen from the record, and the reseeds too when
  // `recorded_reseeds` (otherwise the renderer's clock).
  bool replay = false;
  bool recorded_reseeds = false;
  std::optional<std::uint32_t> start_seed;  // without `replay`: the seed set before it
  int row = 0;  // the recommended row written into the parameter set first, 0 for none
};

// The generations the command draws, in order: the one its options describe, or those of the
// --from source with the options after --from applied to the last of them. A new picture type
// there takes its reseeds from the renderer's clock, as does every generation under --seed.
std::vector<PlannedGeneration> PlanPicture(const CommandLine& command, const LoadedSource* source);

// Draws one planned generation on `state`. Raises RecordError when a replay reseeds another
// number of times than recorded.
GenerateOutcome DrawPlanned(ProgramState& state, const PlannedGeneration& planned);

}  // namespace curvarium
