// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drawing/colour_schemes.h"
#include "params/read_parameters.h"

namespace curvarium {

// What the user of the window would have chosen and typed before pressing "Generate!".
struct PictureRequest {
  std::optional<std::int32_t> picture_type;  // from --type or --row
  std::int32_t color_scheme = kSchemeGroups;
  EditTexts texts;  // the window's initial texts unless given
  // The last --row (1 to 38), 0 for none. Its values go into the parameter set as the
  // recommended pick puts them there, before the texts are read.
  int row = 0;
};

struct CommandLine {
  enum class Action { kRender, kGallery, kHelp, kVersion };
  Action action = Action::kRender;
  PictureRequest picture;
  // What every reseed from the clock yields; the clock itself when not given.
  std::optional<std::uint32_t> seed;
  // The picture file (-o) or the contact sheet (--gallery).
  std::string output;
};

struct ParsedCommandLine {
  std::optional<CommandLine> command;  // nothing on a usage error
  std::string error;                   // what is wrong, for the user
};

// Reads the arguments after the program name, in order, like a user filling the window: a
// later option overrides what an earlier one or a --row set.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

// The --help text.
std::string UsageText();

}  // namespace curvarium
