// SPDX-License-Identifier: GPL-3.0-or-later
// The plotter SVG: layers by pen colour holding the plain SVG's pen moves and points in drawing
// order, joined into polylines, on a physical size; print resolutions of the raster files.
#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "render_process.h"

namespace curvarium {
namespace {

// A point as twice its coordinates, so that pixel centres (k + 0.5) are whole numbers.
struct Twice {
  long x, y;
  bool operator==(const Twice&) const = default;
  bool operator<(const Twice& o) const { return x != o.x ? x < o.x : y < o.y; }
};

long TwiceOf(const std::string& text) {
  return std::lround(2 * std::stod(text));
}

struct Segment {
  Twice from, to;
  bool operator==(const Segment&) const = default;
};

struct Layer {
  std::string groupmode, label, stroke;
  std::vector<std::vector<Twice>> polylines;
  std::vector<Twice> dots;
  // In order: 'p' for a polyline, 'd' for a dot path's dots.
  std::string order;
};

struct PlotterSvg {
  std::map<std::string, std::string> root;  // the svg element's attributes
  std::vector<std::string> top_level;       // the names of the svg element's children
  std::vector<Layer> layers;
  bool malformed = false;
};

// Parses the whole document with expat.
PlotterSvg ReadPlotterSvg(const std::string& document) {
  struct Reader {
    PlotterSvg svg;
    int depth = 0;
  } reader;
  const XML_StartElementHandler start = [](void* data, const XML_Char* name,
                                           const XML_Char** pairs) {
    auto& r = *static_cast<Reader*>(data);
    std::map<std::string, std::string> attributes;
    for (int i = 0; pairs[i] != nullptr; i += 2) attributes[pairs[i]] = pairs[i + 1];
    const std::string element = name;
    ++r.depth;
    if (r.depth == 1) r.svg.root = attributes;
    if (r.depth == 2) {
      r.svg.top_level.push_back(element);
      if (element == "g") {
        r.svg.layers.push_back({attributes["inkscape:groupmode"],
                                attributes["inkscape:label"],
                                attributes["stroke"],
                                {},
                                {},
                                ""});
      }
    }
    if (r.depth == 3 && !r.svg.layers.empty()) {
      Layer& layer = r.svg.layers.back();
      if (element == "polyline") {
        std::istringstream points(attributes["points"]);
        std::vector<Twice> vertices;
        std::string pair;
        while (points >> pair) {
          const std::size_t comma = pair.find(',');
          vertices.push_back({TwiceOf(pair.substr(0, comma)), TwiceOf(pair.substr(comma + 1))});
        }
        layer.polylines.push_back(vertices);
        layer.order += 'p';
      } else if (element == "path") {
        // "M x yh0" subpaths, one a dot.
        std::string d = attributes["d"];
        std::size_t at = 0;
        while ((at = d.find('M', at)) != std::string::npos) {
          const std::size_t end = d.find("h0", at);
          std::istringstream xy(d.substr(at + 1, end - at - 1));
          std::string x, y;
          xy >> x >> y;
          layer.dots.push_back({TwiceOf(x), TwiceOf(y)});
          layer.order += 'd';
          at = end;
        }
      } else {
        layer.order += '?';
      }
    }
  };
  const XML_EndElementHandler end = [](void* data, const XML_Char*) {
    --static_cast<Reader*>(data)->depth;
  };
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, start, end);
  if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) ==
      XML_STATUS_ERROR) {
    ADD_FAILURE() << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                  << XML_GetCurrentLineNumber(parser);
    reader.svg.malformed = true;
  }
  XML_ParserFree(parser);
  return reader.svg;
}

// The plain SVG's drawing in order: each pen move and each point with its colour.
struct PlainDrawing {
  struct Item {
    bool point;
    Segment segment;  // a point's from == to
    std::string colour;
  };
  std::vector<Item> items;
};

