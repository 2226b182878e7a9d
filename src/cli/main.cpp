// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/render_command.h"

int main(int argc, char* argv[]) {
  // Pictures are encoded with the built-in PNG and BMP handlers only; without plugin folders
  // the first encoding skips searching them, which is a good part of a small picture's time.
  QCoreApplication::setLibraryPaths({});
  const std::vector<std::string> args(argv + 1, argv + argc);
  return curvarium::RunRenderCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
