// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_command.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "cli/batch_command.h"
#include "cli/command_line.h"
#include "cli/frame_files.h"
#include "cli/gallery.h"
#include "cli/render.h"
#include "cli/sweep_command.h"
#include "files/output_file.h"
#include "files/picture_format.h"
#include "files/png_file.h"
#include "files/svg_recorder.h"
#include "generators/driver.h"
#include "version.h"

namespace curvarium {

namespace {

constexpr const char* kProgramName = "curvarium-render";

// The warning box starts a new line at every CR; a terminal needs line feeds.
std::string WithLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

int RenderPicture(const CommandLine& command, std::ostream& err) {
  const PictureFormat format = *FormatOfFileName(command.output);
  ProgramState state(RenderClock(command.seed));
  StartLikeTheWindow(state);
  // Only what the generator draws is recorded, not the window's own first paint.
  std::optional<SvgRecorder> recorder;
  if (format == PictureFormat::kSvg) recorder.emplace(state);

  const GenerateOutcome outcome = DrawPicture(state, command.picture);
  switch (outcome.result) {
    case GenerateOutcome::Result::kRejected:
      err << WithLineFeeds(outcome.message) << '\n';
      return kExitRejected;
    case GenerateOutcome::Result::kReadError:
      err << outcome.message << '\n';
      return kExitArithmetic;
    case GenerateOutcome::Result::kGeneratorError:
      err << outcome.message << '\n';
      break;
    case GenerateOutcome::Result::kDrawn:
      break;
  }

  OutputFile file(command.output);
  WritePictureFile(format, state, recorder ? &*recorder : nullptr, file);
  file.Commit();
  return outcome.result == GenerateOutcome::Result::kDrawn ? kExitWritten : kExitArithmetic;
}

int RenderGalleryFile(const CommandLine& command, std::ostream& err) {
  const std::uint32_t seed = command.seed.value_or(1);
  const Gallery gallery = RenderGallery(seed);
  for (const std::string& error : gallery.errors) err << error << '\n';
  const std::string description = "Recommended sets 1 to 38, seed " + std::to_string(seed);
  WriteOutputFile(command.output, EncodePng(gallery.sheet, {{kPngTextKey, description}}));
  return gallery.errors.empty() ? kExitWritten : kExitArithmetic;
}

}  // namespace

int RunRenderCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool err_is_terminal) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.command) {
    err << kProgramName << ": " << parsed.error << "\n\n" << UsageText();
    return kExitUsageOrFile;
  }
  const CommandLine& command = *parsed.command;
  try {
    switch (command.action) {
      case CommandLine::Action::kHelp:
        out << UsageText();
        return kExitWritten;
      case CommandLine::Action::kVersion:
        out << VersionText(kProgramName);
        return kExitWritten;
      case CommandLine::Action::kGallery:
        return RenderGalleryFile(command, err);
      case CommandLine::Action::kRender:
        return RenderPicture(command, err);
      case CommandLine::Action::kSweep:
        return RenderSweep(command, {err, err_is_terminal && !command.quiet});
      case CommandLine::Action::kBatch:
        return RenderBatch(command, {err, err_is_terminal && !command.quiet});
    }
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
  }
  return kExitUsageOrFile;
}

}  // namespace curvarium
