// SPDX-License-Identifier: GPL-3.0-or-later
// curvarium-render --from: pictures drawn again from their files, records, standard input and
// lines of the examples log, with the options after --from overriding the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "files/example_log_file.h"
#include "files/picture_source.h"
#include "files/png_file.h"
#include "generators/driver.h"
#include "generators/recorded_generation.h"
#include "render_process.h"

namespace curvarium {
namespace {

// The record a PNG, SVG or record file carries, written out ("" when it has none).
std::string RecordIn(const std::filesystem::path& path) {
  // An unreadable source and one that holds something other than a PictureRecord, such as an
  // examples log line, both end in "". Two files without a record would therefore compare equal,
  // so a test has to check that one of the records is not empty before it compares them.
  try {
    const PictureSource source = ReadPictureSource(ReadBytes(path));
    if (const auto* record = std::get_if<PictureRecord>(&source)) return WriteRecordLine(*record);
  } catch (const SourceError&) {
  }
  return "";
}

// An SVG document without its <desc>, which shows the parameter set's values as left by the
// drawing rather than what made the picture.
std::string WithoutDescription(std::string svg) {
  // The erase stops just before the closing tag, so "</desc>" stays behind. That does no harm as
  // long as both documents in a comparison pass through here. A document that lacks either tag
  // comes back unchanged.
  const std::size_t start = svg.find("<desc>");
  const std::size_t end = svg.find("</desc>");
  if (start != std::string::npos && end != std::string::npos) svg.erase(start, end - start);
  return svg;
}

// Both lists are taken by value, so a case's own arguments stay as they are and can be used for
// the PNG run and again for the SVG run.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Three generations on one area: string art, a hypocycloid whose first line starts from the pen
// where the string art left it, and a dragon curve in random colours over both.
const char* const kPileOfThree =
    "curvarium-record/1 type=corners scheme=inorder a=\" 13.00\" b=\" 12.00\" c=\"  2.00\" "
    "d=\" 21.00\" M=\"  0.000001\" N=\"13\" start-seed=0 pen=400,401 ; type=hypocycloid "
    "scheme=random a=\"3\" b=\"4\" c=\"1.5\" d=\"7\" M=\"1.0\" N=\"5\" start-seed=0 "
    "pen=200,390 ; type=dragoncurve scheme=random a=\"1.0\" b=\"1.0\" c=\"1.0\" d=\"1.0\" "
    "M=\"1.0\" N=\"20000\" start-seed=1946 pen=123,45 reseeds=86399999\n";

// Each case is drawn to a first file and then drawn again with nothing but --from and that file.
// Whatever the second run needs, from parameter texts to reseeds, must come out of the record.
TEST(RedrawTest, EveryPictureDrawsAgainFromItsFileToTheSamePixelsAndRecord) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // what draws the first file, without -o and --seed
  };
  // The texts are chosen to be lost easily if the record kept numbers: a leading blank, more than
  // six decimals, and hexadecimal such as $1E, which is 30, or $71, which is 113. No case gives
  // --seed, so where a drawing takes reseeds from the clock, the record alone can bring the same
  // picture back.
  const Case cases[] = {
      {"hopalong with long decimals",
       {"--type", "0", "-a", "-1.23456789", "-b", "0.000000449", "-c", "3", "-M", "20", "-N",
        "100000"}},
      {"circlesquare with a blank", {"--type", "circlesquare", "-M", " 0.0001", "--scheme", "3"}},
      {"mandelbrot in hexadecimal", {"--type", "mandelbrot", "-N", "$1E", "--scheme", "inorder"}},
      {"graphtals in random colours",
       {"--type", "graphtals", "-a", " 2", "-N", "30000", "--scheme", "random"}},
      {"epicycloid",
       {"--type", "epicycloid", "-a", "42", "-b", "13", "-c", "2", "-d", "7.5", "-N", "$71"}},
      {"hypocycloid drawing its first line from the pen",
       {"--type", "hypocycloid", "-a", "3", "-b", "4", "-c", "1.5", "-d", "7", "-N", "5",
        "--scheme", "red"}},
      {"corners of a recommended row", {"--row", "27"}},
      {"koch snowflake", {"--type", "7", "-a", "6", "-c", "0.6010", "-N", "4", "--scheme", "6"}},
      {"dragon curve in random colours",
       {"--type", "dragoncurve", "-N", "50000", "--scheme", "random"}},
      {"hopalong in random colours from another start seed",
       {"--type", "hopalong", "--scheme", "random", "--start-seed", "4242", "-M", "40", "-N",
        "20000"}},
      {"pile of three", {"--from", "pile.txt"}},
  };
  ScratchDirectory directory;
  // The last case names this file relative to the directory the program runs in, so it must exist
  // before the loop starts. The cases share the directory and overwrite each other's a and b
  // files.
  WriteBytes(directory / "pile.txt", kPileOfThree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult result = RunRender(With(c.args, {"-o", "a.png"}), directory.path());
    ASSERT_EQ(result.status, 0) << result.err;
    result = RunRender({"--from", "a.png", "-o", "b.png"}, directory.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const AreaPicture first = DecodeArea(directory / "a.png");
    // DecodeArea gives an empty picture for a file it cannot read. Without this check, two
    // unreadable files could pass as equal pictures.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(DescribeDifferences(first, DecodeArea(directory / "b.png")), "");
    const std::string record = RecordIn(directory / "a.png");
    EXPECT_NE(record, "");
    EXPECT_EQ(RecordIn(directory / "b.png"), record);

    // Vectors: the same drawing operations in the same order, and the same record.
    ASSERT_EQ(RunRender(With(c.args, {"-o", "a.svg"}), directory.path()).status, 0);
    // The first SVG comes from a run of its own, so a random case may have taken another clock
    // value than its PNG did. The redrawn SVG is therefore compared with a.svg and not with
    // anything from the PNG.
    ASSERT_EQ(RunRender({"--from", "a.svg", "-o", "b.svg"}, directory.path()).status, 0);
    const std::string svg = ReadBytes(directory / "a.svg");
    EXPECT_NE(svg.find("<metadata id=\"curvarium-record\">curvarium-record/1 "), std::string::npos);
    EXPECT_EQ(WithoutDescription(ReadBytes(directory / "b.svg")), WithoutDescription(svg));
  }
}

TEST(RedrawTest, RandomPicturesRecordTheClockTheyUsed) {
  ScratchDirectory directory;
  ProcessResult result =
      RunRender({"--type", "dragoncurve", "-N", "3000", "--print-record"}, directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const PictureRecord record = ReadRecordLine(result.out);
  ASSERT_EQ(record.generations.size(), 1u);
  // The sizes are asserted, not just expected, because the next line indexes both vectors and must
  // not run on empty ones.
  ASSERT_EQ(record.generations[0].reseeds.size(), 1u);
  // The bound is 24 * 60 * 60 * 1000, the milliseconds in a day, so the largest reseed that passes
  // is 86399999, the value the dragon curve in kPileOfThree carries.
  EXPECT_LT(record.generations[0].reseeds[0], 86400000u);

  // With --seed the reseeds give the seed; --start-seed sets the seed the drawing starts from.
  result = RunRender({"--type", "hopalong", "--scheme", "random", "--seed", "9", "--start-seed",
                      "77", "-N", "5000", "--print-record", "-o", "h.png"},
                     directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  // The line feed straight after the pen shows that no reseeds key was written although --seed was
  // given: this hopalong takes no reseed, so there is none to record.
  EXPECT_NE(result.out.find(" start-seed=77 pen=400,401\n"), std::string::npos) << result.out;
  // The same setup in-process: 9 stands for --seed, and set_seed then puts the starting state at
  // 77 as --start-seed does. The command typed only N, so the other five texts are the "1.0" that
  // an option left out stands for.
  FreshProgram program(9);
  program.state.random.set_seed(77);
  Generate(program.state, {kHopalong, kSchemeRandom, {"1.0", "1.0", "1.0", "1.0", "1.0", "5000"}});
  EXPECT_EQ(DescribeDifferences(ShownArea(program.state), DecodeArea(directory / "h.png")), "");
  result = RunRender({"--type", "dragoncurve", "-N", "3000", "--seed", "9", "--print-record"},
                     directory.path());
  EXPECT_NE(result.out.find(" reseeds=9\n"), std::string::npos) << result.out;
  // Only the record is printed when no file is named.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 1);
}

TEST(RedrawTest, OptionsAfterFromOverrideTheLastGenerationOnly) {
  ScratchDirectory directory;
  WriteBytes(directory / "pile.txt", kPileOfThree);
  ProcessResult result = RunRender({"--from", "pile.txt", "--scheme", "green", "-N", "2000",
                                    "--start-seed", "5", "--print-record"},
                                   directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  // The expected record is the source text with three places replaced. Each search text must occur
  // once in the pile, since find stops at the first match: "scheme=random" alone would hit the
  // hypocycloid, and the a="1.0" after it leads to the dragon curve.
  std::string expected = kPileOfThree;
  for (const auto& [from, to] :
       {std::pair{"scheme=random a=\"1.0\"", "scheme=green a=\"1.0\""},
        std::pair{"N=\"20000\"", "N=\"2000\""}, std::pair{"start-seed=1946", "start-seed=5"}}) {
    expected.replace(expected.find(from), std::string(from).size(), to);
  }
  // The comparison covers the whole line, so it also shows that the first two generations and the
  // recorded reseed 86399999 stay untouched when --seed is not given.
  EXPECT_EQ(result.out, expected);

  // --seed replaces every recorded reseed; another type takes its reseeds from the clock.
  result = RunRender({"--from", "pile.txt", "--seed", "17", "--print-record"}, directory.path());
  EXPECT_NE(result.out.find(" reseeds=17\n"), std::string::npos) << result.out;
  result = RunRender({"--from", "pile.txt", "--type", "mandelbrot", "-N", "20", "-o", "m.png"},
                     directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string record = RecordIn(directory / "m.png");
  // The type changes but the scheme is still the random one of the replaced dragon curve, because
  // options that are not given keep the source's values.
  EXPECT_NE(record.find(" ; type=mandelbrot scheme=random "), std::string::npos) << record;
  // The old reseed belonged to the dragon curve and must not be carried over. The Mandelbrot
  // drawing takes none, and the first two generations have none either, so the key is missing from
  // the whole record.
  EXPECT_EQ(record.find("reseeds"), std::string::npos) << record;

  // Refused texts are refused as if typed, naming the generation in a pile.
  result = RunRender({"--from", "pile.txt", "-N", "0", "-o", "x.png"}, directory.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "generation 3 of 3: Error in parameter \"N\" at position: 0\n"
            "\"N\" must be integer from 1 to 1000000\n\nPlease be sure and try again...\n");
  // The first two generations of the pile are valid, yet a refusal in the third must leave no
  // picture of them behind.
  EXPECT_FALSE(std::filesystem::exists(directory / "x.png"));
}

TEST(RedrawTest, StandardInputHoldsAPictureOrARecord) {
  ScratchDirectory directory;
  ASSERT_EQ(RunRender({"--type", "corners", "-a", "7", "-b", "19", "-N", "33", "-o", "a.png"},
                      directory.path())
                .status,
            0);
  // The CR LF ending checks that a record saved with such a line end still counts as one line.
  WriteBytes(directory / "record.txt", RecordIn(directory / "a.png") + "\r\n");
  for (const char* input : {"a.png", "record.txt"}) {
    SCOPED_TRACE(input);
    const ProcessResult result = RunRender({"--from", "-", "-o", "b.png"}, directory.path(), input);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DescribeDifferences(DecodeArea(directory / "a.png"), DecodeArea(directory / "b.png")),
              "");
  }
  WriteBytes(directory / "empty", "");
  const ProcessResult result = RunRender({"--from", "-", "-o", "b.png"}, directory.path(), "empty");
  EXPECT_EQ(result.status, 1);
  // With no file name to report, the message says "standard input" in its place.
  EXPECT_EQ(result.err, "curvarium-render: standard input: empty\n");
}

TEST(RedrawTest, ExamplesLogLinesRedrawTheirParametersWithANote) {
  ScratchDirectory directory;
  // Two saves after two generations, as "Save" logs them.
  const GenerationChoice saved[] = {
      {kEpicycloid, kSchemeInOrder, {"42.1234567", "13", "2", "7", "1.0", "113"}},
      {kDragonCurve, kSchemeRandom, {"1.0", "1.0", "1.0", "1.0", "1.0", "20000"}},
  };
  // Each choice is drawn on a program of its own, so nothing of the first drawing reaches the
  // second. The appended lines become examples.txt:1 and examples.txt:2, in the order of this
  // array.
  for (const GenerationChoice& choice : saved) {
    FreshProgram program;
    ASSERT_EQ(Generate(program.state, choice).result, GenerateOutcome::Result::kDrawn);
    AppendExample(program.state.params, directory.path());
  }
  WriteBytes(directory / "notes.txt", "a picture I liked\n");

  struct Case {
    std::vector<std::string> from;
    std::vector<std::string> same_as;  // the options that draw the logged parameters
  };
  // The logged a has six decimals, so 42.1234567 has to be matched by typing 42.123457. The dragon
  // curve gets --seed 5 on both sides because the log holds no seed, and two runs on the clock
  // would differ.
  const Case cases[] = {
      {{"--from", "examples.txt:1"},
       {"--type", "4", "-a", "42.123457", "-b", "13", "-c", "2", "-d", "7", "-N", "113", "--scheme",
        "1"}},
      {{"--from", "examples.txt:2", "--seed", "5"},
       {"--type", "8", "-N", "20000", "--scheme", "2", "--seed", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from[1]);
    const ProcessResult result = RunRender(With(c.from, {"-o", "a.png"}), directory.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "curvarium-render: note: " + c.from[1] +
                              " is an examples log line, which keeps six decimals and no seed, "
                              "so the picture may differ from the one that was saved\n");
    ASSERT_EQ(RunRender(With(c.same_as, {"-o", "b.png"}), directory.path()).status, 0);
    EXPECT_EQ(DescribeDifferences(DecodeArea(directory / "b.png"), DecodeArea(directory / "a.png")),
              "");
  }

  const std::pair<const char*, const char*> faults[] = {
      {"examples.txt:3", "examples.txt:3: no line 3 (the file has 2 lines)"},
      {"examples.txt:0", "examples.txt:0: lines are counted from 1"},
      {"notes.txt:1", "notes.txt:1: line 1 is not an examples log line"},
      {"examples.txt", "examples.txt: an examples log of 2 lines: add :K to its name for line K"},
      {"missing.txt:1", "missing.txt:1: No such file or directory"},
  };
  for (const auto& [source, message] : faults) {
    const ProcessResult result = RunRender({"--from", source, "-o", "x.png"}, directory.path());
    EXPECT_EQ(result.status, 1) << source;
    EXPECT_EQ(result.err, std::string("curvarium-render: ") + message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "x.png"));
}

TEST(RedrawTest, UnreadableSourcesAreRefusedWithOneLineNamingTheFile) {
  ScratchDirectory directory;
  ASSERT_EQ(
      RunRender({"--type", "dragoncurve", "-N", "100", "-o", "good.png"}, directory.path()).status,
      0);
  const std::string good_png = ReadBytes(directory / "good.png");
  const std::string record = RecordIn(directory / "good.png");
  // The inputs below are cut out of this record with find and substr. On an empty record find
  // would give npos and substr would throw, so the test stops here instead.
  ASSERT_NE(record, "");
  ASSERT_EQ(
      RunRender({"--type", "mandelbrot", "-N", "7", "-o", "plain.bmp"}, directory.path()).status,
      0);

  // A single pixel is enough, since these PNG files are to be refused for the texts they carry and
  // not for their image.
  const IndexedImage tiny{1, 1, {0}, {0xFFFFFF}};
  PictureRecord many;
  many.generations.assign(kMaxRecordGenerations, ReadRecordLine(record).generations[0]);
  // The record is filled to the limit of 10000 generations and one more is joined on as text,
  // which makes 10001 and so one too many.
  const std::string many_line = WriteRecordLine(many) + " ; " + record.substr(record.find("type="));
  // Cutting at the key leaves a well-formed record, because reseeds comes last in it. The lack
  // shows when the drawing asks for a reseed and finds none.
  const std::string no_reseeds = record.substr(0, record.find(" reseeds="));

  struct Case {
    const char* file;
    std::string bytes;
    const char* message;
  };
  // In cut.txt the 5 keeps the three characters b=" and two of the text, so the closing quote is
  // missing. In nul.txt the byte is added as a counted string, since a plain literal would end at
  // it.
  const Case cases[] = {
      {"other.png",
       EncodePng(tiny, {{"Curvarium",
                         "(8,  1.000000,  1.000000,  1.000000,  "
                         "1.000000,  1.000000,     100,0),"}}),
       "no Curvarium record"},
      {"version.png", EncodePng(tiny, {{kPngRecordKey, "curvarium-record/2 type=dragoncurve"}}),
       "record version 2 is not known (this program reads version 1)"},
      {"key.png", EncodePng(tiny, {{kPngRecordKey, record + " colour=red"}}),
       "malformed record: unknown key 'colour' at column"},
      {"cut.png", good_png.substr(0, good_png.size() / 2), "truncated PNG file"},
      {"cut.txt", record.substr(0, record.find("b=\"") + 5),
       "malformed record: the text of b is not closed"},
      {"nul.txt", record + std::string(1, '\0'), "malformed record: NUL byte at column"},
      {"long.txt", record + std::string(kMaxRecordLineLength, ' '), "record longer than"},
      {"many.txt", many_line, "record of more than 10000 generations"},
      {"lines.txt", record + "\n" + record + "\n", "more than one line (a record is one line)"},
      {"plain.svg", "<?xml version=\"1.0\"?>\n<svg/>\n", "no Curvarium record"},
      {"plain.bmp", ReadBytes(directory / "plain.bmp"),
       "not a Curvarium picture, record or examples log line"},
      {"reseeds.txt", no_reseeds, "the record holds 0 reseeds where the drawing takes more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The program itself wrote plain.bmp above, and its bytes in the table were read from that
    // file, so there is nothing to write again.
    if (std::string(c.file) != "plain.bmp") WriteBytes(directory / c.file, c.bytes);
    const ProcessResult result = RunRender({"--from", c.file, "-o", "x.png"}, directory.path());
    EXPECT_EQ(result.status, 1);
    const std::string prefix = std::string("curvarium-render: ") + c.file + ": ";
    // Only the start is compared, which leaves out details such as column numbers. The output
    // shown on failure is cut to 300 characters because some of these records are very long.
    EXPECT_TRUE(result.err.starts_with(prefix + c.message)) << result.err.substr(0, 300);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(directory / "x.png"));
  }
}

}  // namespace
}  // namespace curvarium
