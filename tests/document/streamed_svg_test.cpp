// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace curvarium
