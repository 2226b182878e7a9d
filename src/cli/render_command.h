// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace curvarium {

inline constexpr const char* kProgramName = "curvarium-render";

// Exit statuses of curvarium-render.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitUsageOrFile = 1;
inline constexpr int kExitRejected = 2;
inline constexpr int kExitArithmetic = 3;

// The whole command on the arguments after the program name: parses them, draws, writes the
// file and reports on `out` and `err`. A progress line goes to `err` only when it is a terminal.
// Returns the exit status.
int RunRenderCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool err_is_terminal = false);

}  // namespace curvarium
