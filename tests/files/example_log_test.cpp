// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/errors.h"
#include "files/example_log_file.h"
#include "params/number_conversion.h"
#include "params/scratch_directory.h"

namespace curvarium {
namespace {

// Writes parameter sets as lines of examples.txt, reads such lines back and checks what an append
// leaves on disk when it works and when it fails. Params builds the set from values rounded to
// Real6, ExampleLogLine formats it, and ReadExampleLogLine returns the type, the scheme and six
// texts. The file tests work in scratch directories, and failures must arrive as RunError with the
// file layer's text.
ParameterSet Params(std::int32_t type, Extended a, Extended b, Extended c, Extended d, Extended m,
                    std::int32_t n, std::int32_t scheme) {
  ParameterSet params;
  params.PictureType = type;
  params.ParamA = Real6(a);
  params.ParamB = Real6(b);
  params.ParamC = Real6(c);
  params.ParamD = Real6(d);
  params.ParamM = Real6(m);
  params.ParamN = n;
  params.ColorScheme = scheme;
  return params;
}

TEST(ExampleLogTest, LineHasTheShapeOfATableRow) {
  struct Case {
    ParameterSet params;
    std::string line;
  };
  // Reals take at least ten characters with six decimals and the count at least eight, so 12345.5
  // needs twelve and the smallest 32-bit count eleven. Type and scheme have no padding.
  const Case cases[] = {
      {ParameterSet{}, "(0,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,       0,0),"},
      {Params(0, 1, 1, 1, 1, 1, 2000, 0),
       "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),"},
      // The sign sits inside the field; a wider value widens it.
      {Params(0, -1.5_x, 12345.5_x, -12345.5_x, 0, 0, 0, 0),
       "(0, -1.500000,12345.500000,-12345.500000,  0.000000,  0.000000,       0,0),"},
      {Params(8, 3, 1, 0.5_x, 1, 1, 1000000, 6),
       "(8,  3.000000,  1.000000,  0.500000,  1.000000,  1.000000, 1000000,6),"},
      // Stored reals print rounded to the sixth decimal.
      {Params(7, 1.95_x, 0.001_x, 0.6_x, 0.0000004_x, 0.0000016_x, -5, 2),
       "(7,  1.950000,  0.001000,  0.600000,  0.000000,  0.000002,      -5,2),"},
      {Params(-1, 0, 0, 0, 0, 0, -2147483647 - 1, -1),
       "(-1,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,-2147483648,-1),"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExampleLogLine(c.params), c.line);
}

TEST(ExampleLogTest, LogLinesReadBackAsTypeSchemeAndBoxTexts) {
  struct Case {
    std::string line;
    std::optional<LoggedExample> read;
  };
  // Padding is dropped and the digits stay as text. 1e20 comes back 51380224 smaller because Real6
  // had already rounded it before the line was written. The refused lines include a lost closing
  // comma, a wrong number of fields, a blank inside a number and a fraction in the count.
  const Case cases[] = {
      {ExampleLogLine(Params(4, 42, 13, 2, 7, 0.000001_x, 113, 1)) + "\r\n",
       LoggedExample{4, 1, {"42.000000", "13.000000", "2.000000", "7.000000", "0.000001", "113"}}},
      {ExampleLogLine(Params(0, -1.5_x, 12345.5_x, -12345.5_x, 0, 1e20_x, 1000000, 6)),
       LoggedExample{0,
                     6,
                     {"-1.500000", "12345.500000", "-12345.500000", "0.000000",
                      "99999999999948619776.000000", "1000000"}}},
      {"(9,1,2,3,4,5,6,-1),", LoggedExample{9, -1, {"1", "2", "3", "4", "5", "6"}}},
      {"", std::nullopt},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0)", std::nullopt},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),", std::nullopt},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,  1.0000,    2000,0),",
       std::nullopt},
      {"(0,  1.000000,  1.0 0000,  1.000000,  1.000000,  1.000000,    2000,0),", std::nullopt},
      {"(0,  1.000000,          ,  1.000000,  1.000000,  1.000000,    2000,0),", std::nullopt},
      {"(0,  1.000000,  x,  1.000000,  1.000000,  1.000000,    2000,0),", std::nullopt},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,  2000.5,0),", std::nullopt},
      {"( 0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),", std::nullopt},
      {"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,red),", std::nullopt},
      {"curvarium-record/1 type=hopalong", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<LoggedExample> read = ReadExampleLogLine(c.line);
    // Stops the test on a mismatch, since the code below reads c.read without a check of its own.
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.line;
    if (!read) continue;
    EXPECT_EQ(read->picture_type, c.read->picture_type) << c.line;
    EXPECT_EQ(read->color_scheme, c.read->color_scheme) << c.line;
    EXPECT_EQ(read->texts, c.read->texts) << c.line;
  }
}

