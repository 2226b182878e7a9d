// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_source.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace curvarium {
namespace {

// An SVG whose record metadata holds `text`.
std::string SvgHolding(const std::string& text) {
  return "\xEF\xBB\xBF\n  <?xml version=\"1.0\"?>\n<svg>\n<desc>(2, ...)</desc>\n" +
         std::string(kSvgRecordStart) + text + std::string(kSvgRecordEnd) + "\n</svg>\n";
}

// What reading `bytes` gives: the record written out, or the refusal.
std::string Outcome(const std::string& bytes) {
  try {
    const PictureSource source = ReadPictureSource(bytes);
    if (const auto* record = std::get_if<PictureRecord>(&source)) return WriteRecordLine(*record);
    return "examples line";
  } catch (const SourceError& error) {
    return std::string("refused: ") + error.what();
  }
}

TEST(PictureSourceTest, SvgMetadataIsReadWithItsCharacterReferences) {
  const std::string head = "curvarium-record/1 type=mandelbrot scheme=groups a=\"";
  const std::string tail = "\" b=\"\" c=\"\" d=\"\" M=\"\" N=\"20\" start-seed=0 pen=400,401";
  struct Case {
    std::string a;         // as the metadata holds it
    std::string expected;  // the record written out, or the refusal
  };
  const Case cases[] = {
      {"&lt;1&gt;&amp;", head + "<1>&" + tail},
      {"\\&quot;&#x41;&#65;&#X41;", "refused: malformed SVG metadata"},
      {"\\&quot;&#x41;&#65;", head + "\\\"AA" + tail},
      {"&apos;", "refused: malformed record: single quote (write \\x27 inside a text) at column 53"},
      {"&;", "refused: malformed SVG metadata"},
      {"&bogus;", "refused: malformed SVG metadata"},
      {"&#;", "refused: malformed SVG metadata"},
      {"&#x;", "refused: malformed SVG metadata"},
      {"&#0;", "refused: malformed SVG metadata"},
      {"&#200;", "refused: malformed SVG metadata"},
      {"&amp", "refused: malformed SVG metadata"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(SvgHolding(head + c.a + tail)), c.expected) << c.a;
  }
  EXPECT_EQ(Outcome(SvgHolding(head + tail).substr(0, 150)),
            "refused: the SVG's record is not closed");
  EXPECT_EQ(Outcome("<svg><desc>a picture</desc></svg>"), "refused: no Curvarium record");
  EXPECT_EQ(Outcome(""), "refused: empty");
}

}  // namespace
}  // namespace curvarium
