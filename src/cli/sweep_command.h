// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace curvarium {

// Where a run's messages go and whether a progress line may be shown there.
struct Reporting {
  std::ostream& err;
  bool progress = false;  // standard error is a terminal and --quiet was not given
};

// Draws the frames of a sweep and writes them; returns the exit status. Every frame's texts
// are read and tested before anything is drawn.
int RenderSweep(const CommandLine& command, const Reporting& reporting);

}  // namespace curvarium
