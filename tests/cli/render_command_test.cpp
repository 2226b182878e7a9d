// SPDX-License-Identifier: GPL-3.0-or-later
// curvarium-render run as a program: its pictures against the same drawing made in-process on
// a fresh program, its exit statuses and messages.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "core/errors.h"
#include "generators/driver.h"
#include "params/read_parameters.h"
#include "render_process.h"

namespace curvarium {
namespace {

// The window's road on a fresh program: the boxes read, then "Generate!". An arithmetic
// error ends the drawing where it stands, as in the window.
AreaPicture DrawInProcess(std::int32_t type, std::int32_t scheme, const EditTexts& texts,
                          std::uint32_t seed = 12345) {
  // The drawing happens on the program's own state, so what was plotted before a RunError is still
  // there for ShownArea. Texts that are not accepted skip the drawing and give the area of a fresh
  // program.
  FreshProgram program(seed);
  ProgramState& state = program.state;
  try {
    if (ReadParameters(texts, type, state.params).accepted) RunGeneration(state, type, scheme);
  } catch (const RunError&) {
  }
  return ShownArea(state);
}

// Each case describes one drawing twice: args for the command, and type, scheme, texts and seed
// for DrawInProcess. Change them together. A drawing that uses random numbers needs --seed in args
// with the same number as seed, or the command would take its reseeds from the clock.
struct PictureCase {
  const char* name;
  std::vector<std::string> args;  // everything but -o
  const char* file;
  std::int32_t type;
  std::int32_t scheme;
  EditTexts texts;  // as the window's boxes hold them
  std::uint32_t seed;
  const char* reference;  // an independently computed picture of the same drawing, or null
};

// The recommended rows as "Get Random Recommended Parameters" shows them in the boxes.
const PictureCase kPictureCases[] = {
    {"hopalong",
     {"--row", "1"},
     "a.png",
     kHopalong,
     kSchemeGroups,
     {"  0.50", "  6.00", "  1.95", "  1.00", "  4.000000", "50000"},
     12345,
     "row01.png"},
    {"circlesquare",
     {"--row", "7"},
     "a.bmp",
     kCircleSquare,
     kSchemeGroups,
     {"  1.00", "  1.00", "  1.00", "  1.00", " 10.000000", "2000"},
     12345,
     "row07.png"},
    {"mandelbrot",
     {"--row", "11"},
     "a.png",
     kMandelbrot,
     kSchemeGroups,
     {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000001", "20"},
     12345,
     "row11.png"},
    {"graphtals",
     {"--row", "13", "--seed", "12345"},
     "a.png",
     kGraphtals,
     kSchemeGreen,
     {"  1.00", "  1.00", "  1.00", "  1.00", "  0.000001", "80000"},
     12345,
     "row13.png"},
    {"epicycloid",
     {"--row", "15"},
     "a.bmp",
     kEpicycloid,
     kSchemeGroups,
     {" 43.00", " 37.00", "  1.00", " 50.00", "  0.000001", "43"},
     12345,
     "row15.png"},
    {"hypocycloid",
     {"--row", "21"},
     "a.png",
     kHypocycloid,
     kSchemeInOrder,
     {" 47.00", " 23.00", "  0.70", "  6.00", "  0.000001", "147"},
     12345,
     "row21.png"},
    {"corners",
     {"--row", "26"},
     "a.png",
     kCorners,
     kSchemeInOrder,
     {" 13.00", " 12.00", "  2.00", " 21.00", "  0.000001", "13"},
     12345,
     "row26.png"},
    {"kochsnowflake",
     {"--row", "32"},
     "a.bmp",
     kKochSnowflake,
     kSchemeBlue,
     {"  7.00", "  1.00", "  0.60", "  1.00", "  1.000000", "8"},
     12345,
     "row32.png"},
    {"dragoncurve",
     {"--row", "37", "--seed", "12345"},
     "a.png",
     kDragonCurve,
     kSchemeGreen,
     {"  3.00", "  1.00", "  0.50", "  1.00", "  1.000000", "20000"},
     12345,
     "row37.png"},
    // Random colours, with and without reseeds, and parameters typed instead of a row.
    {"tree in random colours",
     {"--row", "14", "--seed", "7", "--scheme", "random"},
     "a.png",
     kGraphtals,
     kSchemeRandom,
     {"  2.00", "  1.00", "  1.00", "  1.00", "  0.000001", "80000"},
     7,
     nullptr},
    {"typed hopalong in random colours",
     {"--type", "hopalong", "--scheme", "2", "-a", "1", "-b", "2", "-c", "0", "-M", "90", "-N",
      "15000"},
     "a.bmp",
     kHopalong,
     kSchemeRandom,
     {"1", "2", "0", "1.0", "90", "15000"},
     0,
     nullptr},
    {"typed epicycloid as GIF",
     {"--type", "epicycloid", "-a", "43", "-b", "37", "-c", "1", "-d", "50", "-N", "43"},
     "a.gif",
     kEpicycloid,
     kSchemeGroups,
     {"43", "37", "1", "50", "1.0", "43"},
     0,
     nullptr},
    {"typed dragon with a seed",
     {"--type", "8", "--seed", "4242", "-N", "$7530", "--scheme", "random"},
     "a.png",
     kDragonCurve,
     kSchemeRandom,
     {"1.0", "1.0", "1.0", "1.0", "1.0", "$7530"},
     4242,
     nullptr},
};

TEST(RenderCommandTest, PicturesEqualTheInProcessDrawingPixelForPixel) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.name);
    // A directory for each case keeps an a.png from an earlier case from being taken for this
    // one's output.
    ScratchDirectory directory;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", c.file});
    const ProcessResult result = RunRender(args, directory.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const AreaPicture written = DecodeArea(directory / c.file);
    // An empty picture means the file could not be decoded. Stopping here reports that by itself
    // and not as a difference in pixels.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(DescribeDifferences(DrawInProcess(c.type, c.scheme, c.texts, c.seed), written), "");
    // The command and DrawInProcess share the generators, so a mistake in those would pass the
    // comparison above. The reference picture was computed independently and can show it.
    if (c.reference != nullptr) {
      EXPECT_EQ(DescribeDifferences(LoadReferencePicture(c.reference), written), "");
    }
    if (std::string(c.file).ends_with(".bmp")) {
      const std::string bmp = ReadBytes(directory / c.file);
      // The size is asserted first because the next line indexes into the file. The bit count of a
      // BMP lies at offset 28: 14 bytes of file header, then 14 bytes into the info header.
      ASSERT_GT(bmp.size(), 30u);
      EXPECT_EQ(bmp[28], 24) << "bits per pixel";
    }
  }
}

TEST(RenderCommandTest, BmpIsTheFileSaveWritesAndGifCarriesTheLogLine) {
  ScratchDirectory directory;
  const std::vector<std::string> epicycloid = {"--type", "4", "-a", "43", "-b", "37",
                                               "-c",     "1", "-d", "50", "-N", "43"};
  for (const char* file : {"e.bmp", "e.gif"}) {
    std::vector<std::string> args = epicycloid;
    args.insert(args.end(), {"-o", file});
    ASSERT_EQ(RunRender(args, directory.path()).status, 0) << file;
  }
  // Recorded from the window's "Save" of the same picture.
  EXPECT_TRUE(ReadBytes(directory / "e.bmp") ==
              ReadBytes(std::filesystem::path(CURVARIUM_TEST_DATA_DIR) / "save/epicycloid.bmp"));
  const std::optional<DecodedGif> gif = DecodeGif(ReadBytes(directory / "e.gif"));
  // The optional and the vectors are checked step by step before they are used, so a damaged GIF
  // fails the test and does not crash it.
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frames.size(), 1u);
  ASSERT_EQ(gif->frames[0].extensions.size(), 1u);
  // The fields are type, a, b, c, d, M, N and scheme. M is logged as 0.000000 although an M that
  // is not given stands for "1.0", because an epicycloid does not read it into the parameter set.
  EXPECT_EQ(gif->frames[0].extensions[0].blocks,
            std::vector<std::string>{
                "(4, 43.000000, 37.000000,  1.000000, 50.000000,  0.000000,      43,0),"});
}

