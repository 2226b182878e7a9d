// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/page_link.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <variant>

#include "files/picture_source.h"
#include "params/input_limits.h"
#include "params/picture_record.h"

namespace curvarium {
namespace {

const std::string kRecord =
    "curvarium-record/1 type=corners scheme=groups a=\"13\" b=\"12\" c=\"1.0\" d=\"1.0\" M=\"1.0\" "
    "N=\"13\" start-seed=0 pen=400,401";

// zlib's deflate of `bytes` in base64url without padding, as the page writes "#z=" links.
std::string Compressed(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string deflated(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                      reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9),
            Z_OK);
  deflated.resize(size);
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : deflated) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += kDigits[(bits >> held) & 63];
    }
  }
  if (held > 0) text += kDigits[(bits << (6 - held)) & 63];
  return text;
}

std::string PercentEncoded(const std::string& text) {
  std::string encoded;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      encoded += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      encoded += '%';
      encoded += kHex[static_cast<unsigned char>(c) >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

TEST(PageLinkTest, BothFragmentsGiveTheirRecordAloneOrInAWholeAddress) {
  const std::string links[] = {
      "#r=" + PercentEncoded(kRecord),
      "https://example.org/curvarium/#r=" + PercentEncoded(kRecord) + "\n",
      "#z=" + Compressed(kRecord),
      "http://127.0.0.1:8080/#z=" + Compressed(kRecord) + "\r\n",
  };
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    EXPECT_EQ(RecordOfPageLink(link), kRecord);
    // The source reader takes a link as it takes the record.
    const PictureSource source = ReadPictureSource(link, SourcePolicy{});
    ASSERT_TRUE(std::holds_alternative<PictureRecord>(source));
    EXPECT_EQ(std::get<PictureRecord>(source), ReadRecordLine(kRecord));
  }
}

TEST(PageLinkTest, OtherTextsAreNoLinks) {
  for (const std::string& text :
       {kRecord, std::string("hello"), std::string("#x=1"), std::string("https://example.org/page"),
        std::string("not a link #r=abc")}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RecordOfPageLink(text), std::nullopt);
  }
}

TEST(PageLinkTest, BadlyEncodedAndOverlongRecordsAreRefused) {
  const std::string compressed = Compressed(kRecord);
  struct Case {
    std::string link;
    const char* message;
  };
  const Case cases[] = {
      {"#r=curvarium%2",
       "the link's record is not well encoded (a % without two hexadecimal "
       "digits)"},
      {"#z=" + compressed.substr(0, compressed.size() - 4),
       "the link's record is not well encoded (not a whole deflate stream)"},
      {"#z=abc*", "the link's record is not well encoded (a character outside base64url)"},
      {"#z=eNotA",
       "the link's record is not well encoded (a base64url text of "
       "impossible length)"},
      {"#z=" + Compressed(std::string(kMaxRecordLineLength + 1, 'a')),
       "the link's record is too long (a record line is at most 4 MiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.substr(0, 40));
    try {
      RecordOfPageLink(c.link);
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace curvarium
