// SPDX-License-Identifier: GPL-3.0-or-later
// Sweeps run as a program: every frame against the single picture of the same texts, piles
// against drawing the frames one after another, the same files for every number of workers,
// and the faults of a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/frame_names.h"
#include "files/picture_decoders.h"
#include "generators/driver.h"
#include "params/picture_record.h"
#include "params/read_parameters.h"
#include "render_process.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// Runs the renderer with --sweep and checks what it leaves behind against a result obtained
// another way: a run for a single picture, the same generations drawn inside the test, or a fixed
// message and list of files. Tables hold the command lines, which Joined puts together from shared
// options, sweep and output name. Numbered files are compared byte by byte where both sides have
// the same format; animations are decoded first and compared by their pixels, and their comments
// are read back as records. Scratch directories keep the runs of different cases apart.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted to be comparable with a
  // fixed list. Subfolders are not entered; one would count as a single name.
  std::sort(names.begin(), names.end());
  return names;
}

// One sweep and the frames it must produce. The number of entries in frames has to match --frames,
// and their values have to be the evenly spaced steps between the two ends of the sweep, both ends
// included.
struct FamilyCase {
  const char* name;
  std::vector<std::string> picture;  // the options every frame shares
  std::vector<std::string> sweep;    // --sweep and --frames
  // The output name of the sweep, with a place for the frame number. Its extension also chooses
  // the format of the single pictures it is compared with; the animation test does not use it.
  const char* pattern;
  // What each frame's boxes must hold, as options of a single picture.
  std::vector<std::vector<std::string>> frames;
};

// With n frames the step is the distance divided by n - 1: c=1:9 in 5 frames moves by 8 / 4 = 2
// and gives 1, 3, 5, 7, 9. The values must be spelt as the program writes them, "1" and not "1.0",
// because the animation test compares them with the texts in the records.
const FamilyCase kFamilies[] = {
    {"epicycloid growing c",
     {"--type", "epicycloid", "-a", "42", "-b", "13", "-d", "60", "-N", "60"},
     {"--sweep", "c=1:9", "--frames", "5"},
     "f%d.png",
     {{"-c", "1"}, {"-c", "3"}, {"-c", "5"}, {"-c", "7"}, {"-c", "9"}}},
    // A random picture changes only with its parameter: every frame has the same seed.
    {"dragon curve in random colours",
     {"--type", "dragoncurve", "--scheme", "random", "--seed", "99"},
     {"--sweep", "N=1000:2000", "--frames", "3"},
     "d/%03d.bmp",
     {{"-N", "1000"}, {"-N", "1500"}, {"-N", "2000"}}},
    // Every frame starts from the same random seed, whose colours it draws.
    {"hypocycloid in random colours from a start seed",
     {"--type", "hypocycloid", "--scheme", "random", "--start-seed", "4242", "-a", "47", "-b", "23",
      "-d", "6", "-N", "20"},
     {"--sweep", "c=0.5:1.5", "--frames", "3"},
     "h%d.png",
     {{"-c", "0.5"}, {"-c", "1"}, {"-c", "1.5"}}},
    {"snowflake with two boxes at once",
     {"--row", "33", "-N", "4"},
     {"--sweep", "a=3:7", "--sweep", "c=0.5:0.6", "--frames", "3"},
     "k%d.svg",
     {{"-a", "3", "-c", "0.5"}, {"-a", "5", "-c", "0.55"}, {"-a", "7", "-c", "0.6"}}},
};

