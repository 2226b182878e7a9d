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
  const Case cases[] = {
      {"not a number", {"--view", "0:abc:401:401"}, "view: 'abc' is not a number"},
      {"a blank after a number", {"--view", "0 :0:401:401"}, "view: '0 ' is not a number"},
      {"zoom beyond the range",
       {"--zoom", "200:200:1e-4932"},
       "zoom: the factor '1e-4932' makes too large a view"},
      {"a shape taller than the largest side",
       {"--view", "0:0:1:82"},
       "view: at 401 pixels wide the rectangle's shape is more than 32768 pixels high: give both "
       "sides with --size WxH"},
      {"three numbers", {"--view", "0:0:401"}, "bad view '0:0:401'"},
      {"no width", {"--view", "5:0:5:401"}, "positive width and height"},
      {"upside down", {"--view", "0:401:401:0"}, "positive width and height"},
      {"zoom by zero", {"--zoom", "200:200:0"}, "must be positive"},
      {"zoom too deep", {"--zoom", "200:200:1e30"}, "too deep a zoom"},
      {"zoom without factor", {"--zoom", "200:200"}, "bad zoom '200:200'"},
      {"no pixels", {"--size", "0"}, "bad width '0'"},
      {"too large", {"--size", "401x32769"}, "bad height '32769'"},
      {"too large a scale", {"--scale", "82"}, "bad scale '82': give 1 to 81"},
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
    if (args.back().find('.') == std::string::npos) args.insert(args.end(), {"-o", "p.png"});
    const ProcessResult result = RunRender(args, directory.path());
    EXPECT_EQ(result.status, 1);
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

TEST(ViewCommandTest, LongBadInputsAreQuotedInPart) {
  const std::string digits(100000, '9');
  const std::vector<std::vector<std::string>> cases = {
      {"--view", digits + "x:0:1:1"},
      {"--view", digits},
      {"--zoom", "1:1:" + digits + "x"},
      {"--zoom", digits},
      {"--size", digits},
      {"--size", "4x" + digits},
      {"--scale", digits},
      {"--dpi", digits},
      {"--sweep", "view=0:0:" + digits + "x:1", "--frames", "2"}};
  for (const std::vector<std::string>& option : cases) {
    SCOPED_TRACE(option[0]);
    ScratchDirectory directory;
    std::vector<std::string> args = {"--row", "11"};
    args.insert(args.end(), option.begin(), option.end());
    args.insert(args.end(), {"-o", "p.gif"});
    const ProcessResult result = RunRender(args, directory.path());
    EXPECT_EQ(result.status, 1);
    const std::string first_line = result.err.substr(0, result.err.find('\n'));
    EXPECT_NE(first_line.find(std::string(80, '9') + "...'"), std::string::npos) << first_line;
    EXPECT_LT(first_line.size(), 250u) << first_line;
  }
}

TEST(ViewCommandTest, DeepViewsKeepExactTextsAndTheirFaultsNameTheirSource) {
  ScratchDirectory directory;
  // 1e200 times about the origin: the record's texts read back to the same view.
  const ProcessResult deep = RunRender(
      {"--row", "11", "--zoom", "0:0:1e200", "--size", "20", "--print-record", "-o", "deep.png"},
      directory.path());
  ASSERT_EQ(deep.status, 0) << deep.err;
  EXPECT_NE(deep.out.find(" view=-2.005e-198:-2.005e-198:2.005e-198:2.005e-198:20x20 "),
            std::string::npos)
      << deep.out;
  // A zoom to a view far beyond 160 decimals, which is accepted alone, and each frame's record.
  const std::string end = "1e-300:1e-300:2e-300:2e-300";
  ASSERT_EQ(
      RunRender({"--row", "11", "--view", end, "--size", "20", "-o", "end.png"}, directory.path())
          .status,
      0);
  const ProcessResult zoom = RunRender(
      {"--row", "11", "--size", "20", "--sweep", "view=" + end, "--frames", "6", "-o", "f%d.png"},
      directory.path());
  ASSERT_EQ(zoom.status, 0) << zoom.err;
  EXPECT_NE(PngTextUnder(directory / "f6.png", kPngRecordKey).find(" view=" + end + ":20x20 "),
            std::string::npos);
  EXPECT_EQ(DecodedPng(directory / "f6.png"), DecodedPng(directory / "end.png"));
  const std::string fifth = PngTextUnder(directory / "f5.png", kPngRecordKey);
  EXPECT_NE(fifth.find("e-"), std::string::npos) << fifth;
  ASSERT_EQ(RunRender({"--from", "f5.png", "-o", "again.png"}, directory.path()).status, 0);
  EXPECT_EQ(DecodedPng(directory / "again.png"), DecodedPng(directory / "f5.png"));

  // Blanks before the numbers, as the boxes take them.
  ASSERT_EQ(
      RunRender({"--row", "11", "--view", " 0: 0:401:401", "-o", "blank.png"}, directory.path())
          .status,
      0);
  // A view a record holds that is refused, as it is or resized: the message names the file.
  const std::string items =
      " type=hopalong scheme=groups a=\"1\" b=\"1\" c=\"1\" d=\"1\" M=\"1\" N=\"20\" "
      "start-seed=0 pen=400,401\n";
  WriteBytes(directory / "large.txt", "curvarium-record/1 view=0:0:5:5:40000x40000" + items);
  WriteBytes(directory / "tall.txt", "curvarium-record/1 view=0:0:1:80:401x32080" + items);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case from_cases[] = {
      {{"--from", "large.txt", "-o", "l.png"},
       "curvarium-render: large.txt: view: the size must be 1 to 32768 pixels each way, not "
       "40000x40000"},
      {{"--from", "tall.txt", "--scale", "2", "-o", "t.png"},
       "curvarium-render: tall.txt: view: at 802 pixels wide the rectangle's shape is more than "
       "32768 pixels high: give both sides with --size WxH"},
  };
  for (const Case& c : from_cases) {
    const ProcessResult result = RunRender(c.args, directory.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
  }
}

}  // namespace
}  // namespace curvarium
