// SPDX-License-Identifier: GPL-3.0-or-later
// Batches run as a program: one picture per line, named by its line number, equal to the
// single picture of the same parameters; failing lines listed at the end without stopping the
// others; the same files for every number of workers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "params/picture_record.h"
#include "render_process.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The record of one generation on a fresh program.
std::string RecordLine(std::int32_t type, std::int32_t scheme, const EditTexts& texts,
                       std::vector<std::uint32_t> reseeds = {}) {
  GenerationRecord generation;
  generation.reseeds = std::move(reseeds);
  generation.picture_type = type;
  generation.color_scheme = scheme;
  generation.texts = texts;
  generation.pen_x = 400;  // where the first paint leaves the pen
  generation.pen_y = 401;
  return WriteRecordLine({{generation}});
}

const EditTexts kEpicycloidTexts{"42", "13", "2", "7", "1.0", "113"};
const EditTexts kRefusedCorners{"0", "13", "2", "7", "1.0", "113"};
// Leaves the 32-bit range at its first point.
const EditTexts kErringHypocycloid{"1", "100000000", "2", "3", "1.0", "1"};

TEST(BatchTest, EveryLineToItsOwnFileAndTheFailuresListedAtTheEnd) {
  ScratchDirectory directory;
  const std::string lines[] = {
      "# a comment",
      RecordLine(kEpicycloid, kSchemeInOrder, kEpicycloidTexts),
      "",
      "(0, 1, 2) is no picture",
      RecordLine(kCorners, kSchemeGroups, kRefusedCorners),
      RecordLine(kHypocycloid, kSchemeGroups, kErringHypocycloid),
      RecordLine(kDragonCurve, kSchemeRandom, {"1", "1", "1", "1", "1", "300"}, {77}) + "\r",
      "   # an indented comment",
      // Lines as "Save" appends them to examples.txt; they keep no seed.
      "(4, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,1),",
      "(8,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,     300,2),\r",
  };
  std::string batch;
  for (const std::string& line : lines) batch += line + "\n";
  WriteBytes(directory / "batch.txt", batch);

  const ProcessResult result =
      RunRender({"--batch", "batch.txt", "--seed", "78", "-o", "out"}, directory.path());
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err,
            "curvarium-render: batch.txt:4: neither a Curvarium record nor an examples.txt line\n"
            "curvarium-render: batch.txt:5: refused:\n"
            "Error in parameter \"a\" at position: 0\n\"a\" must be integer from 1 to 200\n\n"
            "Please be sure and try again...\n"
            "curvarium-render: batch.txt:6: Invalid floating point operation\n"
            "curvarium-render: note: 2 lines were examples.txt lines, which keep six decimals and "
            "no seed: the pictures may differ from the ones saved\n");
  // The erring line keeps what it drew before the error, as a single picture does.
  EXPECT_EQ(FileNames(directory / "out"),
            (std::vector<std::string>{"0002.png", "0006.png", "0007.png", "0009.png", "0010.png"}));

  struct Single {
    const char* file;
    std::vector<std::string> args;
  };
  const Single singles[] = {
      {"0002.png",
       {"--type", "4", "--scheme", "1", "-a", "42", "-b", "13", "-c", "2", "-d", "7", "-N", "113"}},
      {"0006.png", {"--type", "5", "-a", "1", "-b", "100000000", "-c", "2", "-d", "3", "-N", "1"}},
      {"0007.png",
       {"--type", "8", "--scheme", "2", "-a", "1", "-b", "1", "-c", "1", "-d", "1", "-M", "1", "-N",
        "300", "--seed", "77"}},
      {"0009.png",
       {"--type", "4", "--scheme", "1", "-a", "42.000000", "-b", "13.000000", "-c", "2.000000",
        "-d", "7.000000", "-M", "1.000000", "-N", "113"}},
      // The clock reseeds of a log line give the batch's seed.
      {"0010.png",
       {"--type", "8", "--scheme", "2", "-a", "1.000000", "-b", "1.000000", "-c", "1.000000", "-d",
        "1.000000", "-M", "1.000000", "-N", "300", "--seed", "78"}},
  };
  for (const Single& single : singles) {
    std::vector<std::string> args = single.args;
    args.insert(args.end(), {"-o", "single.png"});
    RunRender(args, directory.path());
    EXPECT_EQ(ReadBytes(directory / "out" / single.file), ReadBytes(directory / "single.png"))
        << single.file;
  }
}

