// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/picture_document.h"

namespace curvarium {
namespace {

// Keeps the bytes and the size of the largest piece handed over at once.
class PieceSink : public StringSink {
 public:
  void Write(std::string_view bytes) override {
    largest_ = std::max(largest_, bytes.size());
    StringSink::Write(bytes);
  }
  std::size_t largest() const { return largest_; }

 private:
  std::size_t largest_ = 0;
};

// An SVG drawn again from its record reaches the sink element by element, never as a whole,
// and is the document a recorder watching the first drawing makes.
TEST(StreamedSvgTest, ElementsReachTheSinkAsTheyAreDrawn) {
  const TimeOfDayClock clock = [] { return 4242u; };
  PictureDocument recorded({clock, true});
  PictureDocument plain({clock, false});
  const GenerationChoice pile[] = {
      {kHopalong, kSchemeRandom, {"-1.23456789", "0.000000449", "3", "1.0", "20", "20000"}},
      {kDragonCurve, kSchemeRandom, {"", "", "", "", "", "$2710"}},
  };
  for (const GenerationChoice& choice : pile) {
    ASSERT_EQ(recorded.Generate(choice).result, GenerateOutcome::Result::kDrawn);
    ASSERT_EQ(plain.Generate(choice).result, GenerateOutcome::Result::kDrawn);
  }
  PieceSink sink;
  plain.WriteFile(PictureFormat::kSvg, sink);
  EXPECT_GT(sink.bytes().size(), 1000000u);
  EXPECT_TRUE(sink.bytes() == recorded.FileBytes(PictureFormat::kSvg));
  // The largest piece is the start of the document with its record.
  EXPECT_LT(sink.largest(), 2000u);
  EXPECT_TRUE(sink.bytes().ends_with("</g>\n</svg>\n"));
}

// Where the drawn elements of an SVG document start, after the group's start, and the elements
// up to the group's end.
std::size_t ElementsStart(const std::string& svg) {
  const std::string start = "shape-rendering=\"crispEdges\">\n";
  return svg.find(start) + start.size();
}
std::string Elements(const std::string& svg) {
  const std::size_t from = ElementsStart(svg);
  return svg.substr(from, svg.rfind("</g>\n") - from);
}

// A recorder that watches a "Clear" keeps the white lines that whiten the area column by column
// between what was drawn before and after, and the rest of the document is the one drawn again
// from the record, which holds only what came after.
TEST(StreamedSvgTest, ARecordedClearWhitensTheAreaBetweenThePictures) {
  const GenerationChoice before{kCorners, kSchemeGroups, {"13", "12", "", "", "", "13"}};
  const GenerationChoice after{kKochSnowflake, kSchemeInOrder, {"5", "", "0.55", "", "", "2"}};
  const TimeOfDayClock clock = [] { return 77u; };
  PictureDocument recorded({clock, true});
  PictureDocument only_before({clock, true});
  PictureDocument plain({clock, false});
  ASSERT_EQ(only_before.Generate(before).result, GenerateOutcome::Result::kDrawn);
  for (PictureDocument* document : {&recorded, &plain}) {
    ASSERT_EQ(document->Generate(before).result, GenerateOutcome::Result::kDrawn);
    document->Clear();
    ASSERT_EQ(document->Generate(after).result, GenerateOutcome::Result::kDrawn);
  }
  std::string clear_lines;
  for (int x = 0; x < 401; ++x) {
    const std::string centre = std::to_string(x) + ".5";
    clear_lines += "<line x1=\"" + centre + "\" y1=\"0.5\" x2=\"" + centre +
                   "\" y2=\"401.5\" stroke=\"#ffffff\"/>\n";
  }
  const std::string replayed = plain.FileBytes(PictureFormat::kSvg);
  const std::string before_elements = Elements(only_before.FileBytes(PictureFormat::kSvg));
  ASSERT_FALSE(before_elements.empty());
  std::string expected = replayed;
  expected.insert(ElementsStart(replayed), before_elements + clear_lines);
  EXPECT_TRUE(recorded.FileBytes(PictureFormat::kSvg) == expected);
}

}  // namespace
}  // namespace curvarium
