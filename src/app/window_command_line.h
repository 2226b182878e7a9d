// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace curvarium {

// --help, -h and --version anywhere among the arguments: writes the answer to `out` and gives
// the exit status. Nothing else is looked at here, so the window toolkit still sees its own
// options (-platform, -style, ...). Runs before any window or display is needed.
std::optional<int> AnswerInformationOption(std::span<const std::string> args, std::ostream& out);

// The one-line error for an argument left over once the window toolkit took its own.
std::string UnexpectedArgumentError(const std::string& arg);

// The --help text.
std::string WindowUsageText();

}  // namespace curvarium
