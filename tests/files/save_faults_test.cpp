// SPDX-License-Identifier: GPL-3.0-or-later
// "Save" in a working directory where things go wrong: each fault gives its message, and
// whatever the directory held before is still there byte for byte afterwards. The log only ever
// grows by whole lines, and the only new files are the pictures the messages name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "files/picture_decoders.h"
#include "files/picture_file.h"
#include "params/example_log.h"
#include "params/scratch_directory.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// Runs the test body with `directory` as the working directory, as the window program does.
class WorkingDirectory {
 public:
  // The old directory is stored before the change. The working directory belongs to the whole
  // process, so it has to be put back before the next case or test.
  explicit WorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
    fs::current_path(directory);
  }
  ~WorkingDirectory() { fs::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path previous_;
};

// Everything under a folder: files with their bytes, links with their targets, folders.
struct Entry {
  // The type takes part in the comparison, so a file replaced by a link or folder counts as
  // changed even if the content matches. Content stays empty for folders and other kinds.
  fs::file_type type;
  std::string content;
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const fs::path& root) {
  Snapshot snapshot;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    // The status of the link itself is taken, not of its target, so a link to a device is recorded
    // by its target path and the device is never read.
    const fs::file_type type = item.symlink_status().type();
    std::string content;
    if (type == fs::file_type::regular) content = ReadBytes(item.path());
    if (type == fs::file_type::symlink) content = fs::read_symlink(item.path()).string();
    snapshot[fs::relative(item.path(), root).string()] = {type, content};
  }
  return snapshot;
}

ParameterSet Params() {
  ParameterSet params;
  params.PictureType = 5;
  params.ParamA = Real6(5.0_x);
  params.ParamB = Real6(3.0_x);
  params.ParamC = Real6(1.0_x);
  params.ParamD = Real6(200.0_x);
  params.ParamM = Real6(-0.125_x);
  params.ParamN = 5000;
  params.ColorScheme = 1;
  return params;
}

ClientSurface Picture() {
  ClientSurface surface;
  // Both ranges include their ends, giving the 401 x 401 pixels that the saved pictures are
  // checked for.
  for (int y = 10; y <= 410; ++y) {
    for (int x = 10; x <= 410; ++x) surface.SetPixel(x, y, (x * y) % 3 == 0 ? kBlue : kWhite);
  }
  return surface;
}

// Arbitrary bytes, all 256 values, no line end at the close: an append must keep them all.
std::string MegabyteOfLog() {
  // The fixed seed gives the same log on every run.
  std::mt19937 bytes(20240601);
  std::string log(1 << 20, '\0');
  for (char& c : log) c = static_cast<char>(bytes() & 0xFF);
  log.back() = 'x';
  return log;
}

// This is what one save must append, made from the same parameters that Press saves.
const std::string kLine = ExampleLogLine(Params()) + "\r\n";

struct Case {
  const char* fault;
  // Runs before the first snapshot, so whatever it creates counts as earlier content that must
  // survive.
  std::function<void()> prepare;  // in the working directory
  std::optional<rlim_t> size_limit;
  // What each press of "Save" shows: the confirmation or the error text.
  std::vector<std::string> outcomes;
  // The total over all presses. It can be 1 even when the outcome is an error, because the log
  // line is written before the picture fails.
  int lines_added;
};

// Both endings become text for one comparison. An error of another kind is recorded as a failure
// here, and its message is still compared.
std::string Press() {
  try {
    return SaveExample(Params(), Picture());
  } catch (const RunError& error) {
    EXPECT_EQ(error.kind(), RunError::Kind::kFile) << error.what();
    return error.what();
  }
}

