// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/command_line.h"
#include "cli/sweep_command.h"

namespace curvarium {

// Draws every line of the batch file (a record or an examples-log line) to its own file in the
// output folder, named by its line number; returns the exit status. A line that fails does not
// stop the others: the failures are listed at the end, in line order.
int RenderBatch(const CommandLine& command, const Reporting& reporting);

}  // namespace curvarium
