// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <charconv>
#include <string_view>

#include "cli/frame_names.h"
#include "cli/render.h"
#include "files/picture_format.h"
#include "params/box_texts.h"
#include "params/picture_names.h"
#include "params/recommended_sets.h"

namespace curvarium {

namespace {

// An unsigned decimal number without sign, blanks or anything after it.
template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string JoinedCommandNames(std::span<const std::string_view> items) {
  std::string joined;
  for (const std::string_view item : items) {
    if (!joined.empty()) joined += ", ";
    joined += CommandName(item);
  }
  return joined;
}

class Parser {
 public:
  explicit Parser(std::span<const std::string> args) : args_(args) {}

  ParsedCommandLine Parse() {
    CommandLine command;
    bool picture_options = false;
    bool gallery = false;
    bool output_given = false;
    bool batch = false;
    bool format_given = false;
    bool frames_given = false;
    bool delay_given = false;
    while (next_ < args_.size()) {
      const std::string arg = args_[next_++];
      std::string name = arg;
      std::optional<std::string> attached;
      if (arg.starts_with("--")) {
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
          name = arg.substr(0, equals);
          attached = arg.substr(equals + 1);
        }
      } else if (arg.starts_with("-j") && arg.size() > 2) {
        name = "-j";  // -j4, as make takes it
        attached = arg.substr(2);
      }

      if (name == "--help" || name == "-h") {
        command.action = CommandLine::Action::kHelp;
        return {command, ""};
      }
      if (name == "--version") {
        command.action = CommandLine::Action::kVersion;
        return {command, ""};
      }

      if (IsPictureOption(name)) {
        if (command.from.empty() && first_picture_option_.empty()) first_picture_option_ = name;
        PictureOption(command, name, attached);
        picture_options = true;
      } else if (name == "--seed") {
        const std::string value = Value(name, attached);
        command.seed = ParseDecimal<std::uint32_t>(value);
        if (!command.seed && error_.empty()) {
          error_ = "bad seed '" + value + "': give a whole number from 0 to 4294967295";
        }
      } else if (name == "--from") {
        const std::string value = Value(name, attached);
        if (value.empty() && error_.empty()) {
          error_ = "--from needs a file name, or - for standard input";
        } else if (!command.from.empty() && error_.empty()) {
          error_ = "--from given twice";
        } else if (!first_picture_option_.empty() && error_.empty()) {
          error_ = first_picture_option_ +
                   " comes before --from, which would replace it: give it after --from to "
                   "override the source";
        }
        command.from = value;
      } else if (name == "--print-record" && !attached) {
        command.print_record = true;
      } else if (name == "--sweep") {
        const std::string value = Value(name, attached);
        ParsedSweep parsed = ParseSweep(value);
        if (parsed.sweep) {
          for (const ParameterSweep& earlier : command.sweep.sweeps) {
            if (earlier.box == parsed.sweep->box && error_.empty()) {
              error_ = "--sweep of " + std::string(FieldOf(earlier.box).name) + " given twice";
            }
          }
          command.sweep.sweeps.push_back(*parsed.sweep);
        } else if (error_.empty()) {
          error_ = parsed.error;
        }
      } else if (name == "--frames") {
        const std::string value = Value(name, attached);
        const auto frames = ParseDecimal<int>(value);
        if (frames && *frames >= 1 && *frames <= kMostFrames) {
          command.sweep.frames = *frames;
        } else if (error_.empty()) {
          error_ = "bad frame count '" + value + "': give 1 to " + std::to_string(kMostFrames);
        }
        frames_given = true;
      } else if (name == "--delay") {
        const std::string value = Value(name, attached);
        const auto delay = ParseDecimal<int>(value);
        if (delay && *delay <= kLongestFrameDelayMs) {
          command.sweep.delay_ms = *delay;
        } else if (error_.empty()) {
          error_ = "bad delay '" + value + "': give milliseconds from 0 to " +
                   std::to_string(kLongestFrameDelayMs);
        }
        delay_given = true;
      } else if (name == "--pile" && !attached) {
        command.sweep.pile = true;
      } else if (name == "--batch") {
        command.batch_file = Value(name, attached);
        batch = true;
      } else if (name == "--format") {
        const std::string value = Value(name, attached);
        const auto format = FormatOfFileName("." + value);
        if (format) {
          command.batch_format = *format;
        } else if (error_.empty()) {
          error_ = "unknown picture format '" + value + "': give png, bmp, gif or svg";
        }
        format_given = true;
      } else if (name == "-j") {
        const std::string value = Value(name, attached);
        const auto workers = ParseDecimal<unsigned>(value);
        if (workers && *workers >= 1 && *workers <= kMostWorkers) {
          command.workers = *workers;
        } else if (error_.empty()) {
          error_ = "bad worker count '" + value + "': give 1 to " + std::to_string(kMostWorkers);
        }
      } else if (name == "--quiet" && !attached) {
        command.quiet = true;
      } else if (name == "-o") {
        command.output = Value(name, attached);
        output_given = true;
      } else if (name == "--gallery") {
        command.output = Value(name, attached);
        gallery = true;
      } else if (error_.empty()) {
        error_ = arg.starts_with("-") ? "unknown option '" + arg + "'"
                                      : "unexpected argument '" + arg + "'";
      }
    }
    if (!error_.empty()) return {std::nullopt, error_};