TEST(SweepTest, EveryFrameIsTheSinglePictureOfItsTexts) {
  for (const FamilyCase& c : kFamilies) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    const ProcessResult sweep =
        RunRender(Joined(Joined(c.picture, c.sweep), {"-o", c.pattern}), directory.path());
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_EQ(sweep.err, "");  // no progress line when standard error is a file
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      // Frame numbers in file names start at 1, while the index into the table starts at 0.
      const std::string name =
          FrameNamePattern::Parse(c.pattern).pattern->Name(static_cast<int>(frame + 1));
      // The same extension gives the same format, without which the bytes could not be compared:
      // for d/%03d.bmp the single picture is single.bmp.
      const std::string single = "single" + fs::path(name).extension().string();
      const ProcessResult alone =
          RunRender(Joined(Joined(c.picture, c.frames[frame]), {"-o", single}), directory.path());
      ASSERT_EQ(alone.status, 0) << alone.err;
      // Whole files are compared, so whatever is stored beside the pixels has to agree as well.
      EXPECT_EQ(ReadBytes(directory / name), ReadBytes(directory / single)) << name;
    }
  }
}

// A GIF extension is stored in blocks of at most 255 bytes, so a longer comment has to be put
// together before it can be read.
std::string Joined(const std::vector<std::string>& blocks) {
  std::string joined;
  for (const std::string& block : blocks) joined += block;
  return joined;
}

// The GIF of `path`, decoded by giflib.
DecodedGif DecodedAnimation(const fs::path& path) {
  const std::optional<DecodedGif> gif = DecodeGif(ReadBytes(path));
  // A file that cannot be decoded fails the test here and yields an animation without frames,
  // which the callers' checks of the frame count then stop at.
  EXPECT_TRUE(gif) << path;
  return gif.value_or(DecodedGif());
}

// The record in the comment before frame `k`.
PictureRecord FrameRecord(const DecodedGif& gif, std::size_t k) {
  for (const DecodedGif::Extension& extension : gif.frames.at(k).extensions) {
    // 0xFE is the GIF label of a comment extension. The first comment before the frame is taken as
    // the record.
    if (extension.code == 0xFE) return ReadRecordLine(Joined(extension.blocks));
  }
  ADD_FAILURE() << "no comment before frame " << k;
  return {};
}

TEST(SweepTest, AnimationFramesAreTheSinglePicturesOfTheirTextsAndLoop) {
  for (const FamilyCase& c : kFamilies) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    const ProcessResult sweep = RunRender(
        Joined(Joined(c.picture, c.sweep), {"--delay", "120", "-o", "anim.gif"}), directory.path());
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const DecodedGif gif = DecodedAnimation(directory / "anim.gif");
    ASSERT_EQ(gif.frames.size(), c.frames.size());
    // Played in a loop for ever, from the first frame on.
    EXPECT_EQ(gif.frames[0].extensions.at(0),
              (DecodedGif::Extension{0xFF, {"NETSCAPE2.0", std::string("\x01\x00\x00", 3)}}));
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      const ProcessResult alone = RunRender(
          Joined(Joined(c.picture, c.frames[frame]), {"-o", "single.png"}), directory.path());
      ASSERT_EQ(alone.status, 0) << alone.err;
      // The formats differ, GIF against PNG, so the decoded areas are compared instead of the
      // files.
      EXPECT_EQ(
          DescribeDifferences(DecodeArea(directory / "single.png"), DecodeArea(gif.Colours(frame))),
          "")
          << "frame " << frame + 1;
      // GIF counts delays in hundredths of a second, so the 120 milliseconds of --delay become 12.
      EXPECT_EQ(gif.frames[frame].delay, 12);
      // Each frame carries its record, whose texts are those of the frame.
      const PictureRecord record = FrameRecord(gif, frame);
      // A frame that is not part of a pile holds one generation, and its texts are read below.
      ASSERT_EQ(record.generations.size(), 1u);
      const EditTexts& texts = record.generations[0].texts;
      const std::vector<std::string>& options = c.frames[frame];
      // Options come in pairs of box and text, so the loop moves by two and needs both to be
      // present.
      for (std::size_t option = 0; option + 1 < options.size(); option += 2) {
        const std::string& box = options[option];
        // Whatever is neither -a nor -c is looked up as N. That fits the table, whose frames set
        // just these three boxes; another box there needs a branch here.
        const std::string& text = box == "-a" ? texts.a : box == "-c" ? texts.c : texts.n;
        EXPECT_EQ(text, options[option + 1]) << box << " of frame " << frame + 1;
      }
    }
  }
}

