// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_source.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace curvarium {
namespace {

// An SVG whose record metadata holds `text`.
std::string SvgHolding(const std::string& text) {
  // The byte order mark and the blanks stand ahead of the XML declaration, where strict XML allows
  // no blanks. The cases below still expect a record from such a document, so the reader has to
  // get past them.
  return "\xEF\xBB\xBF\n  <?xml version=\"1.0\"?>\n<svg>\n<desc>(2, ...)</desc>\n" +
         std::string(kSvgRecordStart) + text + std::string(kSvgRecordEnd) + "\n</svg>\n";
}

// What reading `bytes` gives: the record written out, or the refusal.
std::string Outcome(const std::string& bytes) {
  // The parsed record is written out again, so a comparison covers its fields. Only a SourceError
  // becomes text; another exception leaves this function and fails the calling test.
  try {
    const PictureSource source = ReadPictureSource(bytes);
    if (const auto* record = std::get_if<PictureRecord>(&source)) return WriteRecordLine(*record);
    return "examples line";
  } catch (const SourceError& error) {
    return std::string("refused: ") + error.what();
  }
}

// Two stages can refuse here, and the message tells which: decoding the references, or parsing the
// record from the decoded text.
TEST(PictureSourceTest, SvgMetadataIsReadWithItsCharacterReferences) {
  // These are 52 characters, so the text of a begins at column 53, the column named in the refusal
  // of a decoded single quote.
  const std::string head = "curvarium-record/1 type=mandelbrot scheme=groups a=\"";
  const std::string tail = "\" b=\"\" c=\"\" d=\"\" M=\"\" N=\"20\" start-seed=0 pen=400,401";
  struct Case {
    std::string a;         // as the metadata holds it
    std::string expected;  // the record written out, or the refusal
  };
  // A decoded &quot; is a plain quote to the record parser, so the backslash ahead of it keeps it
  // from ending the value. 0x41 and 65 both give the letter A, hence AA. XML wants a small x in
  // hexadecimal references, which is why the text with &#X41; is refused and the same text without
  // it is read. &#200; is correct XML and still refused.
  const Case cases[] = {
      {"&lt;1&gt;&amp;", head + "<1>&" + tail},
      {"\\&quot;&#x41;&#65;&#X41;", "refused: malformed SVG metadata"},
      {"\\&quot;&#x41;&#65;", head + "\\\"AA" + tail},
      {"&apos;",
       "refused: malformed record: single quote (write \\x27 inside a text) at column 53"},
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
  // 56 bytes stand ahead of the record's start tag and the record is 105 bytes long, so a cut at
  // 150 leaves an open tag and part of the record.
  EXPECT_EQ(Outcome(SvgHolding(head + tail).substr(0, 150)),
            "refused: the SVG's record is not closed");
  EXPECT_EQ(Outcome("<svg><desc>a picture</desc></svg>"), "refused: no Curvarium record");
  EXPECT_EQ(Outcome(""), "refused: empty");
}

// Editors rewrite an SVG's XML as they like; the record is taken wherever XML lets its element
// stand as a child of the root, and only there, from a document that is whole.
TEST(PictureSourceTest, SvgRecordIsTakenFromItsElementAndNowhereElse) {
  // Accepted cases must give back exactly this text, so its fields keep the order and spacing that
  // WriteRecordLine writes.
  const std::string record =
      "curvarium-record/1 type=corners scheme=inorder a=\"1\" b=\"2\" c=\"3\" d=\"4\" M=\"5\" "
      "N=\"13\" start-seed=0 pen=400,401";
  // Its type differs from the first record's, so taking the wrong one of the two shows in the
  // result.
  const std::string other =
      "curvarium-record/1 type=hopalong scheme=groups a=\"1\" b=\"2\" c=\"3\" d=\"\" M=\"\" "
      "N=\"9\" start-seed=0 pen=400,401";
  const std::string element = std::string(kSvgRecordStart) + record + std::string(kSvgRecordEnd);
  const std::string whole =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + element +
      "\n<rect width=\"1\" height=\"1\"/>\n</svg>\n";
  struct Case {
    const char* edit;
    std::string svg;
    std::string expected;  // the record written out, or the refusal
  };
  // The comment splits the record after 30 characters, inside "corners", so text arriving in
  // pieces has to be joined. The entity's value stops at 20 characters, before the record's first
  // quote, which would close it; nothing refers to the entity, so its declaration alone is
  // refused. A parser may skip &x; when it has not read the external document type, and a complete
  // record follows, so the reader must notice the reference itself.
  const Case cases[] = {
      {"as written", whole, record},
      {"single-quoted and extra attributes",
       "<svg><metadata class=\"x\" id='curvarium-record' lang=\"en\">" + record +
           "</metadata></svg>",
       record},
      {"blanks around the record",
       "<svg><metadata id=\"curvarium-record\">\n\t  " + record + "\n  </metadata></svg>", record},
      {"CDATA",
       "<svg><metadata id=\"curvarium-record\"><![CDATA[" + record + "]]></metadata></svg>",
       record},
      {"a comment inside the record",
       "<svg><metadata id=\"curvarium-record\">" + record.substr(0, 30) + "<!-- cut -->" +
           record.substr(30) + "</metadata></svg>",
       record},
      {"a namespace prefix",
       "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"><s:metadata id=\"curvarium-record\">" +
           record + "</s:metadata></s:svg>",
       record},
      {"a document type that is never fetched",
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg>" +
           element + "</svg>",
       record},
      {"a record in a comment before the real one",
       "<svg><!-- <metadata id=\"curvarium-record\">" + other + "</metadata> -->" + element +
           "</svg>",
       record},
      {"a record only in a comment",
       "<svg><!-- <metadata id=\"curvarium-record\">" + record + "</metadata> --></svg>",
       "refused: no Curvarium record"},
      {"a record deeper than the root's children", "<svg><g>" + element + "</g></svg>",
       "refused: no Curvarium record"},
      {"a root other than svg", "<html>" + element + "</html>", "refused: no Curvarium record"},
      {"cut after the record", whole.substr(0, whole.find("<rect")),
       "refused: the SVG ends before its last element is closed"},
      {"something after the root", "<svg>" + element + "</svg><svg/>",
       "refused: not well-formed XML at line 1: junk after document element"},
      {"two records", "<svg>" + element + element + "</svg>",
       "refused: the SVG holds more than one Curvarium record"},
      {"an element inside the record",
       "<svg><metadata id=\"curvarium-record\"><b>" + record + "</b></metadata></svg>",
       "refused: malformed SVG metadata"},
      {"a declared entity",
       "<!DOCTYPE svg [<!ENTITY r \"" + record.substr(0, 20) + "\">]><svg>" + element + "</svg>",
       "refused: the SVG declares XML entities, which are not read"},
      {"an entity that an unread document type would declare",
       "<!DOCTYPE svg SYSTEM \"file:///etc/passwd\"><svg><metadata id=\"curvarium-record\">&x;" +
           record + "</metadata></svg>",
       "refused: malformed SVG metadata"},
      // XML's blanks only may come before a document; this is a text of no record.
      {"a form feed before the root", "\f" + whole,
       "refused: not a Curvarium picture, record or examples log line"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(c.svg), c.expected) << c.edit;
  }
}

}  // namespace
}  // namespace curvarium
