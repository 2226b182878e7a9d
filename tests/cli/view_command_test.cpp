// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's views: posters and zooms, their records, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/picture_source.h"
#include "render_process.h"

namespace curvarium {
namespace {

// Runs the renderer with views, zooms, sizes and scales and checks the outcome from outside.
// Refused options must exit with 1, name the reason and leave the folder empty. Accepted ones are
// checked by comparing two ways to the same picture: a poster against the plain area, a redrawn
// file against its source, and a zoom against the rectangle it stands for. Pixels are compared
// through DecodedPng, and the record stored in the file or printed shows which view was taken.
RgbImage DecodedPng(const std::filesystem::path& path) {
  return DecodePng(ReadBytes(path)).image;
}

TEST(ViewCommandTest, BadViewsExitOneAndWriteNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* err;
  };
  // The size 8021 is one more than 20 * 401 = 8020, the side at the largest scale. The sweep to a
  // rectangle 0.0000000000000001 wide must be refused as too deep, not as having no width.
  const Case cases[] = {
      {"not a number", {"--view", "0:abc:401:401"}, "\"abc\" is not a number"},
      {"three numbers", {"--view", "0:0:401"}, "bad view '0:0:401'"},
      {"no width", {"--view", "5:0:5:401"}, "positive width and height"},
      {"upside down", {"--view", "0:401:401:0"}, "positive width and height"},
      {"zoom by zero", {"--zoom", "200:200:0"}, "must be positive"},
      {"zoom too deep", {"--zoom", "200:200:1e30"}, "too deep a zoom"},
      {"zoom without factor", {"--zoom", "200:200"}, "bad zoom '200:200'"},
      {"no pixels", {"--size", "0"}, "bad width '0'"},
      {"too large", {"--size", "401x8021"}, "bad height '8021'"},
      {"too large a scale", {"--scale", "21"}, "bad scale '21': give 1 to 20"},
      {"as SVG", {"--scale", "2", "-o", "p.svg"}, "not as SVG"},
      {"gallery", {"--gallery", "g.png", "--scale", "2"}, "--gallery takes no view options"},
      {"zoom of three numbers",
       {"--sweep", "view=1:2:3", "--frames", "3", "-o", "z.gif"},
       "bad sweep 'view=1:2:3'"},
      {"zoom too deep",
       {"--sweep", "view=200:200:200.0000000000000001:200.0000000000000001", "--frames", "3", "-o",
        "z.gif"},
       "too deep a zoom"},
      {"zoom as SVG",
       {"--sweep", "view=0:0:200:200", "--frames", "2", "-o", "z%d.svg"},
       "not as SVG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    std::vector<std::string> args = {"--row", "11"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A last argument without a dot is taken to mean that the case names no output file, and p.png
    // is added. A new case ending in a number such as 0.5 would be mistaken for one that has a
    // file name.
    if (args.back().find('.') == std::string::npos) args.insert(args.end(), {"-o", "p.png"});
    const ProcessResult result = RunRender(args, directory.path());
    EXPECT_EQ(result.status, 1);
    // The expected text is just a part of the message, so its wording around that may vary.
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  }
}

TEST(ViewCommandTest, APosterHoldsThePictureAndDrawsAgainFromItsFile) {
  ScratchDirectory directory;
  ASSERT_EQ(RunRender({"--row", "11", "-o", "area.png"}, directory.path()).status, 0);
  ASSERT_EQ(RunRender({"--row", "11", "--scale", "3", "--dpi", "300", "-o", "poster.png"},
                      directory.path())
                .status,
            0);
  const RgbImage area = DecodedPng(directory / "area.png");
  const RgbImage poster = DecodedPng(directory / "poster.png");
  // Scale 3 makes 3 * 401 = 1203 pixels each way.
  ASSERT_EQ(poster.width, 1203);
  ASSERT_EQ(poster.height, 1203);
  // Pixel (x, y) of the area must return at (3x, 3y) of the poster. Differences are counted, so
  // that a wrong poster gives one failure instead of up to 160801.
  int differing = 0;
  for (int y = 0; y < 401; ++y) {
    for (int x = 0; x < 401; ++x) differing += poster.at(3 * x, 3 * y) != area.at(x, y);
  }
  EXPECT_EQ(differing, 0);
  // 300 dots per inch are 11811 pixels per metre, both ways, unit metre.
  const std::string bytes = ReadBytes(directory / "poster.png");
  // 11811 is 0x2E23, stored in four bytes with the highest first. The length 13 is needed because
  // the text contains zero bytes: 4 for the name, 4 for each direction and 1 for the unit.
  EXPECT_NE(bytes.find(std::string("pHYs\0\0\x2E\x23\0\0\x2E\x23\x01", 13)), std::string::npos);
  // Without --dpi the file states no resolution.
  EXPECT_EQ(ReadBytes(directory / "area.png").find("pHYs"), std::string::npos);
  // The blanks around the field make sure that the whole of it matches, the size at its end
  // included.
  EXPECT_NE(
      PngTextUnder(directory / "poster.png", kPngRecordKey).find(" view=0:0:401:401:1203x1203 "),
      std::string::npos);

  // The record's view is drawn again; a size after --from changes only the size.
  ASSERT_EQ(RunRender({"--from", "poster.png", "--dpi", "300", "-o", "again.png"}, directory.path())
                .status,
            0);
  EXPECT_TRUE(DecodedPng(directory / "again.png") == poster);
  EXPECT_EQ(PngTextUnder(directory / "again.png", kPngRecordKey),
            PngTextUnder(directory / "poster.png", kPngRecordKey));
  EXPECT_NE(ReadBytes(directory / "again.png").find("pHYs"), std::string::npos);
  ASSERT_EQ(
      RunRender({"--from", "poster.png", "--size", "401", "-o", "small.png"}, directory.path())
          .status,
      0);
  // At 401 pixels the poster's view is the plain area again, and the record must be the plain one
  // too.
  EXPECT_TRUE(DecodedPng(directory / "small.png") == area);
  EXPECT_EQ(PngTextUnder(directory / "small.png", kPngRecordKey),
            PngTextUnder(directory / "area.png", kPngRecordKey));
}

TEST(ViewCommandTest, AZoomIsTheViewOfItsRectangle) {
  ScratchDirectory directory;
  ASSERT_EQ(RunRender({"--row", "1", "--zoom", "200:190:4", "--size", "300x200", "-o", "z.bmp"},
                      directory.path())
                .status,
            0);
  // The rectangle of the zoom above worked out by hand: factor 4 leaves 401 / 4 = 100.25 units, so
  // 50.125 to each side of the centre. That is 149.875 to 250.125 around 200 and 139.875 to
  // 240.125 around 190. The size of 300x200 does not change it.
  const ProcessResult printed =
      RunRender({"--row", "1", "--view", "149.875:139.875:250.125:240.125", "--size", "300x200",
                 "--print-record", "-o", "v.bmp"},
                directory.path());
  ASSERT_EQ(printed.status, 0);
  EXPECT_NE(printed.out.find(" view=149.875:139.875:250.125:240.125:300x200 "), std::string::npos)
      << printed.out;
  EXPECT_EQ(ReadBytes(directory / "z.bmp"), ReadBytes(directory / "v.bmp"));
}

}  // namespace
}  // namespace curvarium
