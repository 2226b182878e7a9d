// SPDX-License-Identifier: GPL-3.0-or-later
// A batch read line by line: a line over the cap is one failing line and the batch goes on,
// and a folder of an earlier batch keeps no picture of a line that now gives none.
#include "cli/batch_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "params/picture_record.h"
#include "render_process.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

TEST(BatchLinesTest, LinesComeOneByOneAndLongOnesOnlyAsTooLong) {
  ScratchDirectory directory;
  const std::string block(70000, 'z');  // longer than a block the reader reads at once
  const struct {
    std::string file;
    std::vector<std::string> lines;  // "!" for a line too long
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"12345678\n123456789\nlast\r\n", {"12345678", "!", "last\r"}},
      {block + "\nok\n" + block, {"!", "ok", "!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 30));
    WriteBytes(directory / "lines", c.file);
    const int fd = ::open((directory / "lines").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(CountLines(fd), static_cast<long long>(c.lines.size()));
    ::lseek(fd, 0, SEEK_SET);
    BatchLineReader reader(fd, 8);
    std::vector<std::string> lines;
    while (const std::optional<BatchLine> line = reader.Next()) {
      EXPECT_TRUE(!line->too_long || line->text.empty());
      lines.push_back(line->too_long ? "!" : line->text);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.error(), 0);
    ::close(fd);
  }
}

std::string EpicycloidRecord(const std::string& b) {
  GenerationRecord generation;
  generation.picture_type = kEpicycloid;
  generation.color_scheme = kSchemeInOrder;
  generation.texts = {"42", b, "2", "7", "1.0", "113"};
  generation.pen_x = 400;
  generation.pen_y = 401;
  return WriteRecordLine({{generation}});
}

TEST(BatchLinesTest, ALineOverTheCapFailsAloneWithItsNumber) {
  ScratchDirectory directory;
  WriteBytes(directory / "batch.txt", EpicycloidRecord("13") + "\n" +
                                          std::string(kMaxRecordLineLength + 2, 'x') + "\n" +
                                          EpicycloidRecord("14") + "\n");
  const ProcessResult result =
      RunRender({"--batch", "-", "--format", "bmp", "-o", "out"}, directory.path(), "batch.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "curvarium-render: -:2: the line is longer than the longest record, " +
                            std::to_string(kMaxRecordLineLength + 1) + " bytes\n");
  EXPECT_EQ(NamesIn(directory / "out"), (std::vector<std::string>{"0001.bmp", "0003.bmp"}));
}

TEST(BatchLinesTest, AnEarlierBatchLeavesNoPictureUnderALineThatGivesNone) {
  ScratchDirectory directory;
  fs::create_directories(directory / "out" / "0005.png");
  for (const char* name :
       {"0001.png", "0002.png", "0003.png", "0004.png", "0004.bmp", "0099.png", "notes.txt"}) {
    WriteBytes(directory / "out" / name, "from before");
  }
  WriteBytes(directory / "batch.txt", EpicycloidRecord("13") + "\nno picture\n# a comment\n" +
                                          EpicycloidRecord("14") + "\n\n");
  const ProcessResult result = RunRender({"--batch", "batch.txt", "-o", "out"}, directory.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "curvarium-render: batch.txt:2: neither a Curvarium record nor an examples.txt line\n");
  // The lines' own names hold this run's pictures or nothing; folders and other names stay.
  EXPECT_EQ(NamesIn(directory / "out"),
            (std::vector<std::string>{"0001.png", "0004.bmp", "0004.png", "0005.png", "0099.png",
                                      "notes.txt"}));
  EXPECT_TRUE(ReadBytes(directory / "out" / "0001.png").starts_with("\x89PNG"));
  EXPECT_TRUE(ReadBytes(directory / "out" / "0004.png").starts_with("\x89PNG"));
  EXPECT_EQ(ReadBytes(directory / "out" / "0099.png"), "from before");
}

}  // namespace
}  // namespace curvarium
