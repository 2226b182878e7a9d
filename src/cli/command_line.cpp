// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>
#include <string_view>

#include "cli/frame_names.h"
#include "cli/render.h"
#include "files/animation_writer.h"

namespace curvarium {

namespace {

// "--sweep view=X0:Y0:X1:Y1" sweeps the view; other sweeps name a box.
constexpr std::string_view kViewSweepName = "view=";

// What is wrong with the command line; the first one raised is what the user is told.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ends the reading of one option, or the check of the whole command, by throwing. ParseCommandLine
// catches UsageError in both places, so a caller of Refuse may use its value as checked on the
// line after it.
[[noreturn]] void Refuse(const std::string& message) {
  throw UsageError(message);
}

// An unsigned decimal number without sign, blanks or anything after it.
template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
  // The first character must be a digit because from_chars itself would accept "-5" for a signed
  // type. It also stops quietly at the first foreign character, so "12x" is caught by comparing
  // stop with end, and 4294967296 fails for 32 bits through the error code. Leading zeros are
  // allowed: "007" gives 7.
  Number value{};
  const char* end = text.data() + text.size();
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Lists names for an error message or the usage text in the spelling CommandName gives them, with
// a comma before each but the first.
std::string JoinedCommandNames(std::span<const std::string_view> items) {
  std::string joined;
  for (const std::string_view item : items) {
    if (!joined.empty()) joined += ", ";
    joined += CommandName(item);
  }
  return joined;
}

// How an option gets its value. Split consults it for joined short options, and ParseCommandLine
// uses it to decide whether to consume the next argument.
enum class Takes {
  kValue,        // after "=" in a long option, otherwise the next argument whatever it looks like
  kJoinedValue,  // also joined to a short option, as make takes -j4
  kNothing,      // a switch: "--pile=x" is no option
  kNothingAndStops,  // nothing after it is read
};

// Modes uses the group to refuse picture options with --batch and --gallery, and ParseCommandLine
// uses it to notice those given before --from.
enum class Group {
  kPicture,  // says what to draw; after --from it overrides the source instead
  kCommand,
};

// Declared ahead because Reading holds pointers to options while Option's reader takes a Reading.
struct Option;

// The command line as read so far.
struct Reading {
  CommandLine command;
  // Points into kOptions, whose entries live as long as the program. It records that an option was
  // written even when its value equals the default, which the command alone cannot tell.
  std::set<const Option*> given;
  // The first option that says what to draw, which --from would replace.
  std::string first_picture_option;

