// SPDX-License-Identifier: GPL-3.0-or-later
// Posters in bands: --rows draws rows of a picture, --join puts band files together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/picture_source.h"
#include "render_process.h"

namespace curvarium {
namespace {

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Bands of uneven heights joined in any order give the whole picture's PNG byte for byte, for
// the area and for views of grid, line and point pictures, with and without a resolution;
// a BMP band holds the same rows as the whole BMP.
TEST(BandTest, BandsJoinedAreTheWholePictureByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::string> cuts;  // FIRST:END of each band, in the order given to --join
  };
  const Case cases[] = {
      {"area", {"--row", "1", "--seed", "1"}, {"100:401", "0:100"}},
      {"Mandelbrot poster",
       {"--row", "12", "--size", "700x500", "--dpi", "150"},
       {"0:1", "1:250", "250:499", "499:500"}},
      {"Mandelbrot, random colours",
       {"--type", "mandelbrot", "--scheme", "random", "-N", "30", "--scale", "2"},
       {"401:802", "0:401"}},
      {"Corners view",
       {"--row", "29", "--view", "50:60:300:260", "--size", "640"},
       {"0:300", "300:512"}},
      {"Hopalong poster", {"--row", "1", "--seed", "1", "--scale", "3"}, {"0:600", "600:1203"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    ASSERT_EQ(RunRender(With(c.picture, {"-o", "whole.png"}), directory.path()).status, 0);
    std::vector<std::string> join;
    for (std::size_t k = 0; k < c.cuts.size(); ++k) {
      const std::string band = "band" + std::to_string(k) + ".png";
      ASSERT_EQ(
          RunRender(With(c.picture, {"--rows", c.cuts[k], "-o", band}), directory.path()).status,
          0);
      join.insert(join.end(), {"--join", band});
    }
    const ProcessResult joined = RunRender(With(join, {"-o", "joined.png"}), directory.path());
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_TRUE(ReadBytes(directory / "joined.png") == ReadBytes(directory / "whole.png"));
  }

  ScratchDirectory directory;
  const std::vector<std::string> poster = {"--row", "29", "--size", "300x200"};
  ASSERT_EQ(RunRender(With(poster, {"-o", "whole.bmp"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(With(poster, {"--rows", "50:80", "-o", "band.bmp"}), directory.path()).status,
            0);
  const std::string whole = ReadBytes(directory / "whole.bmp");
  const std::string band = ReadBytes(directory / "band.bmp");
  // Rows run from the bottom in a BMP: rows 50 .. 79 are the file's rows 120 .. 149.
  constexpr std::size_t kHeader = 54;
  constexpr std::size_t kRowBytes = 900;
  ASSERT_EQ(band.size(), kHeader + 30 * kRowBytes);
  EXPECT_TRUE(band.substr(kHeader) == whole.substr(kHeader + 120 * kRowBytes, 30 * kRowBytes));
}

TEST(BandTest, BandsThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
  ScratchDirectory directory;
  const std::vector<std::string> picture = {"--row", "12", "--size", "300x200"};
  for (const auto& [rows, name] :
       {std::pair{"0:100", "top.png"}, std::pair{"100:200", "bottom.png"},
        std::pair{"50:150", "middle.png"}}) {
    ASSERT_EQ(RunRender(With(picture, {"--rows", rows, "-o", name}), directory.path()).status, 0);
  }
  ASSERT_EQ(RunRender({"--row", "12", "--size", "300x100", "--rows", "0:100", "-o", "other.png"},
                      directory.path())
                .status,
            0);
  ASSERT_EQ(
      RunRender({"--row", "12", "--size", "300x200", "-o", "whole.png"}, directory.path()).status,
      0);
  WriteBytes(directory / "cut.png", ReadBytes(directory / "bottom.png").substr(0, 300));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {"rows outside the view", With(picture, {"--rows", "150:201"}),
       "--rows: 150:201 is outside the picture's 200 rows"},
      {"rows outside the area", {"--row", "1", "--rows", "0:402"}, "outside the picture's 401"},
      {"rows backwards", With(picture, {"--rows", "100:50"}), "bad rows '100:50'"},
      {"rows not numbers", With(picture, {"--rows", "top"}), "bad rows 'top'"},
      {"a band as GIF", With(picture, {"--rows", "0:10", "-o", "b.gif"}), "--rows: a band is"},
      {"rows of a sweep",
       {"--row", "1", "--sweep", "a=1:2", "--frames", "2", "--rows", "0:10", "-o", "f%d.png"},
       "--rows is for one picture"},
      {"a gap", {"--join", "top.png"}, "no band holds rows 100:200"},
      {"a missing top", {"--join", "bottom.png"}, "no band holds rows 0:100"},
      {"an overlap",
       {"--join", "top.png", "--join", "middle.png", "--join", "bottom.png"},
       "overlaps"},
      {"another picture", {"--join", "top.png", "--join", "other.png"}, "another picture"},
      {"not a band", {"--join", "top.png", "--join", "whole.png"}, "whole.png is not a band"},
      {"no such file", {"--join", "top.png", "--join", "none.png"}, "cannot read none.png"},
      {"a truncated band", {"--join", "top.png", "--join", "cut.png"}, "cut.png"},
      {"joined as BMP", {"--join", "top.png", "--join", "bottom.png", "-o", "j.bmp"}, "into a PNG"},
      {"join with a picture", {"--join", "top.png", "--row", "1"}, "--join takes no other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "-o") == args.end()) {
      args.insert(args.end(), {"-o", "out.png"});
    }
    const ProcessResult result = RunRender(args, directory.path());
    EXPECT_EQ(result.status, 1);
    // One line says what is wrong (a usage error is followed by the usage text).
    const std::string first_line = result.err.substr(0, result.err.find('\n'));
    EXPECT_NE(first_line.find(c.err), std::string::npos) << result.err;
    for (const char* name : {"out.png", "b.gif", "j.bmp", "f1.png"}) {
      EXPECT_FALSE(std::filesystem::exists(directory / name)) << name;
    }
  }
  // A join writes only a PNG, so that is the file its missing output asks for.
  const ProcessResult unnamed =
      RunRender({"--join", "top.png", "--join", "bottom.png", "-o", ""}, directory.path());
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err.substr(0, unnamed.err.find('\n')),
            "curvarium-render: no output file: give -o FILE.png");
}

}  // namespace
}  // namespace curvarium
