// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_command_line.h"

#include "version.h"

namespace curvarium {

namespace {

constexpr const char* kProgramName = "curvarium";

}  // namespace

// The first match in argument order decides: "--version --help" writes only the version. Matching
// is exact, so "--help=x" passes through, and without a match nothing is written to `out`.
std::optional<int> AnswerInformationOption(std::span<const std::string> args, std::ostream& out) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << WindowUsageText();
      return 0;
    }
    if (arg == "--version") {
      out << VersionText(kProgramName);
      return 0;
    }
  }
  return std::nullopt;
}

// A leading dash picks the wording: "-x" is an unknown option, "a.txt" an unexpected argument. A
// lone "-" counts as an option, an empty string as an argument.
std::string UnexpectedArgumentError(const std::string& arg) {
  // The name becomes a std::string first because two character pointers cannot be added.
  return std::string(kProgramName) + ": " +
         (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + arg +
         "' (see curvarium --help)\n";
}

std::string WindowUsageText() {
  return "Usage: curvarium [--help | --version] [toolkit options]\n"
         "\n"
         "Opens the Curvarium window, which draws mathematical pictures into a 401 x 401 area.\n"
         "\"Save\" writes the area to the next free picNNN.bmp in the working directory and\n"
         "appends the parameters to examples.txt there.\n"
         "\n"
         "  --help, -h    this text\n"
         "  --version     the version and the licence\n"
         "\n"
         "The window toolkit's own options, such as -platform NAME or -style NAME, are taken.\n"
         "curvarium-render draws the same pictures without a window (curvarium-render --help).\n";
}

}  // namespace curvarium