  // True from the moment --from has been read, so the same option writes to the picture before it
  // and to the overrides after it. This relies on ReadFrom refusing an empty name.
  bool Overriding() const { return !command.from.empty(); }
};

// Where the usage lists an option: the options of one picture first, then under a heading.
enum class UsageSection { kPicture, kFamilies, kPosters };

struct UsageHeading {
  UsageSection section;
  std::string_view heading;  // empty for none
};

constexpr UsageHeading kUsageHeadings[] = {
    {UsageSection::kPicture, ""},
    {UsageSection::kFamilies, "Families of pictures and batches:"},
    {UsageSection::kPosters, "Posters in bands:"},
};

// The numbers and names the help lines show as the program has them, by their key in braces.
struct UsageValue {
  std::string_view key;
  std::string (*text)();
};

constexpr UsageValue kUsageValues[] = {
    {"{picture types}", [] { return JoinedCommandNames(kPictureTypeNames); }},
    {"{last picture type}", [] { return std::to_string(kPictureTypeNames.size() - 1); }},
    {"{colour schemes}", [] { return JoinedCommandNames(kColourSchemeNames); }},
    {"{last colour scheme}", [] { return std::to_string(kColourSchemeNames.size() - 1); }},
    {"{recommended sets}", [] { return std::to_string(kRecommendedRowCount); }},
    {"{reseeding types}", TypesThatReseed},
    {"{most frames}", [] { return std::to_string(kMostFrames); }},
    {"{frame delay}", [] { return std::to_string(kDefaultFrameDelayMs); }},
    {"{largest side}", [] { return std::to_string(kLargestViewSide); }},
    {"{largest scale}", [] { return std::to_string(kLargestViewSide / kAreaUnits); }},
};

struct Option {
  std::string_view name;
  Takes takes;
  Group group;
  void (*read)(Reading& reading, const std::string& value);
  // What the usage shows of it: the name of its value (empty for a switch), and its help lines
  // separated by '\n' with the keys of kUsageValues filled in. A row without help shares the
  // entry of the row before, as "--help, -h".
  UsageSection section;
  std::string_view argument;
  std::string_view help;
};

// The reading stops right after this, so no later option can change the action, and Modes is not
// run.
void ReadHelp(Reading& reading, const std::string&) {
  reading.command.action = CommandLine::Action::kHelp;
}

void ReadVersion(Reading& reading, const std::string&) {
  reading.command.action = CommandLine::Action::kVersion;
}

// One instance per box gives the table a plain function pointer for each. The text is stored
// unread, blanks and all, so a bad number is not refused here.
template <ParameterField kField>
void ReadBox(Reading& reading, const std::string& value) {
  if (reading.Overriding()) {
    BoxText(reading.command.overrides, kField) = value;
  } else {
    BoxText(reading.command.picture.texts, kField) = value;
  }
}

void ReadType(Reading& reading, const std::string& value) {
  const std::optional<std::int32_t> type = FindPictureType(value);
  if (!type) {
    Refuse("unknown picture type " + QuotedInput(value) + ": give 0 to " +
           std::to_string(kPictureTypeNames.size() - 1) + " or one of " +
           JoinedCommandNames(kPictureTypeNames));
  }
  CommandLine& command = reading.command;
  (reading.Overriding() ? command.overrides.picture_type : command.picture.picture_type) = type;
}

void ReadScheme(Reading& reading, const std::string& value) {
  const std::optional<std::int32_t> scheme = FindColourScheme(value);
  if (!scheme) {
    Refuse("unknown colour scheme " + QuotedInput(value) + ": give 0 to " +
           std::to_string(kColourSchemeNames.size() - 1) + " or one of " +
           JoinedCommandNames(kColourSchemeNames));
  }
  if (reading.Overriding()) {
    reading.command.overrides.color_scheme = scheme;
  } else {
    reading.command.picture.color_scheme = *scheme;
  }
}

void ReadRow(Reading& reading, const std::string& value) {
  const std::optional<int> row = ParseDecimal<int>(value);
  if (!row || *row < 1 || *row > kRecommendedRowCount) {
    Refuse("unknown recommended set " + QuotedInput(value) + ": give 1 to " +
           std::to_string(kRecommendedRowCount));
  }
  const PictureRequest shown = RequestForRow(*row);
  if (!reading.Overriding()) {
    reading.command.picture = shown;
    return;
  }
  PictureOverrides& overrides = reading.command.overrides;
  overrides = PictureOverrides{};
  overrides.picture_type = shown.picture_type;
  overrides.color_scheme = shown.color_scheme;
  for (const BoxField& box : kBoxFields) {
    BoxText(overrides, box.field) = BoxText(shown.texts, box.field);
  }
  overrides.row = shown.row;
}

// Shared by both seeds, with what naming the one at fault. The 32-bit type sets the range, so
// 4294967295 is accepted and 4294967296 is refused.
std::uint32_t SeedOf(const std::string& value, const std::string& what) {
  const std::optional<std::uint32_t> seed = ParseDecimal<std::uint32_t>(value);
  if (!seed)
    Refuse("bad " + what + " " + QuotedInput(value) + ": give a whole number from 0 to 4294967295");
  return *seed;
}

void ReadSeed(Reading& reading, const std::string& value) {
  reading.command.seed = SeedOf(value, "seed");
}

void ReadStartSeed(Reading& reading, const std::string& value) {
  reading.command.start_seed = SeedOf(value, "start seed");
}

// Serves both -o and --gallery, which write to the same field. The later one would win, so Gallery
// refuses the pair by looking at the options given.
void ReadOutput(Reading& reading, const std::string& value) {
  reading.command.output = value;
}

void ReadFrom(Reading& reading, const std::string& value) {
  // An empty name has to be refused, since an empty from means that no source was given and the
  // options after it would go to the picture instead of the overrides.
  if (value.empty()) Refuse("--from needs a file name, or - for standard input");
  if (reading.Overriding()) Refuse("--from given twice");
  // A source replaces the picture as a whole, so "--type 3 --from a.png" would silently lose the
  // type. The message names the first such option.
  if (!reading.first_picture_option.empty()) {
    Refuse(reading.first_picture_option +
           " comes before --from, which would replace it: give it after --from to override "
           "the source");
  }
  reading.command.from = value;
}

void ReadPrintRecord(Reading& reading, const std::string&) {
  reading.command.print_record = true;
}

// Called only when the value starts with "view=", which is cut off before the four coordinates are
// split. They stay texts here; CheckViewSweep reads them once the number of frames is known.
void ReadViewSweep(Reading& reading, const std::string& value) {
  ViewTexts rectangle;
  if (!SplitRectangle(std::string_view(value).substr(kViewSweepName.size()), rectangle)) {
    Refuse("bad sweep " + QuotedInput(value) +
           ": give view=X0:Y0:X1:Y1, the rectangle of the last frame in area units");
  }
  if (reading.command.sweep.view_to) Refuse("--sweep of view given twice");
  reading.command.sweep.view_to = rectangle;
}

void ReadSweep(Reading& reading, const std::string& value) {
  // The view prefix is tested first because ParseSweep knows only the parameter boxes.
  if (value.starts_with(kViewSweepName)) return ReadViewSweep(reading, value);
  const ParsedSweep parsed = ParseSweep(value);
  if (!parsed.sweep) Refuse(parsed.error);
  std::vector<ParameterSweep>& sweeps = reading.command.sweep.sweeps;
  // Two ranges for one box would contradict each other, so a repeat is refused instead of letting
  // the later win as for most single values. Different boxes may be swept together and keep their
  // order.
  for (const ParameterSweep& earlier : sweeps) {
    if (earlier.box == parsed.sweep->box) {
      Refuse("--sweep of " + std::string(FieldOf(earlier.box).name) + " given twice");
    }
  }
  sweeps.push_back(*parsed.sweep);
}

// Zero is refused here, so a sweep that passes Modes has at least one frame.
void ReadFrames(Reading& reading, const std::string& value) {
  const std::optional<int> frames = ParseDecimal<int>(value);
  if (!frames || *frames < 1 || *frames > kMostFrames) {
    Refuse("bad frame count " + QuotedInput(value) + ": give 1 to " + std::to_string(kMostFrames));
  }
  reading.command.sweep.frames = *frames;
}

void ReadDelay(Reading& reading, const std::string& value) {
  const std::optional<int> delay = ParseDecimal<int>(value);
  // No lower check is needed: ParseDecimal accepts no sign, and 0 is a permitted delay.
  if (!delay || *delay > kLongestFrameDelayMs) {
    Refuse("bad delay " + QuotedInput(value) + ": give milliseconds from 0 to " +
           std::to_string(kLongestFrameDelayMs));
  }
  reading.command.sweep.delay_ms = *delay;
}

void ReadPile(Reading& reading, const std::string&) {
  reading.command.sweep.pile = true;
}

void ReadBatch(Reading& reading, const std::string& value) {
  reading.command.batch_file = value;
}

void ReadFormat(Reading& reading, const std::string& value) {
  const std::optional<PictureFormat> format = FormatOfName(value);
  if (!format) {
    Refuse("unknown picture format " + QuotedInput(value) + ": give " +
           FormatList(FormatListing::kNames));
  }
  reading.command.batch_format = *format;
}

// The value may come joined, as in -j4, or as the next argument. Zero is refused because workers
// == 0 in the command already stands for one per processor.
void ReadWorkers(Reading& reading, const std::string& value) {
  const std::optional<unsigned> workers = ParseDecimal<unsigned>(value);
  if (!workers || *workers < 1 || *workers > kMostWorkers) {
    Refuse("bad worker count " + QuotedInput(value) + ": give 1 to " +
           std::to_string(kMostWorkers));
  }
  reading.command.workers = *workers;
}

void ReadQuiet(Reading& reading, const std::string&) {
  reading.command.quiet = true;
}

// A whole number of pixels or times, bounded so that no product of them overflows.
int CountOf(const std::string& value, std::string_view what, int most) {
  std::string error;
  const std::optional<int> count = ReadCountOption(value, what, most, &error);
  if (!count) Refuse(error);
  return *count;
}

void ReadView(Reading& reading, const std::string& value) {
  std::string error;
  const std::optional<ViewTexts> rectangle = ReadRectangleOption(value, &error);
  if (!rectangle) Refuse(error);
  reading.command.view.rectangle = rectangle;
  reading.command.view.zoom.reset();
}

void ReadZoom(Reading& reading, const std::string& value) {
  std::string error;
  const std::optional<ZoomTexts> zoom = ReadZoomOption(value, &error);
  if (!zoom) Refuse(error);
  reading.command.view.zoom = zoom;
  reading.command.view.rectangle.reset();
}

void ReadSize(Reading& reading, const std::string& value) {
  const std::size_t cross = value.find('x');
  ViewOptions& view = reading.command.view;
  // Without an x, find gives npos and substr takes the whole text, so "800" is a width alone.
  // "800x600" gives 800 and 600, and "800x" is refused because its height is empty.
  view.width = CountOf(value.substr(0, cross), "width", kLargestViewSide);
  // Drops the height of an earlier --size, so that "--size 800x600 --size 400" does not keep 600.
  view.height.reset();
  if (cross != std::string::npos)
    view.height = CountOf(value.substr(cross + 1), "height", kLargestViewSide);
  // Size and scale both settle the number of pixels, so the later one clears the other.
  view.scale.reset();
}

void ReadScale(Reading& reading, const std::string& value) {
  ViewOptions& view = reading.command.view;
  // The bound is divided by the units of the area so that the scale times kAreaUnits stays within
  // kLargestViewSide.
  view.scale = CountOf(value, "scale", kLargestViewSide / kAreaUnits);
  view.width.reset();
  view.height.reset();
}

void ReadDpi(Reading& reading, const std::string& value) {
  reading.command.view.dpi = CountOf(value, "resolution", kMostDotsPerInch);
}

void ReadPaper(Reading& reading, const std::string& value) {
  const PaperReading paper = ReadPaperSize(value);
  if (!paper.paper) Refuse(paper.error);
  reading.command.view.paper = paper.paper;
}

void ReadMargin(Reading& reading, const std::string& value) {
  const std::optional<double> margin = ReadMarginMm(value);
  if (!margin) {
    Refuse("bad margin " + QuotedInput(value) + ": give millimetres such as 10 or 12.5");
  }
  reading.command.view.margin_mm = *margin;
}

void ReadDedupe(Reading& reading, const std::string&) {
  reading.command.dedupe = true;
}

void ReadRows(Reading& reading, const std::string& value) {
  const std::size_t colon = value.find(':');
  const std::optional<int> first =
      colon == std::string::npos ? std::nullopt : ParseDecimal<int>(value.substr(0, colon));
  const std::optional<int> end =
      colon == std::string::npos ? std::nullopt : ParseDecimal<int>(value.substr(colon + 1));
  if (!first || !end || *first >= *end || *end > kLargestViewSide) {
    Refuse("bad rows " + QuotedInput(value) +
           ": give FIRST:END, the rows FIRST up to but not including END, such as 0:4096");
  }
  reading.command.rows = FileOptions::RowSpan{*first, *end};
}

void ReadJoin(Reading& reading, const std::string& value) {
  reading.command.join.push_back(value);
}

// The options in the order the usage lists them. An option the usage shows in several forms
// (-o FILE, -o ANIMATION.gif, -o PATTERN) has a row for each; the parser reads the first.
constexpr Option kOptions[] = {
    {"--type", Takes::kValue, Group::kPicture, ReadType, UsageSection::kPicture, "T",
     "picture type: 0 to {last picture type} or {picture types}"},
    {"--scheme", Takes::kValue, Group::kPicture, ReadScheme, UsageSection::kPicture, "S",
     "colour scheme: 0 to {last colour scheme} or {colour schemes} (default groups)"},
    {"-a", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kA>, UsageSection::kPicture,
     "TEXT",
     "the texts of the parameter boxes, taken exactly as typed, blanks\n"
     "included (default \"1.0\", and \"2000\" for N)"},
    {"-b", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kB>, UsageSection::kPicture,
     "TEXT", ""},
    {"-c", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kC>, UsageSection::kPicture,
     "TEXT", ""},
    {"-d", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kD>, UsageSection::kPicture,
     "TEXT", ""},
    {"-M", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kM>, UsageSection::kPicture,
     "TEXT", ""},
    {"-N", Takes::kValue, Group::kPicture, ReadBox<ParameterField::kN>, UsageSection::kPicture,
     "TEXT", ""},
    {"--row", Takes::kValue, Group::kPicture, ReadRow, UsageSection::kPicture, "R",
     "recommended set R (1 to {recommended sets}): its type, its scheme and the texts that\n"
     "\"Get Random Recommended Parameters\" shows for it; options after it\n"
     "override them"},
    {"--seed", Takes::kValue, Group::kCommand, ReadSeed, UsageSection::kPicture, "S",
     "every reseed from the clock ({reseeding types}) yields S, so\n"
     "random pictures repeat; without it the time of day is used"},
    {"--start-seed", Takes::kValue, Group::kPicture, ReadStartSeed, UsageSection::kPicture, "S",
     "the random seed when the generation starts (default 0, as after\n"
     "start-up); the \"Random\" colour scheme draws from it"},
    {"-o", Takes::kValue, Group::kCommand, ReadOutput, UsageSection::kPicture, "FILE",
     "FILE.bmp (24-bit), FILE.png, FILE.gif, FILE.svg (the drawing as\n"
     "vectors) or FILE.plot.svg (for a pen plotter: a layer per colour,\n"
     "joined pen moves, a size in millimetres); PNG, GIF and SVG carry the\n"
     "line that \"Save\" appends to examples.txt, and PNG and SVG the exact\n"
     "record of the picture"},
    {"--gallery", Takes::kValue, Group::kCommand, ReadOutput, UsageSection::kPicture, "FILE.png",
     "every recommended set on one captioned contact sheet (seed 1 unless\n"
     "--seed is given)"},
    {"--from", Takes::kValue, Group::kCommand, ReadFrom, UsageSection::kPicture, "SOURCE",
     "draw again what SOURCE records: a PNG or SVG written by Curvarium, a\n"
     "file holding a record, - for standard input, or FILE:K for line K\n"
     "of an examples log (six decimals and no seed); options after it\n"
     "override the source (in a pile, its last generation), and --seed\n"
     "replaces its recorded reseeds"},
    {"--print-record", Takes::kNothing, Group::kCommand, ReadPrintRecord, UsageSection::kPicture,
     "", "print the record of the picture drawn, one line that --from reads"},
    {"--help", Takes::kNothingAndStops, Group::kCommand, ReadHelp, UsageSection::kPicture, "",
     "this text"},
    {"-h", Takes::kNothingAndStops, Group::kCommand, ReadHelp, UsageSection::kPicture, "", ""},
    {"--version", Takes::kNothingAndStops, Group::kCommand, ReadVersion, UsageSection::kPicture, "",
     "the version"},
    {"--sweep", Takes::kValue, Group::kCommand, ReadSweep, UsageSection::kFamilies, "NAME=FROM:TO",
     "box NAME (a, b, c, d, M or N) runs linearly from FROM to TO over the\n"
     "frames, both ends included; each frame's box holds the shortest text\n"
     "that reads back to its value (whole numbers for N); repeat for several\n"
     "boxes at once"},
    {"--sweep", Takes::kValue, Group::kCommand, ReadSweep, UsageSection::kFamilies,
     "view=X0:Y0:X1:Y1",
     "a zoom: the view runs from the one --view or --zoom gives (the whole\n"
     "area without them) to this rectangle as one steady zoom, the same\n"
     "magnification from each frame to the next, at the first view's size"},
    {"--frames", Takes::kValue, Group::kCommand, ReadFrames, UsageSection::kFamilies, "K",
     "the number of frames, 1 to {most frames}"},
    {"-o", Takes::kValue, Group::kCommand, ReadOutput, UsageSection::kFamilies, "ANIMATION.gif",
     "one looping animated GIF; ANIMATION.webp a lossless animated WebP,\n"
     "ANIMATION.webm a VP9 video, ANIMATION.mp4 an H.264 video (lossy)"},
    {"-o", Takes::kValue, Group::kCommand, ReadOutput, UsageSection::kFamilies, "PATTERN",
     "one file per frame, named by a printf-style %d pattern counting from 1,\n"
     "such as frames/f%04d.png (also .bmp, .gif, .svg and .plot.svg; %% for a\n"
     "percent sign)"},
    {"--delay", Takes::kValue, Group::kCommand, ReadDelay, UsageSection::kFamilies, "MS",
     "milliseconds per frame of an animation, in steps of 10 for a GIF\n"
     "(default {frame delay})"},
    {"--pile", Takes::kNothing, Group::kCommand, ReadPile, UsageSection::kFamilies, "",
     "each frame drawn over the ones before it, as \"Generate!\" pressed\n"
     "again without \"Clear\"; with -o FILE (no %d) only the final pile is\n"
     "written"},
    {"--batch", Takes::kValue, Group::kCommand, ReadBatch, UsageSection::kFamilies, "FILE",
     "draws every line of FILE (- for standard input), a record or an\n"
     "examples.txt line, to DIR/NNNN.png, NNNN its line number; blank lines\n"
     "and lines starting with # are skipped"},
    {"--format", Takes::kValue, Group::kCommand, ReadFormat, UsageSection::kFamilies, "EXT",
     "the pictures of a batch: png (default), bmp, gif, svg or plot.svg"},
    {"-j", Takes::kJoinedValue, Group::kCommand, ReadWorkers, UsageSection::kFamilies, "N",
     "pictures drawn at once (default: one per processor); the files are the\n"
     "same for every N"},
    {"--quiet", Takes::kNothing, Group::kCommand, ReadQuiet, UsageSection::kFamilies, "",
     "no progress line (shown only when standard error is a terminal)"},
    {"--view", Takes::kValue, Group::kCommand, ReadView, UsageSection::kFamilies, "X0:Y0:X1:Y1",
     "draw the rectangle X0..X1 across and Y0..Y1 down of the area's own\n"
     "units (0:0:401:401 is the whole area), texts read exactly; after\n"
     "--from it replaces the source's view"},
    {"--zoom", Takes::kValue, Group::kCommand, ReadZoom, UsageSection::kFamilies, "CX:CY:F",
     "the area magnified F times about the point (CX, CY)"},
    {"--size", Takes::kValue, Group::kCommand, ReadSize, UsageSection::kFamilies, "W[xH]",
     "the picture's size in pixels, up to {largest side} each way (H keeps the\n"
     "view's shape when not given)"},
    {"--scale", Takes::kValue, Group::kCommand, ReadScale, UsageSection::kFamilies, "K",
     "K times 401 pixels wide (1 to {largest scale}): the same rectangle, finer"},
    {"--dpi", Takes::kValue, Group::kCommand, ReadDpi, UsageSection::kFamilies, "N",
     "the print resolution a PNG or BMP records; a plotter SVG without\n"
     "--paper is the area at N per inch (96 unless given)"},
    {"--paper", Takes::kValue, Group::kCommand, ReadPaper, UsageSection::kFamilies, "P",
     "A0 to A5, letter, legal or WxHmm: a plotter SVG is laid out on the\n"
     "paper, the picture centred; a PNG or BMP gets the size in pixels\n"
     "that fills the paper at --dpi (300 unless given)"},
    {"--margin", Takes::kValue, Group::kCommand, ReadMargin, UsageSection::kFamilies, "MM",
     "the margin on every side of the paper (default 10)"},
    {"--dedupe", Takes::kNothing, Group::kCommand, ReadDedupe, UsageSection::kFamilies, "",
     "a plotter SVG leaves out pen moves and points it already holds"},
    {"--rows", Takes::kValue, Group::kCommand, ReadRows, UsageSection::kPosters, "FIRST:END",
     "only rows FIRST up to END (not included) of the picture, the same\n"
     "pixels as those rows of the whole, as a PNG or BMP band"},
    {"--join", Takes::kValue, Group::kCommand, ReadJoin, UsageSection::kPosters, "BAND",
     "once for each PNG band of one picture (in any order): the bands\n"
     "joined into -o FILE.png, the same bytes as the whole picture's PNG"},
};

// The rows of one option read it alike, and only a switch has no value in the usage.
constexpr bool OptionRowsAgree() {
  for (const Option& row : kOptions) {
    const bool switch_row = row.takes == Takes::kNothing || row.takes == Takes::kNothingAndStops;
    if (row.argument.empty() != switch_row) return false;
    for (const Option& other : kOptions) {
      if (other.name == row.name &&
          (other.takes != row.takes || other.group != row.group || other.read != row.read)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(OptionRowsAgree(), "an option's rows disagree on how it is read");

// Every brace in a help line opens a key of kUsageValues.
constexpr bool HelpKeysKnown() {
  for (const Option& row : kOptions) {
    for (std::size_t brace = row.help.find('{'); brace != std::string_view::npos;
         brace = row.help.find('{', brace + 1)) {
      if (std::none_of(std::begin(kUsageValues), std::end(kUsageValues),
                       [&](const UsageValue& value) {
                         return row.help.substr(brace).starts_with(value.key);
                       })) {
        return false;
      }
    }
  }
  return true;
}
static_assert(HelpKeysKnown(), "a help line names a value that kUsageValues lacks");

// Matches the full name only, with no abbreviations. The pointer leads into the static table and
// may be kept, as Reading::given does.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// An argument as an option's name and the value written into it: "--name=value", "-j4".
struct Written {
  std::string name;
  std::optional<std::string> value;
};

// Cuts at the first equals sign only, so "--sweep=a=1:2" gives the name "--sweep" and the value
// "a=1:2". A short option is cut only if the table says it takes a joined value: "-j4" becomes
// "-j" and "4", but "-a5" stays whole and is then unknown. An empty value, as in "-o=" written
// long, "--view=", still counts as written.
Written Split(const std::string& arg) {
  if (arg.starts_with("--")) {
    const std::size_t equals = arg.find('=');
    if (equals != std::string::npos) return {arg.substr(0, equals), arg.substr(equals + 1)};
  } else if (arg.size() > 2) {
    const Option* option = FindOption(std::string_view(arg).substr(0, 2));
    if (option != nullptr && option->takes == Takes::kJoinedValue) {
      return {arg.substr(0, 2), arg.substr(2)};
    }
  }
  return {arg, std::nullopt};
}

// The modes: one check of the options read, and the command it yields.
class Modes {
 public:
  explicit Modes(Reading reading) : reading_(std::move(reading)) {}

  CommandLine Command() {
    CommandLine& command = reading_.command;
    const bool sweep = command.sweep.Given();
    // Every frame of a sweep starts from the same seed, so --start-seed goes with it.
    if ((!command.from.empty() || command.print_record || (command.start_seed && !sweep)) &&
        (Given("--gallery") || sweep || Given("--batch"))) {
      const char* option = !command.from.empty()  ? "--from"
                           : command.print_record ? "--print-record"
                                                  : "--start-seed";
      Refuse(std::string(option) + " is for one picture, not with " +
             (Given("--gallery") ? "--gallery"
              : Given("--batch") ? "--batch"
                                 : "--sweep"));
    }
    if (Given("--format") && !Given("--batch")) Refuse("--format is for --batch");
    if (Given("--join")) return Join();
    if (Given("--rows") && (sweep || Given("--batch") || Given("--gallery"))) {
      Refuse("--rows is for one picture, not with " + std::string(Given("--gallery") ? "--gallery"
                                                                  : Given("--batch") ? "--batch"
                                                                                     : "--sweep"));
    }
    CheckView();
    if (Given("--batch")) return Batch();
    if (sweep != Given("--frames")) {
      Refuse(sweep ? "give --frames K with --sweep" : "--frames needs --sweep");
    }
    if (!sweep && (Given("--delay") || command.sweep.pile)) {
      Refuse(std::string(Given("--delay") ? "--delay" : "--pile") + " needs --sweep");
    }
    if (Given("--gallery")) return Gallery();
    return sweep ? Sweep() : Render();
  }

 private:
  bool Given(std::string_view name) const {
    return std::any_of(reading_.given.begin(), reading_.given.end(),
                       [name](const Option* option) { return option->name == name; });
  }

  // Goes by the options written and not by their values, so "-a 1.0" counts even though it is the
  // default. --start-seed belongs to the group as well.
  bool GivenPictureOption() const {
    return std::any_of(reading_.given.begin(), reading_.given.end(),
                       [](const Option* option) { return option->group == Group::kPicture; });
  }

  CommandLine Batch() {
    CommandLine& command = reading_.command;
    if (Given("--gallery") || GivenPictureOption() || command.sweep.Given() || Given("--frames") ||
        Given("--delay") || command.sweep.pile) {
      Refuse("--batch takes no picture options: only -o, --format, --seed, -j and --quiet");
    }
    if (!Given("-o") || command.output.empty()) {
      Refuse("no output folder: give -o DIR with --batch");
    }
    CheckPrint(command.batch_format);
    command.action = CommandLine::Action::kBatch;
    return command;
  }

  // Band files into one PNG: nothing else is drawn or read.
  CommandLine Join() {
    CommandLine& command = reading_.command;
    const bool other =
        std::any_of(reading_.given.begin(), reading_.given.end(), [](const Option* option) {
          return option->name != "--join" && option->name != "-o" && option->name != "--quiet";
        });
    if (other) Refuse("--join takes no other option than -o");
    if (!Given("-o") || command.output.empty()) Refuse("no output file: give -o FILE.png");
    if (FormatOfFileName(command.output) != PictureFormat::kPng) {
      Refuse("--join: the bands are joined into a PNG: give a file name ending in .png");
    }
    command.action = CommandLine::Action::kJoin;
    return command;
  }

  CommandLine Gallery() {
    CommandLine& command = reading_.command;
    if (Given("-o") || GivenPictureOption() || Given("--dedupe")) {
      Refuse("--gallery takes no other option than --seed");
    }
    if (FormatOfFileName(command.output) != PictureFormat::kPng) {
      Refuse("the gallery is written as PNG: give a file name ending in .png");
    }
    command.action = CommandLine::Action::kGallery;
    if (!command.seed) command.seed = 1;
    return command;
  }

  CommandLine Render() {
    CommandLine& command = reading_.command;
    RequirePicture();
    if (command.print_record && !Given("-o")) return command;
    RequireOutput();
    const std::optional<PictureFormat> format = FormatOfFileName(command.output);
    if (!format && AnimationFormatOfFileName(command.output)) {
      Refuse(QuotedInput(command.output) +
             " is an animation of frames: give --sweep NAME=FROM:TO and --frames K");
    }
    if (!format) {
      Refuse("unknown picture format of " + QuotedInput(command.output) +
             ": give a file name ending in " + FormatList(FormatListing::kExtensions));
    }
    CheckPrint(*format);
    if (Given("--rows") && *format != PictureFormat::kPng && *format != PictureFormat::kBmp) {
      Refuse("--rows: a band is written as PNG or BMP");
    }
    command.action = CommandLine::Action::kRender;
    return command;
  }

  // The frames of a sweep go into one animated GIF (a .gif without %d), one file each (a %d
  // pattern), or one file holding the final pile or the only frame.
  CommandLine Sweep() {
    CommandLine& command = reading_.command;
    RequirePicture();
    RequireOutput();
    const FrameNamePattern::Parsed parsed = FrameNamePattern::Parse(command.output);
    if (!parsed.pattern) Refuse(parsed.error);
    const FrameNamePattern& pattern = *parsed.pattern;
    const std::string first = pattern.Name(1);
    command.action = CommandLine::Action::kSweep;
    if (command.sweep.view_to) CheckViewSweep(first);
    if (!pattern.numbered() && IsAnimationName(first)) {
      CheckPrint(PictureFormat::kGif);
      return command;
    }
    if (const std::optional<AnimationFormat> animation = AnimationFormatOfFileName(first);
        animation && !pattern.numbered()) {
      CheckAnimation(*animation, first);
      return command;
    }
    if (Given("--delay")) Refuse("--delay is for an animation: .gif, .webp, .webm or .mp4");
    const std::optional<PictureFormat> format = FormatOfFileName(first);
    if (!format) {
      Refuse("unknown picture format of " + QuotedInput(command.output) +
             ": give a name ending in " + FormatList(FormatListing::kExtensions));
    }
    CheckPrint(*format);
    if (!pattern.numbered() && !command.sweep.pile && command.sweep.frames > 1) {
      Refuse("all " + std::to_string(command.sweep.frames) + " frames would go to " +
             QuotedInput(first) + ": give a %d pattern such as f%04d.png, a .gif or --pile");
    }
    return command;
  }

  bool GivenView() const {
    return Given("--view") || Given("--zoom") || Given("--size") || Given("--scale") ||
           Given("--dpi") || Given("--paper") || Given("--margin");
  }

  // An animation through a library: one this build writes, at a frame rate, without print
  // options.
  void CheckAnimation(AnimationFormat format, const std::string& name) const {
    for (const char* option : {"--dpi", "--paper", "--margin", "--dedupe"}) {
      if (Given(option)) {
        Refuse(std::string(option) + " is for pictures, not for the animation " +
               QuotedInput(name));
      }
    }
    if (reading_.command.sweep.delay_ms == 0) {
      Refuse("--delay 0 gives " + QuotedInput(name) +
             " no frame rate: give at least 1 millisecond a frame");
    }
    if (const std::string missing = AnimationFormatMissing(format); !missing.empty()) {
      Refuse("-o " + QuotedInput(name) + ": " + missing);
    }
  }

  // What the print options say for files of `format`: a resolution where the format keeps one,
  // a paper that sets a raster's size or a plotter SVG's sheet, a margin that leaves room.
  void CheckPrint(PictureFormat format) {
    ViewOptions& view = reading_.command.view;
    const bool raster_with_resolution =
        format == PictureFormat::kPng || format == PictureFormat::kBmp;
    const bool plotter = format == PictureFormat::kPlotterSvg;
    if (Given("--dpi") && format == PictureFormat::kGif) {
      Refuse("--dpi: a GIF has no print resolution: give a .png, .bmp or .plot.svg file");
    }
    if (Given("--dpi") && format == PictureFormat::kSvg) {
      Refuse(
          "--dpi: an SVG has no print resolution: give a .plot.svg file for a size in "
          "millimetres");
    }
    if (Given("--dedupe") && !plotter) Refuse("--dedupe is for a plotter SVG (.plot.svg)");
    if (Given("--margin") && !Given("--paper")) Refuse("--margin needs --paper");
    if (!Given("--paper")) return;
    if (!raster_with_resolution && !plotter) {
      Refuse("--paper is for PNG, BMP and plotter SVG (.plot.svg) files");
    }
    if (const std::string error = MarginError(*view.paper, view.margin_mm); !error.empty()) {
      Refuse("--margin: " + error);
    }
    if (plotter) return;
    if (Given("--size") || Given("--scale")) {
      Refuse("--paper sets the size: give it without --size or --scale");
    }
    view.paper_gives_size = true;
    if (!view.dpi) view.dpi = kPaperDotsPerInch;
  }

  // What the options say of the view, as far as they say it without a --from source.
  void CheckView() const {
    const CommandLine& command = reading_.command;
    if (!GivenView()) return;
    if (Given("--gallery")) Refuse("--gallery takes no view options");
    if (command.from.empty() || command.view.rectangle || command.view.zoom) {
      const ResolvedView resolved = ResolveView(command.view, std::nullopt);
      if (!resolved.view && !resolved.error.empty()) Refuse(resolved.error);
    }
    const std::string& output = command.output;
    if (!command.view.Given()) return;
    const std::optional<PictureFormat> format =
        Given("--batch") ? command.batch_format : FormatOfFileName(output);
    if (format && IsVectorFormat(*format)) Refuse(NoViewInFormatText(*format));
  }

  // Every frame of a zoom is a view ReadView accepts, drawn as a raster.
  void CheckViewSweep(const std::string& first_name) const {
    const CommandLine& command = reading_.command;
    const ViewTexts from = ResolveView(command.view, std::nullopt).view.value_or(ViewTexts{});
    ViewTexts to = *command.sweep.view_to;
    to.width = from.width;
    to.height = from.height;
    if (const ViewReading last = ReadView(to); !last.view) Refuse(last.error);
    const ViewSweep sweep(from, to, command.sweep.frames);
    for (int frame = 1; frame + 1 < command.sweep.frames; ++frame) {
      const ViewReading reading = ReadView(sweep.Frame(frame));
      if (!reading.view) {
        Refuse("frame " + std::to_string(frame + 1) + " of the zoom: " + reading.error);
      }
    }
    if (const std::optional<PictureFormat> format = FormatOfFileName(first_name);
        format && IsVectorFormat(*format)) {
      Refuse(NoViewInFormatText(*format));
    }
  }

  // A source brings its own type, so only a command without --from must name one. --row also
  // satisfies this, as it fills in the type.
  void RequirePicture() const {
    if (!reading_.command.picture.picture_type && reading_.command.from.empty()) {
      Refuse("no picture type: give --type, --row or --from");
    }
  }

  void RequireOutput() const {
    if (!Given("-o") || reading_.command.output.empty()) {
      std::string files;
      for (const PictureFormatInfo& info : kPictureFormats) {
        if (!files.empty()) files += &info == &kPictureFormats.back() ? " or " : ", ";
        files += "FILE" + std::string(info.extension);
      }
      Refuse("no output file: give -o " + files);
    }
  }

  // Owned here, so the mode methods can complete the command in place and then return a copy of
  // it.
  Reading reading_;
};

}  // namespace

FileOptions FileOptionsOf(const CommandLine& command) {
  FileOptions options;
  options.dots_per_inch = command.view.dpi;
  options.paper = command.view.paper;
  options.margin_mm = command.view.margin_mm;
  options.dedupe = command.dedupe;
  options.rows = command.rows;
  return options;
}

// Works in two stages: each argument is read in order into a Reading, then Modes checks the
// options against each other. The second stage runs only if the first met no error. Usage errors
// are returned in the result and not thrown.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
  Reading reading;
  std::optional<std::string> error;
  std::size_t next = 0;
  while (next < args.size()) {
    const std::string& arg = args[next++];
    // After an error the rest is still read, for a --help further on.
    try {
      const Written written = Split(arg);
      const Option* option = FindOption(written.name);
      // An unknown name and a switch with a value, such as "--pile=x", get the same refusal. An
      // argument without a leading dash is reported as unexpected, since there are no positional
      // arguments.
      if (option == nullptr || (option->takes == Takes::kNothing && written.value)) {
        Refuse(arg.starts_with("-") ? "unknown option " + QuotedInput(arg)
                                    : "unexpected argument " + QuotedInput(arg));
      }
      if (option->takes == Takes::kNothingAndStops) {
        option->read(reading, "");
        // Returns at once, dropping any error kept from earlier arguments, so "--bogus --help"
        // still shows the help.
        return {reading.command, ""};
      }
      // Noted before the reader runs, and only until a source is set, so that ReadFrom can tell
      // which picture options came too early.
      if (option->group == Group::kPicture && !reading.Overriding() &&
          reading.first_picture_option.empty()) {
        reading.first_picture_option = option->name;
      }
      reading.given.insert(option);
      std::string value;
      if (written.value) {
        value = *written.value;
      } else if (option->takes != Takes::kNothing) {
        if (next == args.size()) Refuse("option " + written.name + " needs a value");
        // The next argument is taken even if it starts with a dash, which lets "-a -1" pass a
        // negative number. Consuming it before the reader runs also keeps a refused value from
        // being read as an option of its own.
        value = args[next++];
      }
      option->read(reading, value);
    } catch (const UsageError& refused) {
      // Later errors are dropped, since they may only follow from the first.
      if (!error) error = refused.what();
    }
  }
  if (error) return {std::nullopt, *error};
  try {
    return {Modes(std::move(reading)).Command(), ""};
  } catch (const UsageError& refused) {
    return {std::nullopt, refused.what()};
  }
}

std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  for (const Option& option : kOptions) {
    if (std::find(names.begin(), names.end(), option.name) == names.end()) {
      names.push_back(option.name);
    }
  }
  return names;
}

std::vector<OptionForm> OptionForms() {
  std::vector<OptionForm> forms;
  for (const Option& option : kOptions) forms.push_back({option.name, option.argument});
  return forms;
}

namespace {

// A help line with the values its keys name.
std::string FilledIn(std::string_view help) {
  std::string text(help);
  for (const UsageValue& value : kUsageValues) {
    for (std::size_t at = text.find(value.key); at != std::string::npos;
         at = text.find(value.key, at)) {
      text.replace(at, value.key.size(), value.text());
    }
  }
  return text;
}

// One entry of the option list: its forms, then its help from column 16, on a line of its own
// when the forms leave no room.
std::string UsageEntry(const std::string& forms, std::string_view help) {
  constexpr std::size_t kHelpColumn = 16;
  std::string entry = "  " + forms;
  entry += entry.size() < kHelpColumn ? std::string(kHelpColumn - entry.size(), ' ')
                                      : "\n" + std::string(kHelpColumn, ' ');
  const std::string filled = FilledIn(help);
  for (const char c : filled) {
    entry += c;
    if (c == '\n') entry += std::string(kHelpColumn, ' ');
  }
  return entry + "\n";
}

std::string OptionList() {
  std::string list;
  for (const UsageHeading& heading : kUsageHeadings) {
    if (!heading.heading.empty()) list += "\n" + std::string(heading.heading) + "\n";
    std::string forms;
    std::string_view help;
    for (const Option& option : kOptions) {
      if (option.section != heading.section) continue;
      std::string form(option.name);
      if (!option.argument.empty()) form += " " + std::string(option.argument);
      if (option.help.empty()) {
        forms += ", " + form;
        continue;
      }
      if (!forms.empty()) list += UsageEntry(forms, help);
      forms = form;
      help = option.help;
    }
    if (!forms.empty()) list += UsageEntry(forms, help);
  }
  return list;
}

}  // namespace

std::string UsageText() {
  return "Usage: curvarium-render (--type T | --row R) [options] (-o FILE | --print-record)\n"
         "       curvarium-render --from SOURCE [options] (-o FILE | --print-record)\n"
         "       curvarium-render (--type T | --row R) [options] --sweep NAME=FROM:TO... \\\n"
         "                        --frames K -o (ANIMATION | PATTERN | FILE)\n"
         "       curvarium-render --batch FILE -o DIR [--format EXT] [--seed S] [-j N]\n"
         "       curvarium-render --gallery FILE.png [--seed S]\n"
         "       curvarium-render --join BAND.png [--join BAND.png]... -o FILE.png\n"
         "\n"
         "Draws one Curvarium picture without a window, pixel for pixel as the window draws it\n"
         "from a fresh start, and writes the 401 x 401 drawing area to FILE.\n"
         "\n" +
         OptionList() +
         "\n"
         "Exit status: 0 drawn and written; 1 bad usage, a file error or a --from source that\n"
         "cannot be read (nothing written); 2 parameters rejected (the warning on standard\n"
         "error, nothing written; in a sweep, for any frame; in a batch, for some lines, or\n"
         "lines that are no picture); 3 an arithmetic error (its text on standard error; the\n"
         "picture drawn until then is still written, but nothing when the error came while\n"
         "reading the parameters; in a sweep the frames before it are written; a batch draws\n"
         "its other lines and lists the failures in line order).\n";
}

}  // namespace curvarium
