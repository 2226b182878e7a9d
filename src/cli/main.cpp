// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "files/temporary_files.h"

int main(int argc, char* argv[]) {
  // Ctrl+C, a hang-up or a kill while a file is being written leaves no part of it behind.
  curvarium::RemoveTemporariesOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return curvarium::RunRenderCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