TEST(RenderCommandTest, SameCommandTwiceGivesTheSameFileWhichTellsHowToMakeItAgain) {
  ScratchDirectory directory;
  const std::vector<std::string> tree = {"--row", "14", "--seed", "7", "-o", "tree.png"};
  ASSERT_EQ(RunRender(tree, directory.path()).status, 0);
  // The bytes are kept in memory because the second run overwrites tree.png. Comparing whole
  // files, not pixels, also rules out anything that changes from run to run, such as a time of
  // writing.
  const std::string first = ReadBytes(directory / "tree.png");
  ASSERT_EQ(RunRender(tree, directory.path()).status, 0);
  EXPECT_EQ(ReadBytes(directory / "tree.png"), first);
  // No scheme was given, so the 5 at the end is the one row 14 brings with it.
  EXPECT_EQ(PngTextUnder(directory / "tree.png", "Curvarium"),
            "(3,  2.000000,  1.000000,  1.000000,  1.000000,  0.000001,   80000,5),");

  // Another seed reseeds differently and so draws another tree.
  ASSERT_EQ(RunRender({"--row", "14", "--seed", "8", "-o", "other.png"}, directory.path()).status,
            0);
  EXPECT_NE(
      DescribeDifferences(DecodeArea(directory / "tree.png"), DecodeArea(directory / "other.png")),
      "");

  // A Mandelbrot row also puts a to M into the parameter set, though only N is read.
  ASSERT_EQ(RunRender({"--row", "11", "-o", "m.png"}, directory.path()).status, 0);
  EXPECT_EQ(PngTextUnder(directory / "m.png", "Curvarium"),
            "(2,  1.000000,  1.000000,  1.000000,  1.000000,  0.000001,      20,0),");
}

