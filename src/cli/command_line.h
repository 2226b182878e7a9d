// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/animation.h"
#include "document/catalogue.h"
#include "document/picture_overrides.h"
#include "document/texts.h"
#include "files/file_options.h"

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

inline constexpr unsigned kMostWorkers = 1024;

// A family of pictures: the request drawn once per frame with the swept boxes' texts.
struct SweepRequest {
  std::vector<ParameterSweep> sweeps;  // in the order given, one per box
  // The rectangle of the last frame of a zoom (--sweep view=X0:Y0:X1:Y1); the first is the view
  // the options give.
  std::optional<ViewTexts> view_to;
  int frames = 0;
  int delay_ms = kDefaultFrameDelayMs;  // per frame of an animated GIF
  // Frames drawn over each other, as "Generate!" pressed again without "Clear".
  bool pile = false;

  bool Given() const { return !sweeps.empty() || view_to; }
};

struct CommandLine {
  enum class Action { kRender, kSweep, kBatch, kGallery, kJoin, kHelp, kVersion };
  Action action = Action::kRender;
  PictureRequest picture;
  SweepRequest sweep;
  // What every reseed from the clock yields; the clock itself when not given.
  std::optional<std::uint32_t> seed;
  // The seed when the (last) generation starts; a fresh program's 0, or what the source
  // recorded, when not given.
  std::optional<std::uint32_t> start_seed;
  // The picture is drawn again from this file ("-" for standard input, FILE:K for line K of an
  // examples log); empty when the options say what to draw.
  std::string from;
  PictureOverrides overrides;  // the picture options given after --from
  // The record of what is drawn goes to standard output.
  bool print_record = false;
  // The picture file (-o), the frames' file or name pattern, the folder of a batch, or the
  // contact sheet (--gallery).
  std::string output;
  // The file whose lines a batch draws, and the format of its pictures.
  std::string batch_file;
  PictureFormat batch_format = PictureFormat::kPng;
  // Pictures drawn at once (-j); 0 for one per processor.
  unsigned workers = 0;
  // No progress line.
  bool quiet = false;
  // The view every picture is drawn through (--view, --zoom, --size, --scale, --dpi, and
  // --paper and --margin for a raster).
  ViewOptions view;
  // A plotter SVG leaves out what it already holds (--dedupe).
  bool dedupe = false;
  // Only these rows of the picture, as a band file (--rows FIRST:END).
  std::optional<FileOptions::RowSpan> rows;
  // The band files joined into the PNG of the whole picture (--join, once per band).
  std::vector<std::string> join;
};

// How the files of `command` record their printing: resolution, paper, margin, dedupe.
FileOptions FileOptionsOf(const CommandLine& command);

struct ParsedCommandLine {
  std::optional<CommandLine> command;  // nothing on a usage error
  std::string error;                   // what is wrong, for the user
};

// Reads the arguments after the program name, in order, like a user filling the window: a
// later option overrides what an earlier one or a --row set.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

// The --help text.
std::string UsageText();

// Every option the command line reads, as it is written.
std::vector<std::string_view> OptionNames();

// One form of an option as the usage lists it: "--size" and "W[xH]", "--pile" and nothing.
struct OptionForm {
  std::string_view name;
  std::string_view argument;  // the name of its value, empty for a switch
};

// Every form the usage lists, in its order; an option may have several (-o FILE, -o PATTERN).
std::vector<OptionForm> OptionForms();

}  // namespace curvarium