    const bool sweep = !command.sweep.sweeps.empty();
    // Every frame of a sweep starts from the same seed, so --start-seed goes with it.
    if ((!command.from.empty() || command.print_record || (command.start_seed && !sweep)) &&
        (gallery || sweep || batch)) {
      const char* option = !command.from.empty()  ? "--from"
                           : command.print_record ? "--print-record"
                                                  : "--start-seed";
      return {std::nullopt, std::string(option) + " is for one picture, not with " +
                                (gallery ? "--gallery"
                                 : batch ? "--batch"
                                         : "--sweep")};
    }
    if (format_given && !batch) return {std::nullopt, "--format is for --batch"};
    if (batch) {
      if (gallery || picture_options || sweep || frames_given || delay_given ||
          command.sweep.pile) {
        return {std::nullopt,
                "--batch takes no picture options: only -o, --format, --seed, -j "
                "and --quiet"};
      }
      if (!output_given || command.output.empty()) {
        return {std::nullopt, "no output folder: give -o DIR with --batch"};
      }
      command.action = CommandLine::Action::kBatch;
      return {command, ""};
    }
    if (sweep != frames_given) {
      return {std::nullopt, sweep ? "give --frames K with --sweep" : "--frames needs --sweep"};
    }
    if (!sweep && (delay_given || command.sweep.pile)) {
      return {std::nullopt, std::string(delay_given ? "--delay" : "--pile") + " needs --sweep"};
    }
    if (gallery) {
      if (output_given || picture_options) {
        return {std::nullopt, "--gallery takes no other option than --seed"};
      }
      if (FormatOfFileName(command.output) != PictureFormat::kPng) {
        return {std::nullopt, "the gallery is written as PNG: give a file name ending in .png"};
      }
      command.action = CommandLine::Action::kGallery;
      if (!command.seed) command.seed = 1;
      return {command, ""};
    }
    if (!command.picture.picture_type && command.from.empty()) {
      return {std::nullopt, "no picture type: give --type, --row or --from"};
    }
    if (command.print_record && !output_given) return {command, ""};
    if (!output_given || command.output.empty()) {
      return {std::nullopt, "no output file: give -o FILE.bmp, FILE.png, FILE.gif or FILE.svg"};
    }
    if (sweep) return CheckSweepOutput(command, delay_given);
    if (!FormatOfFileName(command.output)) {
      return {std::nullopt, "unknown picture format of '" + command.output +
                                "': give a file name ending in .bmp, .png, .gif or .svg"};
    }
    return {command, ""};
  }

 private:
  // The frames of a sweep go into one animated GIF (a .gif without %d), one file each (a %d
  // pattern), or one file holding the final pile or the only frame.
  static ParsedCommandLine CheckSweepOutput(CommandLine& command, bool delay_given) {
    command.action = CommandLine::Action::kSweep;
    const FrameNamePattern::Parsed parsed = FrameNamePattern::Parse(command.output);
    if (!parsed.pattern) return {std::nullopt, parsed.error};
    const FrameNamePattern& pattern = *parsed.pattern;
    const std::string first = pattern.Name(1);
    if (!pattern.numbered() && IsAnimationName(first)) return {command, ""};
    if (delay_given) return {std::nullopt, "--delay is for an animated .gif"};
    if (!FormatOfFileName(first)) {
      return {std::nullopt, "unknown picture format of '" + command.output +
                                "': give a name ending in .png, .bmp, .gif or .svg"};
    }
    if (!pattern.numbered() && !command.sweep.pile && command.sweep.frames > 1) {
      return {std::nullopt, "all " + std::to_string(command.sweep.frames) +
                                " frames would go to '" + first +
                                "': give a %d pattern such as f%04d.png, a .gif or --pile"};
    }
    return {command, ""};
  }