TEST(SaveFaultsTest, EachFaultGivesItsMessageAndLosesNothing) {
  const std::string megabyte = MegabyteOfLog();
  // A limit equal to the log's size leaves no room for even one more byte, hence EFBIG. Writing to
  // /dev/full fails as on a full disk, though opening it succeeds.
  const Case cases[] = {
      {"examples.txt is a folder",
       [] {
         fs::create_directory("examples.txt");
         WriteBytes("examples.txt/inside", "kept");
       },
       std::nullopt,
       {"File access denied"},
       0},
      {"examples.txt links to a full device",
       [] { fs::create_symlink("/dev/full", "examples.txt"); },
       std::nullopt,
       {"Disk full"},
       0},
      {"a folder takes the first picture name",
       [] {
         fs::create_directory("pic001.bmp");
         WriteBytes("pic001.bmp/inside", "kept");
       },
       std::nullopt,
       {"File pic002.bmp was saved!"},
       1},
      {"all 999 picture names are taken",
       [] {
         // Each file gets its own content, so overwriting or swapping any of them shows.
         for (int number = 1; number <= kLastPictureNumber; ++number) {
           WriteBytes(PictureFileName(number), "picture " + std::to_string(number));
         }
       },
       std::nullopt,
       {kNoFreePictureNameText},
       1},
      {"a log of one megabyte",
       [&] { WriteBytes("examples.txt", megabyte); },
       std::nullopt,
       {"File pic001.bmp was saved!"},
       1},
      {"a log of one megabyte that cannot grow",
       [&] { WriteBytes("examples.txt", megabyte); },
       megabyte.size(),
       {"I/O error " + std::to_string(EFBIG)},
       0},
      {"room for the log line but not for the picture",
       [] { WriteBytes("examples.txt", "earlier\r\n"); },
       100000,
       {"Stream write error"},
       1},
      {"two saves in a row",
       [] {},
       std::nullopt,
       {"File pic001.bmp was saved!", "File pic002.bmp was saved!"},
       2},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Declared outside the inner block, so the directory still exists when the working directory
    // is restored, and the checks can read from it.
    ScratchDirectory directory;
    Snapshot before;
    std::vector<std::string> outcomes;
    {
      const WorkingDirectory working(directory.path());
      c.prepare();
      before = Take(directory.path());
      std::optional<FileSizeLimit> limit;
      // The limit is set only after the preparation and the first snapshot, so it bears on the
      // saves and not on the setup.
      if (c.size_limit) limit.emplace(*c.size_limit);
      for (std::size_t press = 0; press < c.outcomes.size(); ++press) outcomes.push_back(Press());
    }
    EXPECT_EQ(outcomes, c.outcomes);

    Snapshot after = Take(directory.path());
    // Entries found again are removed from the second snapshot, so what remains at the end is new.
    for (const auto& [name, entry] : before) {
      const auto found = after.find(name);
      if (found == after.end()) {
        ADD_FAILURE() << name << " is gone";
        continue;
      }
      // Only a regular log file may have grown. A folder or a link in its place must be unchanged,
      // like everything else.
      if (name == kExampleLogName && entry.type == fs::file_type::regular) {
        std::string lines;
        for (int i = 0; i < c.lines_added; ++i) lines += kLine;
        EXPECT_TRUE(found->second.content == entry.content + lines)
            << "the log is not its old bytes followed by " << c.lines_added << " lines";
      } else {
        EXPECT_TRUE(found->second == entry) << name << " changed";
      }
      after.erase(found);
    }

    // New are only the pictures the messages name, whole, and the log when it was missing.
    std::vector<std::string> pictures;
    for (const std::string& outcome : outcomes) {
      // In "File pic001.bmp was saved!" the name starts after 5 characters and is 10 long.
      if (outcome.ends_with(" was saved!")) pictures.push_back(outcome.substr(5, 10));
    }
    for (const std::string& picture : pictures) {
      const std::optional<RgbImage> image = DecodeBmp(ReadBytes(directory / picture));
      // The lines below dereference the image, so a picture that cannot be decoded ends the test
      // here.
      ASSERT_TRUE(image) << picture;
      EXPECT_EQ(image->width, 401) << picture;
      EXPECT_EQ(image->height, 401) << picture;
      after.erase(picture);
    }
    if (pictures.size() == 2) {
      EXPECT_EQ(ReadBytes(directory / pictures[0]), ReadBytes(directory / pictures[1]));
    }
    if (!before.contains(kExampleLogName) && c.lines_added > 0) {
      std::string lines;
      for (int i = 0; i < c.lines_added; ++i) lines += kLine;
      // If the log is missing, the lookup adds an empty entry and the comparison fails instead of
      // reading a missing element.
      EXPECT_EQ(after[kExampleLogName].content, lines);
      after.erase(kExampleLogName);
    }
    // A partly written picture would show up here, since an error message names no picture to
    // remove from the snapshot.
    for (const auto& [name, entry] : after) ADD_FAILURE() << "unexpected new entry " << name;
  }
}

}  // namespace
}  // namespace curvarium
