// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/from_source.h"
#include "document/picture_overrides.h"

namespace curvarium {

// The generations the command draws, in order: the one its options describe, or those of the
// --from source with the options after --from applied to the last of them. A new picture type
// there takes its reseeds from the renderer's clock, as does every generation under --seed.
std::vector<DrawStep> PlanPicture(const CommandLine& command, const LoadedSource* source);

}  // namespace curvarium
