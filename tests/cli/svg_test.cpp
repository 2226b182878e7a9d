// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG export: the generator's drawing operations as vectors, in drawing order.
#include <expat.h>
#include <gtest/gtest.h>

#include <map>

#include "drawing/point_observer.h"
#include "generators/driver.h"
#include "line_recorder.h"
#include "params/read_parameters.h"
#include "render_process.h"

namespace curvarium {
namespace {

// Runs the renderer to write SVG files and compares their elements with the same picture drawn
// inside the test. ReadSvg turns a file into one string per line or rect, while a recorder
// attached to a FreshProgram collects what the generator draws, written in the same form with the
// help of Hex and Centre. Both sides need the same texts, scheme and seed, and the recorder has to
// be in place before RunGeneration. Comparing whole lists of strings checks order, number format
// and colour at once.
struct SvgContent {
  std::string desc;
  std::vector<std::string> lines;  // "x1 y1 x2 y2 stroke" of every <line>, in order
  std::vector<std::string> rects;  // "x y width height fill" of every <rect>, in order
};

// Parses the whole document; a fault in the XML fails the test.
SvgContent ReadSvg(const std::string& document) {
  // The state shared by the three handlers. They are lambdas without captures, so that they
  // convert to the C function pointers expat takes, and they reach the reader through the user
  // data.
  struct Reader {
    SvgContent content;
    bool in_desc = false;
  } reader;
  const XML_StartElementHandler start = [](void* data, const XML_Char* name,
                                           const XML_Char** pairs) {
    auto& r = *static_cast<Reader*>(data);
    std::map<std::string, std::string> attributes;
    // Names and values alternate up to a null pointer, so steps of two stop exactly on it.
    for (int i = 0; pairs[i] != nullptr; i += 2) attributes[pairs[i]] = pairs[i + 1];
    const std::string element = name;
    if (element == "desc") {
      r.in_desc = true;
    } else if (element == "line") {
      r.content.lines.push_back(attributes["x1"] + " " + attributes["y1"] + " " + attributes["x2"] +
                                " " + attributes["y2"] + " " + attributes["stroke"]);
    } else if (element == "rect") {
      // A missing attribute reads as an empty string: a rect without x and y becomes "  401 401
      // #ffffff" with two leading spaces, which is how the tests spell the canvas.
      r.content.rects.push_back(attributes["x"] + " " + attributes["y"] + " " +
                                attributes["width"] + " " + attributes["height"] + " " +
                                attributes["fill"]);
    } else if (element == "svg") {
      EXPECT_EQ(attributes["viewBox"], "0 0 401 401");
    }
  };
  const XML_EndElementHandler end = [](void* data, const XML_Char*) {
    static_cast<Reader*>(data)->in_desc = false;
  };
  const XML_CharacterDataHandler text = [](void* data, const XML_Char* characters, int length) {
    auto& r = *static_cast<Reader*>(data);
    // Expat may deliver one text in several pieces, none of them null-terminated, so they are
    // appended by length.
    if (r.in_desc) r.content.desc.append(characters, static_cast<std::size_t>(length));
  };
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, start, end);
  XML_SetCharacterDataHandler(parser, text);
  // XML_TRUE marks the end of the document, so that an element left open counts as an error too.
  if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) ==
      XML_STATUS_ERROR) {
    ADD_FAILURE() << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                  << XML_GetCurrentLineNumber(parser);
  }
  XML_ParserFree(parser);
  return reader.content;
}

std::string Hex(Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", ToRgb(colour));
  return text;
}

// A client coordinate as the centre of its area pixel.
std::string Centre(int client) {
  // Twice the centre, to stay in integers: client 10 gives 1 and "0.5", client 8 gives -3 and
  // "-1.5". Client 9 gives -1, whose half is 0, so the sign has to be written separately.
  const int twice = 2 * (client - 10) + 1;
  return (twice < 0 ? "-" : "") + std::to_string(std::abs(twice) / 2) + ".5";
}

class PointRecorder : public PointObserver {
 public:
  void OnPoint(std::int32_t x, std::int32_t y, Colour colour) override {
    rects.push_back(std::to_string(x) + " " + std::to_string(y) + " 1 1 " + Hex(colour));
  }
  std::vector<std::string> rects;
};

TEST(SvgTest, CornersPictureHasOneLinePerSegmentInDrawingOrderAndColour) {
  ScratchDirectory directory;
  const ProcessResult result = RunRender({"--type", "corners", "-a", "12", "-b", "19", "-N", "23",
                                          "--scheme", "inorder", "-o", "c.svg"},
                                         directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const SvgContent svg = ReadSvg(ReadBytes(directory / "c.svg"));

  FreshProgram program;
  ProgramState& state = program.state;
  LineRecorder recorder(state.surface);
  ASSERT_TRUE(
      ReadParameters({"12", "19", "1.0", "1.0", "1.0", "23"}, kCorners, state.params).accepted);
  RunGeneration(state, kCorners, kSchemeInOrder);
  std::vector<std::string> expected;
  for (const RecordedLine& line : recorder.lines) {
    expected.push_back(Centre(line.x0) + " " + Centre(line.y0) + " " + Centre(line.x1) + " " +
                       Centre(line.y1) + " " + Hex(line.colour));
  }
  // Two empty lists would also compare equal, so a picture with plenty of lines is required first.
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(svg.lines, expected);
  // The white canvas and nothing else: Corners plots no points.
  EXPECT_EQ(svg.rects, std::vector<std::string>{"  401 401 #ffffff"});
  EXPECT_EQ(svg.desc, "(6, 12.000000, 19.000000,  0.000000,  0.000000,  0.000000,      23,1),");
}

TEST(SvgTest, PlottedPointsBecomeOnePixelRectsAfterTheCanvas) {
  ScratchDirectory directory;
  const ProcessResult result = RunRender(
      {"--type", "dragoncurve", "-N", "300", "--seed", "5", "--scheme", "random", "-o", "d.svg"},
      directory.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const SvgContent svg = ReadSvg(ReadBytes(directory / "d.svg"));

  // The seed must be that of the command line, because the random scheme takes its colours from
  // it.
  FreshProgram program(5);
  ProgramState& state = program.state;
  PointRecorder recorder;
  // The area holds a pointer to a local that is destroyed before the program is, so the observer
  // is taken off again after the run.
  state.area.set_point_observer(&recorder);
  ASSERT_TRUE(ReadParameters({"1.0", "1.0", "1.0", "1.0", "1.0", "300"}, kDragonCurve, state.params)
                  .accepted);
  RunGeneration(state, kDragonCurve, kSchemeRandom);
  state.area.set_point_observer(nullptr);

  std::vector<std::string> expected{"  401 401 #ffffff"};
  expected.insert(expected.end(), recorder.rects.begin(), recorder.rects.end());
  EXPECT_EQ(svg.rects, expected);
  EXPECT_TRUE(svg.lines.empty());
}

}  // namespace
}  // namespace curvarium