TEST(ExampleLogTest, HugeValuesAreWrittenFaithfully) {
  for (Extended value : {1e20_x, -3.5e30_x, Real6::Largest()}) {
    const Real6 stored(value);
    const std::string line = ExampleLogLine(Params(0, stored, 0, 0, 0, 0, 0, 0));
    // The field begins after "(0," at index 3 and runs to the next comma; a type of more than one
    // digit would shift it.
    const std::string field = line.substr(3, line.find(',', 3) - 3);
    // Compared with the stored value, because rounding to Real6 may change the input but writing
    // the text may not.
    EXPECT_EQ(ConvertReal(field).value, Extended(stored)) << field;
  }
}

TEST(ExampleLogTest, AppendCreatesTheLogAndKeepsWhatItHeld) {
  ScratchDirectory directory;
  const std::string first =
      "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),\r\n";
  AppendExample(Params(0, 1, 1, 1, 1, 1, 2000, 0), directory.path());
  EXPECT_EQ(ReadBytes(directory / "examples.txt"), first);

  // Existing text, even without a final line end, stays as it is.
  WriteBytes(directory / "examples.txt", "notes\r\nno line end");
  const ParameterSet params = Params(2, 1, 1, 1, 1, 0.000001_x, 20, 0);
  AppendExample(params, directory.path());
  AppendExample(params, directory.path());
  const std::string line = ExampleLogLine(params) + "\r\n";
  // The new line starts right after the old text: the append puts no line break in front.
  EXPECT_EQ(ReadBytes(directory / "examples.txt"), "notes\r\nno line end" + line + line);
}

TEST(ExampleLogTest, WorkingDirectoryByDefault) {
  ScratchDirectory directory;
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is set back before the check.
  std::filesystem::current_path(directory.path());
  AppendExample(ParameterSet{});
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadBytes(directory / "examples.txt"),
            "(0,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,       0,0),\r\n");
}

TEST(ExampleLogTest, FailuresRaiseTheFileLayerText) {
  struct Case {
    const char* what;
    // Sets up one failure inside the scratch directory and returns the folder to append in.
    std::function<std::filesystem::path(const ScratchDirectory&)> prepare;
    std::string text;
  };
  const Case cases[] = {
      {"a folder named examples.txt",
       [](const ScratchDirectory& d) {
         std::filesystem::create_directory(d / "examples.txt");
         return d.path();
       },
       "File access denied"},
      {"a link to a full device",
       [](const ScratchDirectory& d) {
         // Writes to /dev/full fail with no space left, although opening it succeeds.
         std::filesystem::create_symlink("/dev/full", d / "examples.txt");
         return d.path();
       },
       "Disk full"},
      {"a missing folder", [](const ScratchDirectory& d) { return d / "missing"; },
       "File not found"},
      {"a file in place of the folder",
       [](const ScratchDirectory& d) {
         // The system has a separate error for a path that runs through a plain file, yet the text
         // expected is the same as for a missing folder.
         WriteBytes(d / "plain", "x");
         return d / "plain";
       },
       "File not found"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const std::filesystem::path where = c.prepare(directory);
    try {
      AppendExample(ParameterSet{}, where);
      // Reached when nothing was thrown; the failure is noted and the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.what(), c.text) << c.what;
      EXPECT_EQ(error.kind(), RunError::Kind::kFile) << c.what;
    }
  }
}

TEST(ExampleLogTest, FailedWriteKeepsEveryByteOfTheLog) {
  ScratchDirectory directory;
  const std::string kept =
      "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),\r\n";
  WriteBytes(directory / "examples.txt", kept);
  {
    // The limit equals the size the log already has, so the append cannot add a single byte.
    FileSizeLimit limit(kept.size());
    try {
      AppendExample(ParameterSet{}, directory.path());
      ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
      // This error is reported by its number, unlike the full disk, which has a text.
      EXPECT_EQ(error.what(), "I/O error " + std::to_string(EFBIG));
    }
  }
  EXPECT_EQ(ReadBytes(directory / "examples.txt"), kept);
}

TEST(ExampleLogTest, LogIsClosedOnEveryPath) {
  ScratchDirectory directory;
  // The link is followed on opening, so a descriptor left open would point at /dev/full and not at
  // examples.txt.
  std::filesystem::create_symlink("/dev/full", directory / "examples.txt");
  std::filesystem::create_directory(directory / "writable");
  // The files this process still holds open, by what their descriptors point at.
  const auto open_targets = [] {
    std::vector<std::string> targets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      // The form with an error code does not throw for a descriptor that cannot be read; such an
      // entry is skipped.
      const auto target = std::filesystem::read_symlink(entry.path(), error);
      if (!error) targets.push_back(target.string());
    }
    return targets;
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_THROW(AppendExample(ParameterSet{}, directory.path()), RunError);
    AppendExample(ParameterSet{}, directory / "writable");
  }
  const std::string written_log = (directory / "writable" / "examples.txt").string();
  for (const std::string& target : open_targets()) {
    EXPECT_NE(target, "/dev/full");
    EXPECT_NE(target, written_log);
  }
}

}  // namespace
}  // namespace curvarium