PlainDrawing ReadPlainSvg(const std::string& document) {
  PlainDrawing drawing;
  const XML_StartElementHandler start = [](void* data, const XML_Char* name,
                                           const XML_Char** pairs) {
    auto& d = *static_cast<PlainDrawing*>(data);
    std::map<std::string, std::string> a;
    for (int i = 0; pairs[i] != nullptr; i += 2) a[pairs[i]] = pairs[i + 1];
    const std::string element = name;
    if (element == "line") {
      d.items.push_back(
          {false,
           {{TwiceOf(a["x1"]), TwiceOf(a["y1"])}, {TwiceOf(a["x2"]), TwiceOf(a["y2"])}},
           a["stroke"]});
    } else if (element == "rect" && a.count("x")) {  // not the background, which has no x
      const Twice centre{2 * std::stol(a["x"]) + 1, 2 * std::stol(a["y"]) + 1};
      d.items.push_back({true, {centre, centre}, a["fill"]});
    }
  };
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &drawing);
  XML_SetElementHandler(parser, start, [](void*, const XML_Char*) {});
  EXPECT_NE(XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE),
            XML_STATUS_ERROR);
  XML_ParserFree(parser);
  return drawing;
}

std::string ColourName(const std::string& hex) {
  const std::map<std::string, std::string> names = {{"#000000", "black"},
                                                    {"#ff0000", "red"},
                                                    {"#008000", "green"},
                                                    {"#0000ff", "blue"},
                                                    {"#ffffff", "white"}};
  const auto found = names.find(hex);
  return found == names.end() ? hex : found->second;
}

// What the plotter SVG must hold for the plain drawing: the colours in order of first
// appearance, and per colour its pen moves of some length and its points, in drawing order,
// each left out when `dedupe` and that colour already holds it.
struct ExpectedLayer {
  std::string colour;
  std::vector<Segment> segments;
  std::vector<Twice> dots;
};

std::vector<ExpectedLayer> Expected(const PlainDrawing& drawing, bool dedupe) {
  std::vector<ExpectedLayer> layers;
  std::map<std::string, std::set<std::pair<Twice, Twice>>> seen;
  for (const PlainDrawing::Item& item : drawing.items) {
    const Segment& s = item.segment;
    if (!item.point && s.from == s.to) continue;
    auto layer = std::find_if(layers.begin(), layers.end(),
                              [&](const ExpectedLayer& l) { return l.colour == item.colour; });
    if (layer == layers.end()) {
      layers.push_back({item.colour, {}, {}});
      layer = layers.end() - 1;
    }
    if (dedupe && !seen[item.colour].insert(std::minmax(s.from, s.to)).second) continue;
    if (item.point) {
      layer->dots.push_back(s.from);
    } else {
      layer->segments.push_back(s);
    }
  }
  return layers;
}

void ExpectLayersHold(const PlotterSvg& svg, const std::vector<ExpectedLayer>& expected) {
  // Nothing but the description, the record and the layers: no background, no wrapper.
  for (std::size_t i = 0; i < svg.top_level.size(); ++i) {
    EXPECT_EQ(svg.top_level[i], i == 0 ? "desc" : i == 1 ? "metadata" : "g");
  }
  ASSERT_EQ(svg.layers.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Layer& layer = svg.layers[i];
    SCOPED_TRACE("layer " + layer.label);
    EXPECT_EQ(layer.groupmode, "layer");
    EXPECT_EQ(layer.label, std::to_string(i + 1) + " " + ColourName(expected[i].colour));
    EXPECT_EQ(layer.stroke, expected[i].colour);
    EXPECT_EQ(layer.order.find('?'), std::string::npos);
    std::vector<Segment> segments;
    std::size_t vertices = 0;
    for (std::size_t p = 0; p < layer.polylines.size(); ++p) {
      const std::vector<Twice>& line = layer.polylines[p];
      ASSERT_GE(line.size(), 2u);
      vertices += line.size();
      for (std::size_t v = 0; v + 1 < line.size(); ++v) segments.push_back({line[v], line[v + 1]});
    }
    EXPECT_TRUE(segments == expected[i].segments);
    EXPECT_EQ(vertices, expected[i].segments.size() + layer.polylines.size());
    EXPECT_TRUE(layer.dots == expected[i].dots);
    // Moves are joined as far as they go on: a polyline that follows another directly starts
    // elsewhere than where that one ends.
    std::size_t polyline = 0;
    for (std::size_t k = 0; k + 1 < layer.order.size(); ++k) {
      if (layer.order[k] != 'p') continue;
      if (layer.order[k + 1] == 'p') {
        EXPECT_FALSE(layer.polylines[polyline].back() == layer.polylines[polyline + 1].front());
      }
      ++polyline;
    }
  }
}

