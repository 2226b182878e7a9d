// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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

TEST(OutputFileTest, AGivenLinkIsWrittenBesideItsFileAndAProgramsNameReplacesTheLink) {
  ScratchDirectory directory;
  fs::create_directory(directory / "pictures");
  fs::create_directory(directory / "links");
  const fs::path real = directory / "pictures" / "real.png";
  WriteBytes(real, "old picture");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A chain of links, the second one relative to its own folder.
  fs::create_symlink("../pictures/real.png", directory / "links" / "second.png");
  fs::create_symlink(directory / "links" / "second.png", directory / "given.png");

  WriteOutputFile(directory / "given.png", "through two links");
  EXPECT_EQ(ReadBytes(real), "through two links");
  EXPECT_TRUE(fs::is_symlink(directory / "given.png"));
  EXPECT_TRUE(fs::is_symlink(directory / "links" / "second.png"));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(directory / "pictures"), (std::set<std::string>{"real.png"}));

  // A link into /proc stands for an open file (as /dev/stdout does): written in place, the file
  // keeps its inode, so whoever holds it open sees the bytes.
  const fs::path held = directory / "held.png";
  const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ::fstat(fd, &before);
  fs::create_symlink("/proc/self/fd/" + std::to_string(fd), directory / "descriptor.png");
  WriteOutputFile(directory / "descriptor.png", "to the open file");
  struct stat after {};
  ASSERT_EQ(::stat(held.c_str(), &after), 0);
  ::close(fd);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(held), "to the open file");

  // A name the program chose: the link is replaced, what it points to is never touched, and a
  // dangling link creates nothing where it points.
  fs::create_directory(directory / "batch");
  fs::create_symlink(real, directory / "batch" / "0001.png");
  fs::create_symlink(directory / "nowhere.png", directory / "batch" / "0002.png");
  for (const char* name : {"0001.png", "0002.png"}) {
    OutputFile file(directory / "batch" / name, OutputFile::Links::kReplace);
    file.Write(std::string("picture ") + name);
    file.Commit();
    EXPECT_FALSE(fs::is_symlink(directory / "batch" / name));
    EXPECT_EQ(ReadBytes(directory / "batch" / name), std::string("picture ") + name);
  }
  EXPECT_EQ(ReadBytes(real), "through two links");
  EXPECT_FALSE(fs::exists(directory / "nowhere.png"));
}

TEST(OutputFileTest, AWriteThroughALinkThatFailsLeavesTheOldFileWhole) {
  ScratchDirectory directory;
  const fs::path real = directory / "real.png";
  WriteBytes(real, "old picture");
  fs::create_symlink("real.png", directory / "link.png");
  // A file size limit stands in for a full disk: writes beyond it fail with EFBIG.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*const old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 256 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteOutputFile(directory / "link.png", std::string(1 << 20, 'z'));
  } catch (const OutputError& error) {
    message = error.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(message, "cannot write " + (directory / "link.png").string() + ": File too large");
  EXPECT_EQ(ReadBytes(real), "old picture");
  EXPECT_EQ(Names(directory.path()), (std::set<std::string>{"link.png", "real.png"}));
}

TEST(OutputFileTest, AFolderThatTakesNoFileIsFoundBeforeAnythingIsWritten) {
  ScratchDirectory directory;
  fs::create_directory(directory / "folder.png");
  WriteBytes(directory / "file", "");
  fs::create_symlink("missing/x.png", directory / "astray.png");
  fs::create_symlink("/dev/null", directory / "null.png");
  const struct {
    const char* name;
    const char* reason;  // nothing: accepted
  } cases[] = {
      {"missing/x.png", "No such file or directory"},
      {"file/x.png", "Not a directory"},
      {"folder.png", "Is a directory"},
      {"astray.png", "No such file or directory"},
      {"null.png", nullptr},
      {"new.png", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = directory / c.name;
    if (c.reason == nullptr) {
      EXPECT_NO_THROW(CheckOutputFolder(path));
      continue;
    }
    try {
      CheckOutputFolder(path);
      ADD_FAILURE() << "no error";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write " + path.string() + ": " + c.reason);
    }
  }
}

}  // namespace
}  // namespace curvarium
