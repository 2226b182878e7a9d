// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_file.h"

#include <gtest/gtest.h>

#include <set>

#include "core/errors.h"
#include "files/picture_decoders.h"
#include "generators/driver.h"
#include "params/example_log.h"
#include "params/read_parameters.h"
#include "params/scratch_directory.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// Saves drawing surfaces into scratch directories and checks the messages, file names and bytes
// that result. SaveExample adds a line to examples.txt, then looks for the first free name from
// pic001.bmp to pic999.bmp and writes the picture there; the failure tests stop it at one of these
// steps and check what the earlier ones left behind. SavePicture does the same without the log.
// Names gives the whole directory as a set, so a stray or missing file fails a comparison.
std::set<std::string> Names(const ScratchDirectory& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Both ends are included. The number in the text makes an overwritten or swapped file show up.
void CreatePictures(const ScratchDirectory& directory, int first, int last) {
  for (int number = first; number <= last; ++number) {
    WriteBytes(directory / PictureFileName(number), "kept " + std::to_string(number));
  }
}

// Gives the text of the error, or "no error" after a save that worked, so the caller's comparison
// fails with a readable message. Exceptions of other types pass through and fail the test.
std::string SaveError(const ParameterSet& params, const ClientSurface& surface,
                      const fs::path& where) {
  try {
    SaveExample(params, surface, where);
  } catch (const RunError& error) {
    EXPECT_EQ(error.kind(), RunError::Kind::kFile);
    return error.what();
  }
  return "no error";
}

// A surface whose area holds every colour the program draws, in a pattern, and whose pixels
// just outside the area differ from the area's edges.
ClientSurface PatternSurface() {
  ClientSurface surface;
  surface.Fill(kGrey);
  const Colour colours[] = {kBlack, kRed, kGreen, kBlue, kWhite, 0x123456};
  for (int y = 0; y < 401; ++y) {
    // The area starts at (10, 10), and its neighbours keep the grey, which is not among the six
    // colours, so a copy shifted by one pixel shows.
    for (int x = 0; x < 401; ++x) surface.SetPixel(x + 10, y + 10, colours[(x / 7 + y / 5) % 6]);
  }
  return surface;
}

TEST(PictureFileTest, NextNameIsTheFirstFreeOne) {
  struct Case {
    std::vector<int> present;
    std::optional<std::string> next;
  };
  // The search starts at 1 each time instead of following the highest number, so {2} still gives
  // 001.
  const Case cases[] = {
      {{}, "001"},
      {{1, 3}, "002"},
      {{1, 2, 3}, "004"},
      {{2}, "001"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    for (int number : c.present) CreatePictures(directory, number, number);
    EXPECT_EQ(NextPictureName(directory.path()), c.next);
  }

  // Folders and dangling links take a name too; the search ends at 999.
  ScratchDirectory directory;
  fs::create_directory(directory / "pic001.bmp");
  // A check that follows links would report this name as free, since the target does not exist.
  fs::create_symlink("nowhere", directory / "pic002.bmp");
  CreatePictures(directory, 3, 998);
  EXPECT_EQ(NextPictureName(directory.path()), "999");
  CreatePictures(directory, 999, 999);
  EXPECT_EQ(NextPictureName(directory.path()), std::nullopt);
}

TEST(PictureFileTest, SavedPictureIsTheAreaAsShown) {
  ScratchDirectory directory;
  const ClientSurface surface = PatternSurface();
  EXPECT_EQ(SavePicture(surface, directory.path()), "pic001.bmp");
  EXPECT_EQ(Names(directory), std::set<std::string>{"pic001.bmp"});

  const std::string bytes = ReadBytes(directory / "pic001.bmp");
  ASSERT_GT(bytes.size(), 30u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel

  const std::optional<RgbImage> image = DecodeBmp(bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 401);
  ASSERT_EQ(image->height, 401);
  // Counted, so that a wrong picture gives one failure and not up to 160801.
  int differences = 0;
  for (int y = 0; y < 401; ++y) {
    for (int x = 0; x < 401; ++x) {
      if (image->at(x, y) != ToRgb(surface.GetPixel(x + 10, y + 10))) ++differences;
    }
  }
  EXPECT_EQ(differences, 0);
  // Fixed values check the colour order without relying on ToRgb: x = 7 picks entry 1, red; x = 21
  // entry 3, blue; x = 35 entry 5, 0x123456, whose low byte is the red part, giving 0x563412.
  EXPECT_EQ(image->at(7, 0), 0xFF0000u);  // red stays red
  EXPECT_EQ(image->at(21, 0), 0x0000FFu);
  EXPECT_EQ(image->at(35, 0), 0x563412u);
}

// Pictures saved by an earlier build are kept in tests/data/save: every header field, the row
// padding and the colours must stay what they were, byte for byte.
TEST(PictureFileTest, SavedBytesEqualTheRecordedFiles) {
  struct Case {
    const char* file;
    std::optional<std::int32_t> type;  // nothing: the white area of a fresh program
    EditTexts texts;
  };
  const Case cases[] = {
      {"white.bmp", std::nullopt, {}},
      {"epicycloid.bmp", 4, {"43", "37", "1", "50", "1.0", "43"}},  // lines in three colours
      {"mandelbrot.bmp", 2, {"1.0", "1.0", "1.0", "1.0", "0.000001", "20"}},  // points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The callback returns a constant, so it brings no variation into the byte-for-byte
    // comparison.
    ProgramState state([] { return 7u; });
    StartLikeTheWindow(state);
    if (c.type) {
      ASSERT_TRUE(ReadParameters(c.texts, *c.type, state.params).accepted);
      RunGeneration(state, *c.type, kSchemeGroups);
    }
    ScratchDirectory directory;
    EXPECT_EQ(SavePicture(state.surface, directory.path()), "pic001.bmp");
    // A second save must give the same bytes, so saving may not change the surface.
    EXPECT_EQ(SavePicture(state.surface, directory.path()), "pic002.bmp");
    const std::string recorded = ReadBytes(fs::path(CURVARIUM_TEST_DATA_DIR) / "save" / c.file);
    // 54 bytes of headers and 401 rows of 1204 bytes; this catches a recorded file that is missing
    // or cut short before the comparison.
    ASSERT_EQ(recorded.size(), 482858u);
    EXPECT_TRUE(ReadBytes(directory / "pic001.bmp") == recorded);
    EXPECT_TRUE(ReadBytes(directory / "pic002.bmp") == recorded);
  }
}

TEST(PictureFileTest, SavesFillGapsThenGoOnAndNeverTouchOtherPictures) {
  ScratchDirectory directory;
  CreatePictures(directory, 1, 1);
  CreatePictures(directory, 3, 3);
  const ClientSurface surface = PatternSurface();
  ParameterSet params;
  params.ParamN = 2000;
  // With 1 and 3 taken, the saves get 2, then 4, then 5.
  EXPECT_EQ(SaveExample(params, surface, directory.path()), "File pic002.bmp was saved!");
  EXPECT_EQ(SaveExample(params, surface, directory.path()), "File pic004.bmp was saved!");
  EXPECT_EQ(SaveExample(params, surface, directory.path()), "File pic005.bmp was saved!");

  const std::string line = ExampleLogLine(params) + "\r\n";
  EXPECT_EQ(ReadBytes(directory / "examples.txt"), line + line + line);
  EXPECT_EQ(ReadBytes(directory / "pic001.bmp"), "kept 1");
  EXPECT_EQ(ReadBytes(directory / "pic003.bmp"), "kept 3");
  EXPECT_EQ(ReadBytes(directory / "pic002.bmp"), ReadBytes(directory / "pic004.bmp"));
  EXPECT_EQ(ReadBytes(directory / "pic004.bmp"), ReadBytes(directory / "pic005.bmp"));
  EXPECT_EQ(Names(directory), (std::set<std::string>{"examples.txt", "pic001.bmp", "pic002.bmp",
                                                     "pic003.bmp", "pic004.bmp", "pic005.bmp"}));
}

TEST(PictureFileTest, FirstSaveInTheWorkingDirectory) {
  ScratchDirectory directory;
  const fs::path previous = fs::current_path();
  fs::current_path(directory.path());
  // The working directory belongs to the whole process, so the message is stored and the old
  // directory restored before anything is checked.
  const std::string message = SaveExample(ParameterSet{}, ClientSurface{});
  fs::current_path(previous);
  EXPECT_EQ(message, "File pic001.bmp was saved!");
  EXPECT_EQ(ReadBytes(directory / "examples.txt"),
            "(0,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,       0,0),\r\n");
  const std::optional<RgbImage> image = DecodeBmp(ReadBytes(directory / "pic001.bmp"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(image->at(400, 400), 0xFFFFFFu);
}

TEST(PictureFileTest, AllNamesTakenIsAnErrorAndOverwritesNothing) {
  ScratchDirectory directory;
  CreatePictures(directory, 1, 999);
  WriteBytes(directory / "examples.txt", "earlier\r\n");
  EXPECT_EQ(SaveError(ParameterSet{}, PatternSurface(), directory.path()),
            "No free picture name: pic001.bmp to pic999.bmp all exist");
  EXPECT_EQ(ReadBytes(directory / "pic999.bmp"), "kept 999");
  // The log line is written before the search for a name, so it stays although no picture follows.
  EXPECT_EQ(ReadBytes(directory / "examples.txt"),
            "earlier\r\n" + ExampleLogLine(ParameterSet{}) + "\r\n");
  EXPECT_EQ(Names(directory).size(), 1000u);
}

TEST(PictureFileTest, LogFailureStopsTheSave) {
  ScratchDirectory directory;
  // A folder in the log's place cannot be opened for writing, whatever the user's rights.
  fs::create_directory(directory / "examples.txt");
  EXPECT_EQ(SaveError(ParameterSet{}, PatternSurface(), directory.path()), "File access denied");
  EXPECT_EQ(Names(directory), std::set<std::string>{"examples.txt"});
}

TEST(PictureFileTest, PictureWriteFailureKeepsTheLogLineAndLeavesNoPicture) {
  ScratchDirectory directory;
  WriteBytes(directory / "examples.txt", "earlier\r\n");
  {
    FileSizeLimit limit(100000);  // room for the log line, not for the picture
    EXPECT_EQ(SaveError(ParameterSet{}, PatternSurface(), directory.path()), "Stream write error");
  }
  EXPECT_EQ(ReadBytes(directory / "examples.txt"),
            "earlier\r\n" + ExampleLogLine(ParameterSet{}) + "\r\n");
  // No part of the picture remains, although the limit is hit in the middle of its bytes.
  EXPECT_EQ(Names(directory), std::set<std::string>{"examples.txt"});
}

TEST(PictureFileTest, PictureThatCannotBeCreatedNamesTheFile) {
  ScratchDirectory directory;
  CreatePictures(directory, 1, 1);
  WriteBytes(directory / "plain", "x");
  try {
    // A plain file stands where the directory should be, so nothing is found under it and
    // pic001.bmp counts as free; creating it then fails. The pic001.bmp beside it must not count,
    // or the message would name pic002.bmp.
    SavePicture(PatternSurface(), directory / "plain");
    ADD_FAILURE() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file pic001.bmp");
  }
  EXPECT_EQ(Names(directory), (std::set<std::string>{"pic001.bmp", "plain"}));
}

}  // namespace
}  // namespace curvarium