struct Picture {
  const char* name;
  std::vector<std::string> args;
};

const std::vector<Picture> kPlotterPictures = {
    {"epicycloid", {"--row", "15"}},
    {"hypocycloid", {"--row", "21"}},
    {"corners", {"--row", "26", "--scheme", "inorder"}},
    {"koch snowflake", {"--row", "32"}},
    {"dragon curve", {"--row", "37", "--seed", "3", "--scheme", "random"}},
};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(PlotterSvgTest, LayersHoldEachColoursMovesAndPointsInDrawingOrder) {
  for (const Picture& picture : kPlotterPictures) {
    SCOPED_TRACE(picture.name);
    ScratchDirectory directory;
    ASSERT_EQ(RunRender(With(picture.args, {"-o", "plain.svg"}), directory.path()).status, 0);
    const ProcessResult plotted =
        RunRender(With(picture.args, {"-o", "p.plot.svg"}), directory.path());
    ASSERT_EQ(plotted.status, 0) << plotted.err;
    const PlotterSvg svg = ReadPlotterSvg(ReadBytes(directory / "p.plot.svg"));
    ASSERT_FALSE(svg.malformed);
    const PlainDrawing plain = ReadPlainSvg(ReadBytes(directory / "plain.svg"));
    const std::vector<ExpectedLayer> expected = Expected(plain, false);
    ASSERT_FALSE(expected.empty());
    ExpectLayersHold(svg, expected);
    // The area at 96 per inch, the size of the plain SVG on a screen.
    EXPECT_EQ(svg.root.at("width"), "106.0979mm");
    EXPECT_EQ(svg.root.at("height"), "106.0979mm");
    EXPECT_EQ(svg.root.at("viewBox"), "0 0 401 401");
  }
}

TEST(PlotterSvgTest, DedupeLeavesOutRepeatedMovesAndPointsOnly) {
  // Hopalong comes back to the same points; the epicycloid retraces its own moves.
  for (const Picture& picture : {Picture{"hopalong", {"--row", "1"}}, kPlotterPictures[0]}) {
    SCOPED_TRACE(picture.name);
    ScratchDirectory directory;
    ASSERT_EQ(RunRender(With(picture.args, {"-o", "plain.svg"}), directory.path()).status, 0);
    ASSERT_EQ(
        RunRender(With(picture.args, {"--dedupe", "-o", "p.plot.svg"}), directory.path()).status,
        0);
    const PlainDrawing plain = ReadPlainSvg(ReadBytes(directory / "plain.svg"));
    const std::vector<ExpectedLayer> all = Expected(plain, false);
    const std::vector<ExpectedLayer> kept = Expected(plain, true);
    std::size_t all_count = 0;
    std::size_t kept_count = 0;
    for (const ExpectedLayer& layer : all) all_count += layer.segments.size() + layer.dots.size();
    for (const ExpectedLayer& layer : kept) kept_count += layer.segments.size() + layer.dots.size();
    ASSERT_LT(kept_count, all_count);  // the picture does repeat itself
    ExpectLayersHold(ReadPlotterSvg(ReadBytes(directory / "p.plot.svg")), kept);
  }
}