  // The options that say what to draw; after --from they override the source.
  static bool IsPictureOption(const std::string& name) {
    return BoxOption(name) || name == "--type" || name == "--scheme" || name == "--row" ||
           name == "--start-seed";
  }

  // One option that says what to draw: into the picture request, or after --from into the
  // overrides of the source.
  void PictureOption(CommandLine& command, const std::string& name,
                     const std::optional<std::string>& attached) {
    const bool overriding = !command.from.empty();
    PictureRequest& picture = command.picture;
    PictureOverrides& overrides = command.overrides;
    const std::string value = Value(name, attached);
    if (const std::optional<ParameterField> field = BoxOption(name)) {
      if (overriding) {
        BoxText(overrides, *field) = value;
      } else {
        BoxText(picture.texts, *field) = value;
      }
    } else if (name == "--type") {
      const auto type = FindPictureType(value);
      if (!type && error_.empty()) {
        error_ = "unknown picture type '" + value + "': give 0 to 8 or one of " +
                 JoinedCommandNames(kPictureTypeNames);
      }
      (overriding ? overrides.picture_type : picture.picture_type) = type;
    } else if (name == "--scheme") {
      const auto scheme = FindColourScheme(value);
      if (!scheme && error_.empty()) {
        error_ = "unknown colour scheme '" + value + "': give 0 to 6 or one of " +
                 JoinedCommandNames(kColourSchemeNames);
      }
      if (overriding) {
        overrides.color_scheme = scheme;
      } else {
        picture.color_scheme = scheme.value_or(kSchemeGroups);
      }
    } else if (name == "--row") {
      const auto row = ParseDecimal<int>(value);
      if (row && *row >= 1 && *row <= kRecommendedRowCount) {
        const PictureRequest shown = RequestForRow(*row);
        if (overriding) {
          overrides = PictureOverrides{};
          overrides.picture_type = shown.picture_type;
          overrides.color_scheme = shown.color_scheme;
          for (const BoxField& box : kBoxFields) {
            BoxText(overrides, box.field) = BoxText(shown.texts, box.field);
          }
          overrides.row = shown.row;
        } else {
          picture = shown;
        }
      } else if (error_.empty()) {
        error_ = "unknown recommended set '" + value + "': give 1 to 38";
      }
    } else if (name == "--start-seed") {
      command.start_seed = ParseDecimal<std::uint32_t>(value);
      if (!command.start_seed && error_.empty()) {
        error_ = "bad start seed '" + value + "': give a whole number from 0 to 4294967295";
      }
    }
  }

  // -a to -N, one per box.
  static std::optional<ParameterField> BoxOption(std::string_view name) {
    if (!name.starts_with('-') || name.starts_with("--")) return std::nullopt;
    return FindBoxField(name.substr(1));
  }

  // The option's value: after "=" for a long option, otherwise the next argument whatever it
  // looks like, so "-a -1.5" gives a the text "-1.5".
  std::string Value(const std::string& name, const std::optional<std::string>& attached) {
    if (attached) return *attached;
    if (next_ < args_.size()) return args_[next_++];
    if (error_.empty()) error_ = "option " + name + " needs a value";
    return "";
  }

