// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_command.h"

#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <variant>

#include "cli/batch_command.h"
#include "cli/command_line.h"
#include "cli/from_source.h"
#include "cli/gallery.h"
#include "cli/picture_plan.h"
#include "cli/render.h"
#include "cli/sweep_command.h"
#include "cli/view_file.h"
#include "document/catalogue.h"
#include "document/outcome_text.h"
#include "document/picture_document.h"
#include "files/band_join.h"
#include "files/output_file.h"
#include "files/png_file.h"
#include "version.h"

namespace curvarium {

namespace {

std::string SourceName(const std::string& from) {
  return from == "-" ? "standard input" : from;
}

// "note: examples.txt:3 keeps ..." for a source that is a line of the examples log.
std::string LogLineNote(const std::string& from) {
  return std::string(kProgramName) + ": note: " + SourceName(from) +
         " is an examples log line, which keeps six decimals and no seed, so the picture may "
         "differ from the one that was saved\n";
}

int RenderPicture(const CommandLine& command, std::ostream& out, std::ostream& err) {
  std::optional<LoadedSource> source;
  if (!command.from.empty()) {
    source = LoadSource(command.from);
    if (source->from_log) err << LogLineNote(command.from);
  }
  const std::vector<DrawStep> plan = PlanPicture(command, source ? &*source : nullptr);

  std::optional<PictureFormat> format;
  if (!command.output.empty()) {
    format = FormatOfFileName(command.output);
    // A folder that takes no file is reported before anything is drawn.
    CheckOutputFolder(command.output);
  }
  PictureDocument document({SeedClock(command.seed), false});
  try {
    document.SetView(ViewToDraw(command.view, source ? &source->source : nullptr));
  } catch (const ViewError& error) {
    // A view the source records, perhaps resized by the options, is the source's fault.
    const auto* record = source ? std::get_if<PictureRecord>(&source->source) : nullptr;
    if (!record || !record->view || command.view.rectangle || command.view.zoom) throw;
    throw ViewError(SourceName(command.from) + ": " + error.what());
  }
  if (command.rows && format) {
    // Rows outside the picture are refused before anything is drawn.
    const std::optional<PlaneView> view = document.View();
    const int height = view ? view->height() : kAreaUnits;
    if (command.rows->end > height) {
      throw ViewError("--rows: " + std::to_string(command.rows->first) + ":" +
                      std::to_string(command.rows->end) + " is outside the picture's " +
                      std::to_string(height) + " rows");
    }
  }
  const PileOutcome pile = document.Draw(plan, PileStop::kAtRefusal);

  bool interrupted = false;
  for (std::size_t i = 0; i < pile.outcomes.size(); ++i) {
    const GenerateOutcome& outcome = pile.outcomes[i];
    // In a pile, messages say which generation they are about.
    const std::string which = plan.size() == 1 ? ""
                                               : "generation " + std::to_string(i + 1) + " of " +
                                                     std::to_string(plan.size()) + ": ";
    switch (outcome.result) {
      case GenerateOutcome::Result::kRecordError:
        throw SourceError(command.from + ": " + which + outcome.message);
      case GenerateOutcome::Result::kRejected:
        err << which << OutcomeText(outcome) << '\n';
        return kExitRejected;
      case GenerateOutcome::Result::kReadError:
        err << which << OutcomeText(outcome) << '\n';
        return kExitArithmetic;
      case GenerateOutcome::Result::kGeneratorError:
        err << which << OutcomeText(outcome) << '\n';
        interrupted = true;
        break;
      case GenerateOutcome::Result::kDrawn:
        break;
    }
  }

  if (format) {
    OutputFile file(command.output);
    document.WriteFile(*format, file, FileOptionsOf(command));
    file.Commit();
  }
  if (command.print_record) out << WriteRecordLine(document.Record()) << '\n';
  return interrupted ? kExitArithmetic : kExitWritten;
}

int JoinBands(const CommandLine& command) {
  const std::vector<std::filesystem::path> bands(command.join.begin(), command.join.end());
  OutputFile file(command.output);
  JoinPngBands(bands, file);
  file.Commit();
  return kExitWritten;
}

int RenderGalleryFile(const CommandLine& command, std::ostream& err) {
  const std::uint32_t seed = command.seed.value_or(1);
  CheckOutputFolder(command.output);
  const Gallery gallery = RenderGallery(seed);
  for (const std::string& error : gallery.errors) err << error << '\n';
  const std::string description = "Recommended sets 1 to " + std::to_string(kRecommendedRowCount) +
                                  ", seed " + std::to_string(seed);
  WriteOutputFile(command.output, EncodePng(gallery.sheet, {{kPngTextKey, description}}));
  return gallery.errors.empty() ? kExitWritten : kExitArithmetic;
}

// What was too large when memory ran out: the source the command reads, or its pictures.
std::string OutOfMemoryText(const CommandLine& command) {
  // A batch reads its own file and the other actions read --from. An empty name blames the
  // pictures instead, and "-" is reported as "standard input: too large for the memory available".
  const std::string& source =
      command.action == CommandLine::Action::kBatch ? command.batch_file : command.from;
  const std::string too_large = "too large for the memory available";
  return source.empty() ? "the pictures are " + too_large
                        : (source == "-" ? "standard input" : source) + ": " + too_large;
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
      case CommandLine::Action::kJoin:
        return JoinBands(command);
      case CommandLine::Action::kRender:
        return RenderPicture(command, out, err);
      case CommandLine::Action::kSweep:
        return RenderSweep(command, {err, err_is_terminal && !command.quiet});
      case CommandLine::Action::kBatch:
        return RenderBatch(command, {err, err_is_terminal && !command.quiet});
    }
  } catch (const std::bad_alloc&) {
    err << kProgramName << ": " << OutOfMemoryText(command) << '\n';
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
  }
  return kExitUsageOrFile;
}

}  // namespace curvarium