TEST(PlotterSvgTest, PaperCentresTheAreaInsideTheMargin) {
  struct Case {
    std::vector<std::string> options;
    double width_mm, height_mm;
    double left_mm, top_mm, side_mm;  // where the area's 401 units fall
  };
  const Case cases[] = {
      {{"--paper", "A4"}, 210, 297, 10, 53.5, 190},
      {{"--paper", "a3", "--margin", "20"}, 297, 420, 20, 81.5, 257},
      {{"--paper", "letter"}, 215.9, 279.4, 10, 41.75, 195.9},
      {{"--paper", "300x200mm", "--margin", "12.5"}, 300, 200, 62.5, 12.5, 175},
      {{"--dpi", "300"}, 33.9513, 33.9513, 0, 0, 33.9513},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[1]);
    ScratchDirectory directory;
    ASSERT_EQ(
        RunRender(With({"--row", "26", "-o", "p.plot.svg"}, c.options), directory.path()).status,
        0);
    PlotterSvg svg = ReadPlotterSvg(ReadBytes(directory / "p.plot.svg"));
    ASSERT_TRUE(svg.root["width"].ends_with("mm") && svg.root["height"].ends_with("mm"));
    EXPECT_NEAR(std::stod(svg.root["width"]), c.width_mm, 1e-4);
    EXPECT_NEAR(std::stod(svg.root["height"]), c.height_mm, 1e-4);
    std::istringstream box(svg.root["viewBox"]);
    double x = 0, y = 0, w = 0, h = 0;
    box >> x >> y >> w >> h;
    // Millimetres per unit, the same both ways, and the area's corners on the paper.
    const double scale = c.width_mm / w;
    EXPECT_NEAR(c.height_mm / h, scale, 1e-6);
    EXPECT_NEAR(401 * scale, c.side_mm, 1e-3);
    EXPECT_NEAR(-x * scale, c.left_mm, 1e-3);
    EXPECT_NEAR(-y * scale, c.top_mm, 1e-3);
  }
}

TEST(PlotterSvgTest, DrawsAgainFromItsRecordToThePicturesPixels) {
  ScratchDirectory directory;
  const std::vector<std::string> pile = {"--row", "21", "--seed", "4"};
  ASSERT_EQ(RunRender(With(pile, {"-o", "direct.png"}), directory.path()).status, 0);
  ASSERT_EQ(RunRender(With(pile, {"--paper", "A4", "-o", "p.plot.svg"}), directory.path()).status,
            0);
  ASSERT_EQ(RunRender({"--from", "p.plot.svg", "-o", "again.png"}, directory.path()).status, 0);
  EXPECT_TRUE(DecodePng(ReadBytes(directory / "again.png")).image ==
              DecodePng(ReadBytes(directory / "direct.png")).image);
}

TEST(PlotterSvgTest, BadPrintOptionsAreRefusedNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"--paper", "B9", "-o", "x.plot.svg"}, "bad paper size 'B9'"},
      {{"--paper", "210x0mm", "-o", "x.plot.svg"}, "bad paper size '210x0mm'"},
      {{"--paper", "A4", "--margin", "105", "-o", "x.plot.svg"}, "--margin: margin of 105 mm"},
      {{"--paper", "A4", "--margin", "-1", "-o", "x.png"}, "bad margin '-1'"},
      {{"--margin", "5", "-o", "x.plot.svg"}, "--margin needs --paper"},
      {{"--dedupe", "-o", "x.svg"}, "--dedupe is for a plotter SVG"},
      {{"--dpi", "300", "-o", "x.gif"}, "--dpi: a GIF has no print resolution"},
      {{"--dpi", "300", "-o", "x.svg"}, "--dpi: an SVG has no print resolution"},
      {{"--paper", "A4", "-o", "x.gif"}, "--paper is for PNG, BMP and plotter SVG"},
      {{"--paper", "A4", "--size", "800", "-o", "x.png"}, "--paper sets the size"},
      {{"--paper", "9000x9000mm", "--dpi", "600", "-o", "x.png"},
       "--paper: the picture on 9000 x 9000 mm"},
      {{"--zoom", "200:200:2", "-o", "x.plot.svg"}, "a view is written as PNG, BMP or GIF"},
      {{"--sweep", "N=100:200", "--frames", "2", "--dpi", "90", "-o", "a.gif"},
       "--dpi: a GIF has no print resolution"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const ProcessResult result = RunRender(With({"--type", "corners"}, c.args), directory.path());
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_TRUE(result.err.starts_with(std::string("curvarium-render: ") + c.err)) << result.err;
    EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << c.err;
  }
}

