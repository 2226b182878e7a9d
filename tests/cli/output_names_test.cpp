// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run's files go: names as long as the system allows, and frame patterns whose %d is in
// a folder's name, which get every folder they need before anything is drawn.
#include <gtest/gtest.h>
#include <limits.h>

#include "render_process.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// Runs the renderer in fresh scratch folders and checks what it leaves there, by name and in
// places byte by byte. The listing holds folders as well as files, with paths relative to the
// scratch folder, so a folder left empty shows up too. Argument lists are built by joining options
// to a shared base with a fixed seed, which lets separate runs be compared for equal bytes.
std::vector<std::string> FilesUnder(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.push_back(fs::relative(entry.path(), directory).string());
  }
  // Directory iteration has no set order, so the names are sorted and the expected lists must be
  // in sorted order as well.
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kCorners = {"--type", "corners", "-b",     "13",
                                           "-N",     "13",      "--seed", "5"};

// The first list is taken by value, so the shared base lists are not changed by appending.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(OutputNamesTest, TheLongestNameTheSystemTakes) {
  ScratchDirectory directory;
  // With the four characters of .png the name has exactly NAME_MAX bytes. A temporary name made by
  // lengthening it would be too long for the system.
  const std::string longest = std::string(NAME_MAX - 4, 'n') + ".png";
  ASSERT_EQ(RunRender(Joined(kCorners, {"-a", "12", "-o", longest}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(Joined(kCorners, {"-a", "12", "-o", "short.png"}), directory.path()).status,
            0);
  // The same picture under a short name shows that the long name does not affect the contents.
  EXPECT_EQ(ReadBytes(directory / longest), ReadBytes(directory / "short.png"));
  EXPECT_EQ(FilesUnder(directory.path()), (std::vector<std::string>{longest, "short.png"}));
}

TEST(OutputNamesTest, EveryFramesFolderIsMadeOrTheRunRefusedBeforeDrawing) {
  const std::vector<std::string> sweep = Joined(kCorners, {"--sweep", "a=1:3", "--frames", "3"});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* taken;  // a file under a folder's name, made first
    int status;
    std::vector<std::string> left;
  };
  // The two failing cases differ in when they fail. A file in place of dir2 is found before
  // drawing, so not even dir1 is made, though frame 1 could have been written. The arithmetic
  // error arises while drawing, so the finished first frame stays. Status 1 stands for a file that
  // cannot be written and 3 for the arithmetic error.
  const Case cases[] = {
      {"a folder per frame",
       Joined(sweep, {"-o", "o/dir%d/f.png"}),
       nullptr,
       0,
       {"o", "o/dir1", "o/dir1/f.png", "o/dir2", "o/dir2/f.png", "o/dir3", "o/dir3/f.png"}},
      {"a folder per frame, deeper",
       Joined(sweep, {"-o", "o/%d/x/%%.svg"}),
       nullptr,
       0,
       {"o", "o/1", "o/1/x", "o/1/x/%.svg", "o/2", "o/2/x", "o/2/x/%.svg", "o/3", "o/3/x",
        "o/3/x/%.svg"}},
      {"a frame's folder is a file",
       Joined(sweep, {"-o", "o/dir%d/f.png"}),
       "o/dir2",
       1,
       {"o", "o/dir2"}},
      // The second frame leaves the 32-bit range: the folder of the third is not left empty.
      {"an arithmetic error",
       {"--type", "hypocycloid", "-a", "1", "--sweep", "b=1:100000000", "-c", "2", "-d", "3", "-N",
        "1", "--frames", "3", "-o", "o/dir%d/f.png"},
       nullptr,
       3,
       {"o", "o/dir1", "o/dir1/f.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    // The blocking file is put in place before the run, along with the folder above it.
    if (c.taken != nullptr) {
      fs::create_directories((directory / c.taken).parent_path());
      WriteBytes(directory / c.taken, "a file");
    }
    const ProcessResult result = RunRender(c.args, directory.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(FilesUnder(directory.path()), c.left);
    // The message names the second frame's file, since dir2 is the part of its path that is no
    // folder.
    if (c.status == 1) {
      EXPECT_EQ(result.err, "curvarium-render: cannot write o/dir2/f.png: Not a directory\n");
    }
  }
}

// The frames of a pile written as SVG, each the whole pile so far.
TEST(OutputNamesTest, APilesSvgFramesAreThePileSoFar) {
  ScratchDirectory directory;
  const std::vector<std::string> pile =
      Joined(kCorners, {"--sweep", "a=3:5", "--frames", "3", "--pile"});
  ASSERT_EQ(RunRender(Joined(pile, {"-o", "p%d.svg"}), directory.path()).status, 0);
  // Without %d all three frames share one file, which is allowed because of --pile.
  ASSERT_EQ(RunRender(Joined(pile, {"-o", "pile.svg"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(Joined(kCorners, {"-a", "3", "-o", "first.svg"}), directory.path()).status,
            0);
  // The last numbered frame equals the single pile file, and the first equals a plain picture with
  // a = 3, the start of the sweep. The size check places the second frame below the third.
  EXPECT_EQ(ReadBytes(directory / "p3.svg"), ReadBytes(directory / "pile.svg"));
  EXPECT_EQ(ReadBytes(directory / "p1.svg"), ReadBytes(directory / "first.svg"));
  EXPECT_LT(ReadBytes(directory / "p2.svg").size(), ReadBytes(directory / "p3.svg").size());
}

}  // namespace
}  // namespace curvarium
