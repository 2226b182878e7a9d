// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "params/scratch_directory.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(OutputFileTest, TheNameGetsTheNewBytesOnlyWhenTheyAreComplete) {
  ScratchDirectory directory;
  const fs::path target = directory / "x.png";
  WriteBytes(target, "old picture");
  // Someone else's file under the name a partial file would take first.
  const std::string taken = "x.png.part-" + std::to_string(::getpid());
  WriteBytes(directory / taken, "not ours");

  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "piece " + std::to_string(i) + " of many;";
  {
    OutputFile file(target);
    for (std::size_t at = 0; at < bytes.size(); at += 1000) file.Write(bytes.substr(at, 1000));
    EXPECT_EQ(ReadBytes(target), "old picture");
    file.Commit();
  }
  EXPECT_TRUE(ReadBytes(target) == bytes);
  EXPECT_EQ(ReadBytes(directory / taken), "not ours");
  EXPECT_EQ(Names(directory.path()), (std::set<std::string>{"x.png", taken}));

  // Given up before it was complete: the old file stays and no partial file remains; given
  // up before anything was written, not even a link's target is touched.
  fs::create_symlink("x.png", directory / "link.png");
  {
    OutputFile file(target);
    file.Write(std::string(200000, 'y'));
  }
  {
    OutputFile file(directory / "link.png");
    file.Write("a few bytes");
  }
  { OutputFile file(directory / "new.png"); }
  EXPECT_TRUE(ReadBytes(target) == bytes);
  EXPECT_EQ(Names(directory.path()), (std::set<std::string>{"link.png", "x.png", taken}));

  // A link is written through.
  WriteOutputFile(directory / "link.png", "through the link");
  EXPECT_EQ(ReadBytes(target), "through the link");
  EXPECT_TRUE(fs::is_symlink(directory / "link.png"));
}

TEST(OutputFileTest, FailuresNameTheFileAndTheSystemsReason) {
  ScratchDirectory directory;
  fs::create_directory(directory / "folder.png");
  fs::create_symlink("/dev/full", directory / "full.png");
  const struct {
    const char* name;
    std::size_t size;
    const char* reason;
  } cases[] = {
      {"missing/x.png", 10, "No such file or directory"},
      {"folder.png", 10, "Is a directory"},
      {"full.png", 10, "No space left on device"},  // found when the bytes are written out
      {"full.png", 1 << 20, "No space left on device"},
  };
  const std::set<std::string> before = Names(directory.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = directory / c.name;
    try {
      WriteOutputFile(path, std::string(c.size, 'z'));
      ADD_FAILURE() << "no error";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write " + path.string() + ": " + c.reason);
    }
    EXPECT_EQ(Names(directory.path()), before);
  }
}

}  // namespace
}  // namespace curvarium