// The program's exit statuses as tested here: 1 for a command line it cannot use or a file error,
// 2 for parameters that are refused, 3 for an arithmetic error.
struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* err;  // the whole of standard error, or for status 1 a part of it
};

// The first case has two bad texts and expects both messages in one run, so reading must go on
// after the first refusal. An empty text is reported at position 1, while a number out of range is
// reported at position 0.
const StatusCase kStatusCases[] = {
    {"rejected parameters",
     {"--type", "hopalong", "-M", "0", "-N", "99", "-o", "out.png"},
     2,
     "Error in parameter \"M\" at position: 0\n\"M\" must be positive real number\n\n"
     "Error in parameter \"N\" at position: 0\n\"N\" must be integer from 100 to 1000000\n\n"
     "Please be sure and try again...\n"},
    {"empty box",
     {"--type", "corners", "-a", "", "-o", "out.svg"},
     2,
     "Error in parameter \"a\" at position: 1\n\"a\" must be integer from 1 to 200\n\n"
     "Please be sure and try again...\n"},
    {"overflow while reading",
     {"--type", "circlesquare", "-M", "1e40", "-o", "out.bmp"},
     3,
     "Floating point overflow\n"},
    {"unknown option", {"--colour", "red", "--type", "0", "-o", "out.png"}, 1, "'--colour'"},
    {"unknown type name", {"--type", "spiral", "-o", "out.png"}, 1, "'spiral'"},
    {"unknown picture format", {"--type", "0", "-o", "out.jpg"}, 1, "out.jpg"},
};

TEST(RenderCommandTest, RefusalsWriteNothingAndSayWhy) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    const ProcessResult result = RunRender(c.args, directory.path());
    EXPECT_EQ(result.status, c.status);
    // Errors in the command line are followed by the usage text, so only the telling part is
    // searched for. The other messages are compared in full, as their wording and line breaks are
    // part of what is tested.
    if (c.status == 1) {
      EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
      EXPECT_NE(result.err.find("Usage: curvarium-render"), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(result.out, "");
    // This relies on RunRender having removed its capture files, so that anything left over comes
    // from the program.
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  }
}

