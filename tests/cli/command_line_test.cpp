// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "params/picture_names.h"

namespace curvarium {
namespace {

// Feeds argument lists to the command line parser and checks either the command it builds or the
// message it gives. The parsed result holds an optional command and an error text: tests of valid
// input assert the command before they dereference it and print the error if it is missing, while
// the test of usage errors wants no command and looks for a fragment of the message. Box texts are
// compared character for character, so padding blanks count.
ParsedCommandLine Parse(const std::vector<std::string>& args) {
  return ParseCommandLine(args);
}

// Texts in the order a, b, c, d, M, N.
std::vector<std::string> TextsOf(const EditTexts& texts) {
  return {texts.a, texts.b, texts.c, texts.d, texts.m, texts.n};
}

// Options act from left to right. With -b 0.001 after --row 5, b keeps the typed text without
// padding; with -b 7 before it, the row puts its own 0.00 back.
TEST(CommandLineTest, RowFillsTypeSchemeAndBoxesAsDisplayedAndLaterOptionsOverride) {
  // The row field is the number the request remembers, 0 if no row was given. A later option
  // changes its own box or scheme but not this number: row 5 followed by -b 0.001 is still row 5.
  struct Case {
    std::vector<std::string> args;
    std::int32_t type;
    std::int32_t scheme;
    std::vector<std::string> texts;
    int row;
  };
  // The texts of a to d from a row are right-aligned in six characters with two decimals, so 6 has
  // two blanks before it and 145 has none. N is not padded. The case with rows 14 and 12 shows
  // that the last row wins and also replaces the type given between them.
  const Case cases[] = {
      // b = 0.001 shows as 0.00; M takes 6 decimals in 10 characters.
      {{"--row", "5"}, 0, 0, {"  6.00", "  0.00", "  5.00", "  1.00", "  0.850000", "20000"}, 5},
      {{"--row", "24"}, 5, 1, {"145.00", " 61.00", "  1.00", "  7.00", "  0.000001", "145"}, 24},
      {{"--row", "38"}, 8, 6, {"  3.00", "  1.00", "  0.50", "  1.00", "  1.000000", "200000"}, 38},
      {{"--row", "8"}, 1, 5, {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000100", "2000"}, 8},
      {{"--row", "5", "-b", "0.001", "--scheme", "red"},
       0,
       4,
       {"  6.00", "0.001", "  5.00", "  1.00", "  0.850000", "20000"},
       5},
      // Options before the row are overwritten by it, as the button overwrites the boxes.
      {{"-b", "7", "--scheme", "blue", "--type", "1", "--row", "5"},
       0,
       0,
       {"  6.00", "  0.00", "  5.00", "  1.00", "  0.850000", "20000"},
       5},
      {{"--row", "14", "--type", "mandelbrot", "--row=12"},
       2,
       0,
       {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000001", "100"},
       12},
      // The window's initial texts when nothing is typed.
      {{"--type", "corners"}, 6, 0, {"1.0", "1.0", "1.0", "1.0", "1.0", "2000"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // A picture without an output file is refused, so each case gets one. It goes at the end,
    // where it cannot disturb the order of the options under test.
    args.insert(args.end(), {"-o", "x.png"});
    const ParsedCommandLine parsed = Parse(args);
    // This has to be an assertion that leaves the test, because the next line dereferences the
    // optional.
    ASSERT_TRUE(parsed.command) << parsed.error;
    const PictureRequest& picture = parsed.command->picture;
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(picture.picture_type, c.type);
    EXPECT_EQ(picture.color_scheme, c.scheme);
    EXPECT_EQ(TextsOf(picture.texts), c.texts);
    EXPECT_EQ(picture.row, c.row);
  }
}

// Each text goes to both lookups because types and schemes are numbered separately: 8 is a type
// but no scheme, 6 is both and 9 is neither. Names match in either case, as KochSnowflake shows,
// but an added blank or a shortened name such as dragon is refused.
TEST(CommandLineTest, TypesAndSchemesByIndexOrName) {
  struct Case {
    const char* text;
    // An empty optional means the text must be refused. Zero could not say that, as it is a valid
    // index for both.
    std::optional<std::int32_t> type;
    std::optional<std::int32_t> scheme;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"6", 6, 6},
      {"8", 8, std::nullopt},
      {"9", std::nullopt, std::nullopt},
      {"10", std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"hopalong", 0, std::nullopt},
      {"circlesquare", 1, std::nullopt},
      {"kochsnowflake", 7, std::nullopt},
      {"KochSnowflake", 7, std::nullopt},
      {"koch snowflake", std::nullopt, std::nullopt},
      {"dragoncurve", 8, std::nullopt},
      {"dragon", std::nullopt, std::nullopt},
      {"inorder", std::nullopt, 1},
      {"In order", std::nullopt, std::nullopt},
      {"random", std::nullopt, 2},
      {"blue", std::nullopt, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPictureType(c.text), c.type) << c.text;
    EXPECT_EQ(FindColourScheme(c.text), c.scheme) << c.text;
  }
}

// An option that needs a value takes the next word whatever it looks like. Here -M takes --row as
// its text, so no row is set and row stays 0. The blank before 2, the empty c and the comma in 1,5
// must also come through unchanged.
TEST(CommandLineTest, TextsAreTakenExactlyAsTyped) {
  const ParsedCommandLine parsed =
      Parse({"--type=3", "-a", "-1.5", "-b", " 2", "-c", "", "-d", "1,5", "-M", "--row", "-N",
             "$3E8", "--seed=4294967295", "-o", "out.SVG"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  const CommandLine& command = *parsed.command;
  EXPECT_EQ(command.picture.picture_type, 3);
  EXPECT_EQ(TextsOf(command.picture.texts),
            (std::vector<std::string>{"-1.5", " 2", "", "1,5", "--row", "$3E8"}));
  EXPECT_EQ(command.picture.row, 0);
  // This is the largest seed accepted, 2 to the power 32 less 1. The usage errors below include
  // the next number, 4294967296.
  EXPECT_EQ(command.seed, 4294967295u);
  // The ending is recognised in capitals, yet the name itself keeps its case.
  EXPECT_EQ(command.output, "out.SVG");
  EXPECT_EQ(command.action, CommandLine::Action::kRender);
}

TEST(CommandLineTest, GalleryDrawsWithSeedOneUnlessToldOtherwise) {
  ParsedCommandLine parsed = Parse({"--gallery", "docs/gallery.png"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  EXPECT_EQ(parsed.command->action, CommandLine::Action::kGallery);
  EXPECT_EQ(parsed.command->output, "docs/gallery.png");
  EXPECT_EQ(parsed.command->seed, 1u);
  // A seed of 0 must not be taken for a missing one, and --gallery coming after it must not put
  // the default of 1 back.
  parsed = Parse({"--seed", "0", "--gallery", "g.png"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  EXPECT_EQ(parsed.command->seed, 0u);
}

// Values come here in three spellings: as a separate word, after an equals sign and, for -j2,
// joined to the letter.
TEST(CommandLineTest, SweepsBatchesAndWorkers) {
  ParsedCommandLine parsed =
      Parse({"--row", "19", "--sweep", "c=1:9", "--sweep=N=10:$14", "--frames=60", "--delay", "40",
             "--pile", "-j2", "--quiet", "--start-seed", "5", "-o", "anim.GIF"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  const CommandLine& sweep = *parsed.command;
  EXPECT_EQ(sweep.action, CommandLine::Action::kSweep);
  // The size is asserted first because the checks below index both elements.
  ASSERT_EQ(sweep.sweep.sweeps.size(), 2u);
  EXPECT_EQ(sweep.sweep.sweeps[0].box, ParameterField::kC);
  EXPECT_EQ(sweep.sweep.sweeps[1].box, ParameterField::kN);
  // Only the first equals sign of --sweep=N=10:$14 separates option and value, leaving N=10:$14.
  // The dollar sign marks hexadecimal, so the upper end is 16 + 4 = 20.
  EXPECT_EQ(sweep.sweep.sweeps[1].to, 20.0_x);
  EXPECT_EQ(sweep.sweep.frames, 60);
  EXPECT_EQ(sweep.sweep.delay_ms, 40);
  EXPECT_TRUE(sweep.sweep.pile);
  EXPECT_EQ(sweep.workers, 2u);
  EXPECT_TRUE(sweep.quiet);
  EXPECT_EQ(sweep.picture.row, 19);
  EXPECT_EQ(sweep.start_seed, 5u);

  // One file for all frames is right for a pile, and for a single frame.
  for (const std::vector<std::string>& args : {
           // The third list needs neither exception: %04d gives each of its five frames a file of
           // its own. Without any of the three, the parser refuses, as the usage errors show for
           // three frames sent to a.png.
           std::vector<std::string>{"--type", "4", "--sweep", "c=1:9", "--frames", "5", "--pile",
                                    "-o", "pile.png"},
           std::vector<std::string>{"--type", "4", "--sweep", "c=1:9", "--frames", "1", "-o",
                                    "one.svg"},
           std::vector<std::string>{"--type", "4", "--sweep", "c=1:9", "--frames", "5", "-o",
                                    "frames/f%04d.bmp"},
       }) {
    parsed = Parse(args);
    ASSERT_TRUE(parsed.command) << parsed.error;
    EXPECT_EQ(parsed.command->action, CommandLine::Action::kSweep);
    EXPECT_EQ(parsed.command->workers, 0u);  // one per processor
  }

  // For a batch, -o names a folder, so out needs no ending and the format comes from --format
  // instead, here too in capitals.
  parsed =
      Parse({"--batch", "examples.txt", "--format", "SVG", "--seed", "3", "-j", "4", "-o", "out"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  EXPECT_EQ(parsed.command->action, CommandLine::Action::kBatch);
  EXPECT_EQ(parsed.command->batch_file, "examples.txt");
  EXPECT_EQ(parsed.command->batch_format, PictureFormat::kSvg);
  EXPECT_EQ(parsed.command->output, "out");
  EXPECT_EQ(parsed.command->workers, 4u);
}

// After --from, picture options go to the overrides instead of the picture, so that what was typed
// stays apart from what the source holds. The seed and the output may stand before --from, whereas
// -a or --start-seed there is a usage error.
TEST(CommandLineTest, OptionsAfterFromBecomeOverridesOfTheSource) {
  ParsedCommandLine parsed =
      Parse({"--seed", "3", "-o", "x.svg", "--from", "examples.txt:2", "-b", " 2", "--scheme",
             "random", "--start-seed", "9", "-N", "$3E8", "--print-record"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  const CommandLine& command = *parsed.command;
  EXPECT_EQ(command.from, "examples.txt:2");
  EXPECT_EQ(command.seed, 3u);
  EXPECT_EQ(command.start_seed, 9u);
  EXPECT_TRUE(command.print_record);
  const PictureOverrides& overrides = command.overrides;
  EXPECT_EQ(overrides.b, " 2");
  EXPECT_EQ(overrides.n, "$3E8");
  EXPECT_EQ(overrides.color_scheme, kSchemeRandom);
  // A box that was not given is an empty optional and not an empty text, since an empty text is
  // something a user can type for a box.
  EXPECT_EQ(overrides.a, std::nullopt);
  EXPECT_EQ(overrides.picture_type, std::nullopt);
  // The row has no optional: 0 stands for none, which works because rows start at 1.
  EXPECT_EQ(overrides.row, 0);

  // A row sets its type, scheme and every box; later options override it in turn.
  parsed = Parse({"--from", "-", "--row", "24", "-c", "3", "--print-record"});
  ASSERT_TRUE(parsed.command) << parsed.error;
  const PictureOverrides& row = parsed.command->overrides;
  EXPECT_EQ(row.picture_type, kHypocycloid);
  EXPECT_EQ(row.color_scheme, kSchemeInOrder);
  EXPECT_EQ(row.a, "145.00");
  // The row had filled c with its padded 1.00; the later -c replaces that box alone, and a and N
  // keep the row's texts.
  EXPECT_EQ(row.c, "3");
  EXPECT_EQ(row.n, "145");
  EXPECT_EQ(row.row, 24);
  // With --print-record the output file may be left out, and its name is then empty. Without that
  // option, --from a.png alone is refused for having no output file.
  EXPECT_EQ(parsed.command->output, "");
}

TEST(CommandLineTest, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message
  };
  const Case cases[] = {
      {{}, "no picture type"},
      {{"-o", "x.png"}, "no picture type"},
      {{"--type", "0"}, "no output file"},
      {{"--type", "0", "-o", "x.jpg"}, "unknown picture format of 'x.jpg'"},
      {{"--type", "0", "-o", ".png.txt"}, "unknown picture format"},
      {{"--type", "0", "-o", "x.webp"}, "'x.webp' is an animation of frames: give --sweep"},
      {{"--type", "0", "-o", "x.MP4"}, "'x.MP4' is an animation of frames"},
      {{"--type", "0", "-o"}, "option -o needs a value"},
      {{"--type", "0", "-o", "x.png", "-a"}, "option -a needs a value"},
      {{"--type", "9", "-o", "x.png"}, "unknown picture type '9'"},
      {{"--type", "0", "--scheme", "purple", "-o", "x.png"}, "unknown colour scheme 'purple'"},
      {{"--row", "0", "-o", "x.png"}, "unknown recommended set '0'"},
      {{"--row", "39", "-o", "x.png"}, "unknown recommended set '39'"},
      {{"--row", "+5", "-o", "x.png"}, "unknown recommended set '+5'"},
      {{"--seed", "-1", "--type", "0", "-o", "x.png"}, "bad seed '-1'"},
      {{"--seed", "4294967296", "--type", "0", "-o", "x.png"}, "bad seed"},
      {{"--type", "0", "-m", "5", "-o", "x.png"}, "unknown option '-m'"},
      {{"--type", "0", "x.png"}, "unexpected argument 'x.png'"},
      {{"--gallery", "g.png", "-o", "x.png"}, "--gallery takes no other option"},
      {{"--gallery", "g.png", "--row", "3"}, "--gallery takes no other option"},
      {{"--gallery", "g.svg"}, "PNG"},
      // Families of pictures.
      {{"--type", "4", "--sweep", "c=1:9", "-o", "a.gif"}, "give --frames K with --sweep"},
      {{"--type", "4", "--frames", "3", "-o", "a.gif"}, "--frames needs --sweep"},
      {{"--type", "4", "--pile", "-o", "a.png"}, "--pile needs --sweep"},
      {{"--type", "4", "--delay", "50", "-o", "a.png"}, "--delay needs --sweep"},
      {{"--type", "4", "--sweep", "q=1:9", "--frames", "3", "-o", "a.gif"},
       "unknown sweep parameter 'q'"},
      {{"--type", "4", "--sweep", "c=1-9", "--frames", "3", "-o", "a.gif"}, "two numbers"},
      {{"--type", "4", "--sweep", "c=1:9", "--sweep", "c=2:3", "--frames", "3", "-o", "a.gif"},
       "--sweep of c given twice"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "0", "-o", "a.gif"},
       "bad frame count '0': give 1 to 10000"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "10001", "-o", "a.gif"},
       "bad frame count '10001'"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "--delay", "-1", "-o", "a.gif"},
       "bad delay '-1'"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "--delay", "90", "-o", "f%d.png"},
       "--delay is for an animation"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "-o", "a.png"},
       "all 3 frames would go to 'a.png'"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "-o", "f%d-%d.png"},
       "more than one %d"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "-o", "f%s.png"}, "only %d"},
      {{"--type", "4", "--sweep", "c=1:9", "--frames", "3", "-o", "f%d.jpg"},
       "unknown picture format of 'f%d.jpg'"},
      // Drawing again.
      {{"-a", "2", "--from", "a.png", "-o", "x.png"},
       "-a comes before --from, which would replace it: give it after --from"},
      {{"--start-seed", "2", "--from", "a.png", "-o", "x.png"}, "--start-seed comes before --from"},
      {{"--from", "a.png", "--from", "b.png", "-o", "x.png"}, "--from given twice"},
      {{"--from", "", "-o", "x.png"}, "--from needs a file name, or - for standard input"},
      {{"--from", "a.png"}, "no output file"},
      {{"--from", "a.png", "--scheme", "pink", "-o", "x.png"}, "unknown colour scheme 'pink'"},
      {{"--from", "a.png", "--gallery", "g.png"}, "--from is for one picture, not with --gallery"},
      {{"--from", "a.png", "--sweep", "c=1:9", "--frames", "3", "-o", "a.gif"},
       "--from is for one picture, not with --sweep"},
      {{"--type", "4", "--print-record", "--sweep", "c=1:9", "--frames", "3", "-o", "a.gif"},
       "--print-record is for one picture"},
      {{"--type", "4", "--start-seed", "x", "-o", "a.png"}, "bad start seed 'x'"},
      {{"--type", "4", "--print-record=yes"}, "unknown option '--print-record=yes'"},
      {{"--type", "4", "-j", "0", "-o", "a.png"}, "bad worker count '0'"},
      {{"--type", "4", "-jx", "-o", "a.png"}, "bad worker count 'x'"},
      {{"--batch", "log.txt"}, "no output folder"},
      {{"--batch", "log.txt", "--type", "4", "-o", "out"}, "--batch takes no picture options"},
      {{"--batch", "log.txt", "--format", "jpg", "-o", "out"}, "unknown picture format 'jpg'"},
      {{"--type", "4", "--format", "png", "-o", "a.png"}, "--format is for --batch"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = Parse(c.args);
    EXPECT_FALSE(parsed.command) << ::testing::PrintToString(c.args);
    EXPECT_NE(parsed.error.find(c.error), std::string::npos)
        << ::testing::PrintToString(c.args) << ": " << parsed.error;
  }
}

}  // namespace
}  // namespace curvarium
