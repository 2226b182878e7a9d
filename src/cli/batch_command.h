// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/command_line.h"
#include "cli/sweep_command.h"

namespace curvarium {

// Draws every line of the batch file (a record or an examples-log line) to its own file in the
// output folder, named by its line number; returns the exit status. The file is read a line at
// a time. A line that fails does not stop the others: the failures are listed in line order,
// and the file of its name left by an earlier batch is removed.
int RenderBatch(const CommandLine& command, const Reporting& reporting);

}  // namespace curvarium