// A zoom's frames are views: each is the picture its record draws again, the first the view
// given and the last the rectangle asked for.
TEST(SweepTest, AZoomAnimationShowsInEachFrameTheViewItsRecordHolds) {
  ScratchDirectory directory;
  const std::vector<std::string> zoom = {"--row",    "11", "--sweep", "view=150:120:250:220",
                                         "--frames", "3"};
  const ProcessResult sweep = RunRender(Joined(zoom, {"-o", "zoom.gif"}), directory.path());
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const DecodedGif gif = DecodedAnimation(directory / "zoom.gif");
  ASSERT_EQ(gif.frames.size(), 3u);
  // The zoom starts from the whole area, for which the record names no view.
  EXPECT_FALSE(FrameRecord(gif, 0).view);
  EXPECT_EQ(FrameRecord(gif, 2).view, (ViewTexts{"150", "120", "250", "220", 401, 401}));
  for (std::size_t frame = 0; frame < gif.frames.size(); ++frame) {
    SCOPED_TRACE(frame);
    // The record is written out and drawn again with --from, so this also checks that it survives
    // the way through text and back.
    WriteBytes(directory / "frame.rec", WriteRecordLine(FrameRecord(gif, frame)));
    ASSERT_EQ(RunRender({"--from", "frame.rec", "-o", "frame.png"}, directory.path()).status, 0);
    EXPECT_TRUE(DecodePng(ReadBytes(directory / "frame.png")).image == gif.Colours(frame));
  }

  // Files of a poster's size, each with its print resolution; the last is the rectangle's view.
  ASSERT_EQ(
      RunRender(Joined(zoom, {"--scale", "2", "--dpi", "300", "-o", "z%d.png"}), directory.path())
          .status,
      0);
  // The last frame of the zoom asked for directly, at the same scale but without --dpi. The files
  // therefore differ in their resolution, and only the decoded images are compared.
  ASSERT_EQ(RunRender({"--row", "11", "--view", "150:120:250:220", "--scale", "2", "-o", "v.png"},
                      directory.path())
                .status,
            0);
  const RgbImage last = DecodePng(ReadBytes(directory / "z3.png")).image;
  // Scale 2 makes 2 * 401 = 802 pixels.
  EXPECT_EQ(last.width, 802);
  EXPECT_TRUE(last == DecodePng(ReadBytes(directory / "v.png")).image);
  // pHYs is the PNG chunk for the pixel density. The middle frame is looked at, so it is not
  // enough for the first or the last file to have it.
  EXPECT_NE(ReadBytes(directory / "z2.png").find("pHYs"), std::string::npos);
}

