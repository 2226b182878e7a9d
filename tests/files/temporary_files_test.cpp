// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temporary_files.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "files/atomic_file.h"
#include "files/output_file.h"
#include "params/scratch_directory.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// The temporary name is short and hidden, so a name as long as the system allows works, and
// a temporary file an earlier run left under the name this process would take first is left
// as it is, neither reused nor taken for a picture.
TEST(TemporaryFilesTest, LongestNamesWorkAndEarlierTemporariesAreLeftAlone) {
  ScratchDirectory directory;
  const std::string longest = std::string(NAME_MAX - 4, 'n') + ".svg";
  ASSERT_EQ(longest.size(), 255u);
  std::vector<std::string> stale;
  for (int n = 0; n < 3; ++n) {
    stale.push_back(".curvarium-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".part");
    WriteBytes(directory / stale.back(), "left by a killed run");
  }
  WriteOutputFile(directory / longest, "the picture");
  EXPECT_EQ(ReadBytes(directory / longest), "the picture");
  for (const std::string& name : stale) {
    EXPECT_EQ(ReadBytes(directory / name), "left by a killed run") << name;
  }
  EXPECT_EQ(NamesIn(directory.path()).size(), stale.size() + 1);

  AtomicFile file;
  ASSERT_EQ(file.Create(directory / longest), 0);
  for (const std::string& name : NamesIn(directory.path())) {
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name == longest || name.starts_with(".curvarium-")) << name;
  }
}

// What a signal handler does: every temporary file being written goes, placed files stay, and
// slots are given back when their file is done with.
TEST(TemporaryFilesTest, RegisteredTemporariesAreRemovedAndFinishedOnesForgotten) {
  ScratchDirectory directory;
  {
    std::vector<std::unique_ptr<OutputFile>> open;
    for (int n = 0; n < 3; ++n) {
      open.push_back(std::make_unique<OutputFile>(directory / ("f" + std::to_string(n) + ".png")));
      open.back()->Write(std::string(100000, 'x'));
    }
    WriteOutputFile(directory / "done.png", "placed");
    EXPECT_EQ(NamesIn(directory.path()).size(), 4u);
    RemoveRegisteredTemporaries();
    EXPECT_EQ(NamesIn(directory.path()), std::vector<std::string>{"done.png"});
  }
  EXPECT_EQ(ReadBytes(directory / "done.png"), "placed");

  // Slots come back: far more files than the table holds, one after another, each removable.
  for (int n = 0; n < 3 * kMostRegisteredTemporaries; ++n) {
    OutputFile file(directory / "again.png");
    file.Write(std::string(100000, 'y'));
    if (n % kMostRegisteredTemporaries == 0) {
      RemoveRegisteredTemporaries();
      for (const std::string& name : NamesIn(directory.path())) {
        EXPECT_FALSE(name.starts_with(".")) << n;
      }
    } else {
      file.Commit();
    }
  }
  // A full table leaves files unregistered but still written.
  std::vector<int> slots;
  for (int slot; (slot = RegisterTemporary(directory / "taken")) >= 0;) slots.push_back(slot);
  EXPECT_EQ(slots.size(), static_cast<std::size_t>(kMostRegisteredTemporaries));
  WriteOutputFile(directory / "unregistered.png", "still written");
  EXPECT_EQ(ReadBytes(directory / "unregistered.png"), "still written");
  for (const int slot : slots) UnregisterTemporary(slot);
  EXPECT_EQ(RegisterTemporary(std::string(PATH_MAX, 'p')), -1);
}

}  // namespace
}  // namespace curvarium