  std::span<const std::string> args_;
  std::size_t next_ = 0;
  std::string error_;
  std::string first_picture_option_;  // the first option that says what to draw
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
  return Parser(args).Parse();
}

std::string UsageText() {
  return "Usage: curvarium-render (--type T | --row R) [options] (-o FILE | --print-record)\n"
         "       curvarium-render --from SOURCE [options] (-o FILE | --print-record)\n"
         "       curvarium-render (--type T | --row R) [options] --sweep NAME=FROM:TO... \\\n"
         "                        --frames K -o (ANIMATION.gif | PATTERN | FILE)\n"
         "       curvarium-render --batch FILE -o DIR [--format EXT] [--seed S] [-j N]\n"
         "       curvarium-render --gallery FILE.png [--seed S]\n"
         "\n"
         "Draws one Curvarium picture without a window, pixel for pixel as the window draws it\n"
         "from a fresh start, and writes the 401 x 401 drawing area to FILE.\n"
         "\n"
         "  --type T      picture type: 0 to 8 or " +
         JoinedCommandNames(kPictureTypeNames) +
         "\n"
         "  --scheme S    colour scheme: 0 to 6 or " +
         JoinedCommandNames(kColourSchemeNames) +
         " (default groups)\n"
         "  -a TEXT, -b TEXT, -c TEXT, -d TEXT, -M TEXT, -N TEXT\n"
         "                the texts of the parameter boxes, taken exactly as typed, blanks\n"
         "                included (default \"1.0\", and \"2000\" for N)\n"
         "  --row R       recommended set R (1 to 38): its type, its scheme and the texts that\n"
         "                \"Get Random Recommended Parameters\" shows for it; options after it\n"
         "                override them\n"
         "  --seed S      every reseed from the clock (Graphtals, Dragon curve) yields S, so\n"
         "                random pictures repeat; without it the time of day is used\n"
         "  --start-seed S\n"
         "                the random seed when the generation starts (default 0, as after\n"
         "                start-up); the \"Random\" colour scheme draws from it\n"
         "  -o FILE       FILE.bmp (24-bit), FILE.png, FILE.gif or FILE.svg (the drawing as\n"
         "                vectors); PNG, GIF and SVG carry the line that \"Save\" appends to\n"
         "                examples.txt, and PNG and SVG the exact record of the picture\n"
         "  --gallery FILE.png\n"
         "                every recommended set on one captioned contact sheet (seed 1 unless\n"
         "                --seed is given)\n"
         "  --from SOURCE draw again what SOURCE records: a PNG or SVG written by Curvarium, a\n"
         "                file holding a record, - for standard input, or FILE:K for line K\n"
         "                of an examples log (six decimals and no seed); options after it\n"
         "                override the source (in a pile, its last generation), and --seed\n"
         "                replaces its recorded reseeds\n"
         "  --print-record\n"
         "                print the record of the picture drawn, one line that --from reads\n"
         "  --help, -h    this text\n"
         "  --version     the version\n"
         "\n"
         "Families of pictures and batches:\n"
         "  --sweep NAME=FROM:TO\n"
         "                box NAME (a, b, c, d, M or N) runs linearly from FROM to TO over the\n"
         "                frames, both ends included; each frame's box holds the shortest text\n"
         "                that reads back to its value (whole numbers for N); repeat for several\n"
         "                boxes at once\n"
         "  --frames K    the number of frames, 1 to " +
         std::to_string(kMostFrames) +
         "\n"
         "  -o ANIMATION.gif\n"
         "                one looping animated GIF\n"
         "  -o PATTERN    one file per frame, named by a printf-style %d pattern counting from 1,\n"
         "                such as frames/f%04d.png (also .bmp, .gif and .svg; %% for a percent\n"
         "                sign)\n"
         "  --delay MS    milliseconds per frame of a GIF, in steps of 10 (default " +
         std::to_string(kDefaultFrameDelayMs) +
         ")\n"
         "  --pile        each frame drawn over the ones before it, as \"Generate!\" pressed\n"
         "                again without \"Clear\"; with -o FILE (no %d) only the final pile is\n"
         "                written\n"
         "  --batch FILE  draws every line of FILE (- for standard input), a record or an\n"
         "                examples.txt line, to DIR/NNNN.png, NNNN its line number; blank lines\n"
         "                and lines starting with # are skipped\n"
         "  --format EXT  the pictures of a batch: png (default), bmp, gif or svg\n"
         "  -j N          pictures drawn at once (default: one per processor); the files are the\n"
         "                same for every N\n"
         "  --quiet       no progress line (shown only when standard error is a terminal)\n"
         "\n"
         "Exit status: 0 drawn and written; 1 bad usage, a file error or a --from source that\n"
         "cannot be read (nothing written); 2 parameters rejected (the warning on standard\n"
         "error, nothing written; in a sweep, for any frame; in a batch, for some lines, or\n"
         "lines that are no picture); 3 an arithmetic error (its text on standard error; the\n"
         "picture drawn until then is still written, but nothing when the error came while\n"
         "reading the parameters; in a sweep the frames before it are written; a batch draws\n"
         "its other lines and lists the failures at the end).\n";
}

}  // namespace curvarium