TEST(RenderCommandTest, ArithmeticErrorInTheGeneratorStillWritesThePictureDrawnSoFar) {
  struct Case {
    const char* name;
    std::int32_t type;
    EditTexts texts;
    const char* log_line;
  };
  // In the first case b is wider than its field in the log line: 100000000.000000 has 16
  // characters where the others are padded to 10. It must be written in full and not cut.
  const Case cases[] = {
      // Reaches beyond the 32-bit range at its first point; b is the b that was typed.
      {"hypocycloid",
       kHypocycloid,
       {"1", "100000000", "2", "3", "1.0", "1"},
       "(5,  1.000000,100000000.000000,  2.000000,  3.000000,  0.000000,       1,0),"},
      // Plots two points, then hops out of the 32-bit range.
      {"hopalong",
       kHopalong,
       {"0.0001", "0", "4000000", "1", "1000000", "1000"},
       "(0,  0.000100,  0.000000,4000000.000000,  1.000000,1000000.000000,    1000,0),"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    const ProcessResult result =
        RunRender({"--type", std::to_string(c.type), "-a", c.texts.a, "-b", c.texts.b, "-c",
                   c.texts.c, "-d", c.texts.d, "-M", c.texts.m, "-N", c.texts.n, "-o", "p.png"},
                  directory.path());
    // Status 3 does not tell by itself whether there is a picture. An overflow while the texts are
    // read gives 3 and no file, as in kStatusCases, but here the drawing had begun and the file is
    // written.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "Invalid floating point operation\n");
    const AreaPicture written = DecodeArea(directory / "p.png");
    ASSERT_FALSE(written.empty());
    // DrawInProcess catches the same error and returns its own partial drawing, so both must have
    // stopped at the same point. kSchemeGroups is what the command uses when no --scheme is given.
    EXPECT_EQ(DescribeDifferences(DrawInProcess(c.type, kSchemeGroups, c.texts), written), "");
    EXPECT_EQ(PngTextUnder(directory / "p.png", "Curvarium"), c.log_line);
  }
}

TEST(RenderCommandTest, FileErrorExitsOneAndLeavesNoPartialFile) {
  ScratchDirectory directory;
  std::filesystem::create_directory(directory / "taken.png");
  std::filesystem::create_symlink("/dev/full", directory / "full.gif");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--row", "26", "-o", "taken.png"},
       "curvarium-render: cannot write taken.png: Is a directory\n"},
      {{"--row", "26", "-o", "full.gif"},
       "curvarium-render: cannot write full.gif: No space left on device\n"},
      {{"--gallery", "taken.png"}, "curvarium-render: cannot write taken.png: Is a directory\n"},
      // Found before drawing: the picture's arithmetic error is never reached.
      {{"--type", "hypocycloid", "-b", "100000000", "-c", "2", "-d", "3", "-N", "1", "-o",
        "missing/p.png"},
       "curvarium-render: cannot write missing/p.png: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = RunRender(c.args, directory.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"full.gif", "taken.png"}));
  }
}

TEST(RenderCommandTest, HelpNamesEveryOption) {
  ScratchDirectory directory;
  const ProcessResult result = RunRender({"--help"}, directory.path());
  EXPECT_EQ(result.status, 0);
  for (const char* option :
       {"--type", "--scheme", "-a TEXT", "-M TEXT", "-N TEXT", "--row", "--seed", "--start-seed",
        "-o FILE", "--gallery", "--from SOURCE", "--print-record", "kochsnowflake", "inorder"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

TEST(RenderCommandTest, VersionIsTheProjectVersionWithTheLicence) {
  ScratchDirectory directory;
  const ProcessResult result = RunRender({"--version"}, directory.path());
  EXPECT_EQ(result.status, 0);
  // The version macro is a string literal joined to its neighbours. The line feed after it makes
  // the match exact, so a longer version that merely begins the same way fails.
  EXPECT_TRUE(result.out.starts_with("curvarium-render " CURVARIUM_PROJECT_VERSION "\n"))
      << result.out;
  EXPECT_NE(result.out.find("GPL-3.0-or-later"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace curvarium