// A pile is "Generate!" pressed once per frame without "Clear": pen, seed and area carry over.
TEST(SweepTest, PileEqualsDrawingTheFramesOneAfterAnotherIntoOneArea) {
  ScratchDirectory directory;
  const std::vector<std::string> picture = {
      "--type",  "hypocycloid", "--scheme", "random", "-a",    "47",     "-b",
      "23",      "-d",          "6",        "-N",     "40",    "--seed", "5",
      "--sweep", "c=0.7:1.2",   "--frames", "3",      "--pile"};
  // The same pile is written in three ways: a name with %d gives a file after each frame, a plain
  // picture name gives the finished pile alone, and a GIF gives an animation.
  ASSERT_EQ(RunRender(Joined(picture, {"-o", "p%d.png"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(Joined(picture, {"-o", "pile.bmp"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(Joined(picture, {"-o", "pile.gif"}), directory.path()).status, 0);
  EXPECT_EQ(FileNames(directory.path()),
            (std::vector<std::string>{"p1.png", "p2.png", "p3.png", "pile.bmp", "pile.gif"}));
  const DecodedGif gif = DecodedAnimation(directory / "pile.gif");
  ASSERT_EQ(gif.frames.size(), 3u);

  // Program and state are created once, outside the loop. Making them anew for each frame would
  // restart the random colours and empty the area, and the result would no longer be a pile.
  FreshProgram program(5);
  ProgramState& state = program.state;
  EditTexts texts{"47", "23", "", "6", "1.0", "40"};
  // The steps of c=0.7:1.2 in 3 frames: the distance 0.5 divided by 2 is 0.25.
  const char* c_texts[] = {"0.7", "0.95", "1.2"};
  for (int frame = 0; frame < 3; ++frame) {
    texts.c = c_texts[frame];
    ASSERT_TRUE(ReadParameters(texts, kHypocycloid, state.params).accepted);
    RunGeneration(state, kHypocycloid, kSchemeRandom);
    // Each numbered file shows the pile as it stands after its frame, so the comparison is made
    // inside the loop, before the next generation is drawn over it.
    EXPECT_EQ(
        DescribeDifferences(ShownArea(state),
                            DecodeArea(directory / ("p" + std::to_string(frame + 1) + ".png"))),
        "")
        << "frame " << frame + 1;
  }
  // The state now holds all three frames, as the single file must.
  EXPECT_EQ(DescribeDifferences(ShownArea(state), DecodeArea(directory / "pile.bmp")), "");
}

// A pile through a view draws each frame's generation onto the raster it keeps; every frame's
// file is the one its record gives when the whole pile is drawn again through the view.
TEST(SweepTest, APileThroughAViewIsEachFrameRedrawnFromItsRecord) {
  ScratchDirectory directory;
  const std::vector<std::string> picture = {
      "--type",  "mandelbrot", "--scheme", "random",   "--view", "60:80:300:330", "--size",
      "300x250", "--sweep",    "N=10:40",  "--frames", "4",      "--pile"};
  ASSERT_EQ(RunRender(Joined(picture, {"-o", "p%d.png"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(Joined(picture, {"-o", "pile.gif"}), directory.path()).status, 0);
  const DecodedGif gif = DecodedAnimation(directory / "pile.gif");
  ASSERT_EQ(gif.frames.size(), 4u);
  for (int frame = 1; frame <= 4; ++frame) {
    const std::string name = "p" + std::to_string(frame) + ".png";
    ASSERT_EQ(RunRender({"--from", name, "-o", "again.png"}, directory.path()).status, 0);
    EXPECT_TRUE(ReadBytes(directory / name) == ReadBytes(directory / "again.png")) << frame;
    const RgbImage pixels = DecodePng(ReadBytes(directory / name)).image;
    std::vector<std::uint32_t> colours;
    for (const std::uint8_t index : gif.frames[static_cast<std::size_t>(frame - 1)].indices) {
      colours.push_back(gif.palette[index]);
    }
    EXPECT_TRUE(colours == pixels.pixels) << frame;
  }
}

TEST(SweepTest, SameFilesForEveryNumberOfWorkers) {
  ScratchDirectory directory;
  // Two boxes move together over 7 frames: N goes up by 60 / 6 = 10 while c goes up by 8 / 6.
  const std::vector<std::string> family = {"--row",   "19",       "--sweep",  "c=1:9",
                                           "--sweep", "N=60:120", "--frames", "7"};
  for (const char* workers : {"1", "2", "3"}) {
    // The number of workers goes into the folder name, j1 to j3, so that the three sets lie side
    // by side. Nothing here creates these folders; the renderer has to.
    ASSERT_EQ(
        RunRender(Joined(family, {"-j", workers, "-o", std::string("j") + workers + "/%d.png"}),
                  directory.path())
            .status,
        0);
  }
  for (int frame = 1; frame <= 7; ++frame) {
    const std::string name = "/" + std::to_string(frame) + ".png";
    const std::string one = ReadBytes(directory / ("j1" + name));
    // Without this, files that are all empty would count as equal.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(ReadBytes(directory / ("j2" + name)), one) << name;
    EXPECT_EQ(ReadBytes(directory / ("j3" + name)), one) << name;
  }
}

// A run that must fail. In the table status 2 stands for a frame whose parameters are refused and
// 3 for an arithmetic fault. The files must be listed in sorted order, as FileNames returns them.
struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* err;                 // the whole of standard error
  std::vector<std::string> files;  // what is left in the folder
};

// The values in the messages are steps of the sweeps: a=1:2 in 3 frames has 1.5 in the middle, and
// b=1:100000000 has (1 + 100000000) / 2 = 50000000.5. At b=100000000 the picture fails too, as the
// reversed sweep shows, so with -j 2 both later frames are faulty and the message must still name
// frame 2.
const FaultCase kFaults[] = {
    // Frame 2 is refused, so not even frame 1 is drawn.
    {"refused frame",
     {"--type", "corners", "--sweep", "a=1:2", "--frames", "3", "-o", "f%d.png"},
     2,
     "curvarium-render: frame 2 of 3 (a=1.5) refused:\n"
     "Error in parameter \"a\" at position: 0\n\"a\" must be integer from 1 to 200\n\n"
     "Please be sure and try again...\n",
     {}},
    {"overflow while reading a frame",
     {"--type", "hopalong", "--sweep", "a=1:2", "-M", "1e40", "--frames", "2", "-o", "f%d.png"},
     3,
     "curvarium-render: frame 1 of 2 (a=1): Floating point overflow\n",
     {}},
    // The first frame draws; the second leaves the 32-bit range at its first point.
    {"arithmetic error in a frame",
     {"--type", "hypocycloid", "-a", "1", "--sweep", "b=1:100000000", "-c", "2", "-d", "3", "-N",
      "1", "--frames", "3", "-j", "2", "-o", "f%d.png"},
     3,
     "curvarium-render: frame 2 of 3 (b=50000000.5): Invalid floating point operation\n",
     {"f1.png"}},
    {"arithmetic error in an animation",
     {"--type", "hypocycloid", "-a", "1", "--sweep", "b=1:100000000", "-c", "2", "-d", "3", "-N",
      "1", "--frames", "3", "-o", "anim.gif"},
     3,
     "curvarium-render: frame 2 of 3 (b=50000000.5): Invalid floating point operation\n",
     {"anim.gif"}},
    {"arithmetic error in the first frame of an animation",
     {"--type", "hypocycloid", "-a", "1", "--sweep", "b=100000000:1", "-c", "2", "-d", "3", "-N",
      "1", "--frames", "3", "-o", "anim.gif"},
     3,
     "curvarium-render: frame 1 of 3 (b=100000000): Invalid floating point operation\n",
     {}},
    {"arithmetic error in a pile",
     {"--type", "hypocycloid", "-a", "1", "--sweep", "b=1:100000000", "-c", "2", "-d", "3", "-N",
      "1", "--frames", "3", "--pile", "-o", "pile.png"},
     3,
     "curvarium-render: frame 2 of 3 (b=50000000.5): Invalid floating point operation\n",
     {"pile.png"}},
};

TEST(SweepTest, FaultsStopTheRunWithTheFrameNamed) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    const ProcessResult result = RunRender(c.args, directory.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(FileNames(directory.path()), c.files);
  }
  // What a stopped run wrote is its first frame, alone and as a pile.
  ScratchDirectory directory;
  ASSERT_EQ(RunRender({"--type", "hypocycloid", "-a", "1", "-b", "1", "-c", "2", "-d", "3", "-N",
                       "1", "-o", "first.png"},
                      directory.path())
                .status,
            0);
  for (const FaultCase& c : kFaults) {
    if (c.status == 3 && !c.files.empty()) {
      ASSERT_EQ(RunRender(c.args, directory.path()).status, 3);
    }
  }
  EXPECT_EQ(ReadBytes(directory / "f1.png"), ReadBytes(directory / "first.png"));
  EXPECT_EQ(
      DescribeDifferences(DecodeArea(directory / "first.png"), DecodeArea(directory / "pile.png")),
      "");
  const DecodedGif gif = DecodedAnimation(directory / "anim.gif");
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(DescribeDifferences(DecodeArea(directory / "first.png"), DecodeArea(gif.Colours(0))),
            "");
}

TEST(SweepTest, WriteFailureStopsWithStatusOne) {
  {
    // The animation fails part of the way: nothing is left, not even a part of it.
    ScratchDirectory directory;
    ProcessResult result;
    {
      // The limit lasts as long as this object, so it covers just the run of the renderer. The
      // result is declared outside the block to be checked after the limit has ended.
      const FileSizeLimit limit(20000);
      result = RunRender({"--row", "19", "--sweep", "c=1:9", "--frames", "20", "-o", "anim.gif"},
                         directory.path());
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write anim.gif: File too large"), std::string::npos)
        << result.err;
    EXPECT_EQ(FileNames(directory.path()), std::vector<std::string>{});
  }
  ScratchDirectory directory;
  // A plain file stands where the output needs a folder, so frame 1 cannot be written. The file
  // itself must still be there afterwards.
  WriteBytes(directory / "taken", "a file, not a folder");
  const ProcessResult result =
      RunRender({"--row", "19", "--sweep", "c=1:2", "--frames", "2", "-o", "taken/f%d.png"},
                directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot write taken/f1.png"), std::string::npos) << result.err;
  EXPECT_EQ(FileNames(directory.path()), std::vector<std::string>{"taken"});
}

// Runs the renderer with standard error on a pseudo-terminal; returns what it showed there.
std::string ShownOnTerminal(const std::vector<std::string>& args, const fs::path& directory) {
  int terminal = -1;
  int program_side = -1;
  // Opens both ends of a pseudo-terminal: the test reads from terminal, and the renderer gets
  // program_side as its standard error.
  if (::openpty(&terminal, &program_side, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return "";
  }
  // The vector owns the strings argv points into, so it has to stay alive and unchanged until the
  // program has been started.
  std::vector<std::string> words = Joined({CURVARIUM_RENDER}, args);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions are carried out in the child in this order, before the program is loaded. A
  // relative path in argv[0] would thus be looked up from the new folder.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_adddup2(&actions, program_side, 2);
  posix_spawn_file_actions_addclose(&actions, terminal);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, with 0 for success.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(program_side);
  // This process has closed its own copy of program_side by now. While it stayed open, the loop
  // below would go on waiting after the renderer had ended.
  std::string shown;
  if (spawned == 0) {
    char buffer[4096];
    // Everything is read before waiting for the exit, since a renderer blocked on a full terminal
    // buffer would never end. Once the other end is closed, Linux reports an error instead of 0
    // bytes, and the loop ends on either.
    ssize_t got;
    while ((got = ::read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, got);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  }
  ::close(terminal);
  return shown;
}

TEST(SweepTest, ProgressLineOnlyOnATerminalAndNotWhenQuiet) {
  ScratchDirectory directory;
  const std::vector<std::string> family = {"--row",    "19", "--sweep", "c=1:9",
                                           "--frames", "4",  "-o",      "f%d.png"};
  const std::string shown = ShownOnTerminal(family, directory.path());
  // The terminal turns the final line feed into CR LF.
  EXPECT_NE(shown.find("\rframe 4 of 4  0:0"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\n")) << shown;
  // The first line feed is the last character, so the progress is rewritten on one line and not
  // printed as a line per frame.
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
  EXPECT_EQ(ShownOnTerminal(Joined(family, {"--quiet"}), directory.path()), "");
}

}  // namespace
}  // namespace curvarium