// A logged line is checked as --from checks it: one whose type or scheme the lists do not hold
// is refused with its number, and the lines after it are still drawn.
TEST(BatchTest, LoggedLinesOutsideTheListsAreRefusedOneByOne) {
  ScratchDirectory directory;
  WriteBytes(directory / "batch.txt",
             "(4, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,1),\n"
             "(9, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,1),\n"
             "(4, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,99),\n" +
                 RecordLine(kEpicycloid, kSchemeInOrder, kEpicycloidTexts) + "\n");
  const ProcessResult result =
      RunRender({"--batch", "batch.txt", "--seed", "1", "-o", "out"}, directory.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "curvarium-render: batch.txt:2: picture type 9 is not one of 0 to 8\n"
            "curvarium-render: batch.txt:3: colour scheme 99 is not one of 0 to 6\n"
            "curvarium-render: note: 1 line was an examples.txt line, which keeps six decimals "
            "and no seed: the pictures may differ from the ones saved\n");
  EXPECT_EQ(FileNames(directory / "out"), (std::vector<std::string>{"0001.png", "0004.png"}));
}

TEST(BatchTest, SameFilesForEveryNumberOfWorkers) {
  ScratchDirectory directory;
  std::string batch;
  for (int n = 1; n <= 9; ++n) {
    batch +=
        RecordLine(kEpicycloid, kSchemeRandom, {"42", std::to_string(n), "2", "7", "1.0", "20"}) +
        "\n";
  }
  WriteBytes(directory / "batch.txt", batch);
  for (const char* workers : {"1", "3"}) {
    ASSERT_EQ(RunRender({"--batch", "batch.txt", "--format", "svg", "-j", workers, "-o",
                         std::string("j") + workers},
                        directory.path())
                  .status,
              0);
  }
  ASSERT_EQ(FileNames(directory / "j1").size(), 9u);
  for (const std::string& name : FileNames(directory / "j1")) {
    EXPECT_EQ(ReadBytes(directory / "j3" / name), ReadBytes(directory / "j1" / name)) << name;
  }
}

TEST(BatchTest, FileFaultsStopWithStatusOne) {
  ScratchDirectory directory;
  WriteBytes(directory / "batch.txt",
             RecordLine(kEpicycloid, kSchemeGroups, kEpicycloidTexts) + "\n");
  WriteBytes(directory / "taken", "a file, not a folder");
  ProcessResult result = RunRender({"--batch", "missing.txt", "-o", "out"}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "curvarium-render: cannot read missing.txt: No such file or directory\n");
  result = RunRender({"--batch", "batch.txt", "-o", "taken"}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "curvarium-render: cannot write into taken: Not a directory\n");
  EXPECT_EQ(FileNames(directory.path()), (std::vector<std::string>{"batch.txt", "taken"}));
}

TEST(BatchTest, LinksInTheFolderAreReplacedNeverWrittenThrough) {
  ScratchDirectory directory;
  WriteBytes(directory / "batch.txt",
             RecordLine(kEpicycloid, kSchemeGroups, kEpicycloidTexts) + "\n" +
                 RecordLine(kEpicycloid, kSchemeGroups, kEpicycloidTexts) + "\n" +
                 RecordLine(kCorners, kSchemeGroups, kRefusedCorners) + "\n");
  WriteBytes(directory / "secret.txt", "not a picture");
  WriteBytes(directory / "kept.txt", "not a picture either");
  fs::create_directory(directory / "out");
  fs::create_symlink("../secret.txt", directory / "out" / "0001.png");
  fs::create_symlink("../nowhere.png", directory / "out" / "0002.png");
  fs::create_symlink("../kept.txt", directory / "out" / "0003.png");
  const ProcessResult result = RunRender({"--batch", "batch.txt", "-o", "out"}, directory.path());
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(ReadBytes(directory / "secret.txt"), "not a picture");
  EXPECT_EQ(ReadBytes(directory / "kept.txt"), "not a picture either");
  EXPECT_FALSE(fs::exists(directory / "nowhere.png"));
  EXPECT_EQ(FileNames(directory / "out"), (std::vector<std::string>{"0001.png", "0002.png"}));
  for (const char* name : {"0001.png", "0002.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(directory / "out" / name))) << name;
    EXPECT_FALSE(DecodeArea(directory / "out" / name).empty()) << name;
  }
}

TEST(BatchTest, ASecondBatchIntoALockedFolderIsRefusedBeforeItDraws) {
  ScratchDirectory directory;
  WriteBytes(directory / "batch.txt",
             RecordLine(kEpicycloid, kSchemeGroups, kEpicycloidTexts) + "\n");
  fs::create_directory(directory / "out");
  WriteBytes(directory / "out" / "0001.png", "the running batch's picture");
  // The lock another batch holds while it runs.
  const int running = ::open((directory / "out").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
  const ProcessResult second = RunRender({"--batch", "batch.txt", "-o", "out"}, directory.path());
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err,
            "curvarium-render: cannot write into out: another batch is writing into it; give "
            "another folder or wait until it ends\n");
  EXPECT_EQ(ReadBytes(directory / "out" / "0001.png"), "the running batch's picture");
  ::close(running);
  // Once the first has ended, the folder is free.
  EXPECT_EQ(RunRender({"--batch", "batch.txt", "-o", "out"}, directory.path()).status, 0);
  EXPECT_FALSE(DecodeArea(directory / "out" / "0001.png").empty());
}

}  // namespace
}  // namespace curvarium