// The print resolution in pixels per metre of a PNG's pHYs chunk, 0 without one.
std::uint32_t PngPixelsPerMetre(const std::string& bytes) {
  const std::size_t at = bytes.find("pHYs");
  if (at == std::string::npos) return 0;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + 4 + i]);
  return value;
}

std::uint32_t BmpPixelsPerMetre(const std::string& bytes) {
  return static_cast<std::uint32_t>(LittleEndianAt(bytes, 38, 4));
}

TEST(PrintResolutionTest, PngAndBmpRecordTheResolutionAtEverySize) {
  ScratchDirectory directory;
  const auto render = [&](std::vector<std::string> args) {
    ASSERT_EQ(RunRender(With({"--row", "26"}, args), directory.path()).status, 0);
  };
  render({"-o", "plain.png"});
  render({"-o", "plain.bmp"});
  render({"--dpi", "300", "-o", "area.png"});
  render({"--dpi", "300", "-o", "area.bmp"});
  render({"--scale", "2", "--dpi", "150", "-o", "poster.bmp"});
  // 300 dots per inch are 11811 pixels per metre; a BMP without --dpi keeps its fixed 3937.
  EXPECT_EQ(PngPixelsPerMetre(ReadBytes(directory / "plain.png")), 0u);
  EXPECT_EQ(BmpPixelsPerMetre(ReadBytes(directory / "plain.bmp")), 3937u);
  EXPECT_EQ(PngPixelsPerMetre(ReadBytes(directory / "area.png")), 11811u);
  EXPECT_EQ(BmpPixelsPerMetre(ReadBytes(directory / "area.bmp")), 11811u);
  EXPECT_EQ(LittleEndianAt(ReadBytes(directory / "area.bmp"), 42, 4), 11811u);
  EXPECT_EQ(BmpPixelsPerMetre(ReadBytes(directory / "poster.bmp")), 5906u);
  // Only the header differs from the BMP without a resolution.
  std::string area = ReadBytes(directory / "area.bmp");
  std::string plain = ReadBytes(directory / "plain.bmp");
  EXPECT_EQ(area.substr(46), plain.substr(46));
  EXPECT_TRUE(DecodePng(ReadBytes(directory / "area.png")).image ==
              DecodePng(ReadBytes(directory / "plain.png")).image);
}

TEST(PrintResolutionTest, PaperGivesARastersSizeFromTheResolution) {
  ScratchDirectory directory;
  // 50 x 40 mm less 5 mm each side leaves 30 mm for the square area: at 254 dpi, 300 pixels.
  ASSERT_EQ(RunRender({"--row", "26", "--paper", "50x40mm", "--margin", "5", "--dpi", "254", "-o",
                       "p.png"},
                      directory.path())
                .status,
            0);
  const RgbImage image = DecodePng(ReadBytes(directory / "p.png")).image;
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.height, 300);
  EXPECT_EQ(PngPixelsPerMetre(ReadBytes(directory / "p.png")), 10000u);
  // Without --dpi a paper is printed at 300 dots per inch: A5 less 10 mm leaves 128 mm.
  ASSERT_EQ(RunRender({"--row", "26", "--view", "0:0:401:200", "--paper", "A5", "-o", "w.bmp"},
                      directory.path())
                .status,
            0);
  const std::string bmp = ReadBytes(directory / "w.bmp");
  EXPECT_EQ(LittleEndianAt(bmp, 18, 4), 1512u);  // 128 mm at 300 dpi
  EXPECT_EQ(LittleEndianAt(bmp, 22, 4), 754u);   // the rectangle's shape, 401 : 200
  EXPECT_EQ(BmpPixelsPerMetre(bmp), 11811u);
}

}  // namespace
}  // namespace curvarium
