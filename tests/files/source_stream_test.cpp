// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "files/picture_source.h"
#include "files/png_file.h"

namespace curvarium {
namespace {

const std::string kRecord =
    "curvarium-record/1 type=corners scheme=inorder a=\"1\" b=\"2\" c=\"3\" d=\"4\" M=\"5\" "
    "N=\"13\" start-seed=0 pen=400,401";
const std::string kLogLine =
    "(6,  1.000000,  2.000000,  3.000000,  4.000000,  5.000000,      13,1),";

// A document made of a head, a body repeated `repeats` times and a tail, made as it is read,
// a few bytes at a time when `most` is small.
class MadeSource : public ByteSource {
 public:
  MadeSource(std::string head, std::string body, std::size_t repeats, std::string tail,
             std::size_t most = std::string::npos)
      : head_(std::move(head)),
        body_(std::move(body)),
        repeats_(repeats),
        tail_(std::move(tail)),
        most_(most) {}

  std::size_t ReadSome(char* buffer, std::size_t size) override {
    size = std::min(size, most_);
    std::size_t given = 0;
    while (given < size) {
      std::string_view rest = Current();
      if (rest.empty()) break;
      rest = rest.substr(0, size - given);
      std::copy(rest.begin(), rest.end(), buffer + given);
      given += rest.size();
      position_ += rest.size();
    }
    return given;
  }

 private:
  // The rest of the part being read: the head, the body `repeats_` times, then the tail.
  std::string_view Current() {
    while (part_ <= repeats_ + 1) {
      const std::string& part = part_ == 0 ? head_ : part_ <= repeats_ ? body_ : tail_;
      if (position_ < part.size()) return std::string_view(part).substr(position_);
      ++part_;
      position_ = 0;
    }
    return {};
  }

  std::string head_, body_;
  std::size_t repeats_;
  std::string tail_;
  std::size_t most_;
  std::size_t part_ = 0;
  std::size_t position_ = 0;
};

std::string Outcome(const std::function<PictureSource()>& read) {
  try {
    const PictureSource source = read();
    if (const auto* record = std::get_if<PictureRecord>(&source)) return WriteRecordLine(*record);
    return "examples line";
  } catch (const SourceError& error) {
    return std::string("refused: ") + error.what();
  }
}

std::string Whole(const std::string& bytes, SourcePolicy policy = {}) {
  return Outcome([&] { return ReadPictureSource(bytes, policy); });
}

std::string Streamed(MadeSource source, SourcePolicy policy = {}) {
  return Outcome([&] { return ReadPictureSource(source, policy); });
}

// Every source reads the same in pieces of any size as held whole.
TEST(SourceStreamTest, PiecesOfAnySizeReadAsTheWholeSource) {
  const std::string svg =
      "\xEF\xBB\xBF \n<svg><metadata id=\"curvarium-record\">" + kRecord + "</metadata></svg>\n";
  const std::string sources[] = {
      svg,
      svg.substr(0, svg.size() / 2),
      "\xEF\xBB\xBF",
      "  \n\t",
      "\xEF\xBB" + kRecord,
      kRecord + "\n",
      "notes\n" + kLogLine + "\r\n",
      kLogLine + "\n" + kLogLine + "\n",
      EncodePng(IndexedImage{1, 1, {0}, {0xFFFFFF}}, {{kPngRecordKey, kRecord}}),
  };
  const SourcePolicy policies[] = {{SourcePolicy::Kind::kWholeSource},
                                   {SourcePolicy::Kind::kLastLine},
                                   SourcePolicy::LogLine(2)};
  for (const std::string& bytes : sources) {
    for (const SourcePolicy policy : policies) {
      const std::string whole = Whole(bytes, policy);
      for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        EXPECT_EQ(Streamed({bytes, "", 0, "", most}, policy), whole)
            << bytes.substr(0, 40) << " in pieces of " << most;
      }
    }
  }
}

// The program's own SVG files may be larger than other sources: the parser reads them as they
// come, so that memory does not grow with them.
TEST(SourceStreamTest, LargeSvgPicturesAreReadBackAsAStream) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
      "<metadata id=\"curvarium-record\">" +
      kRecord + "</metadata>\n";
  // Mostly text between the elements, which the parser passes over fastest.
  const std::string body = "<rect width=\"1\" height=\"1\"/>" + std::string(4000, 'x') + "\n";
  const std::size_t repeats = kMaxSourceSize / body.size() + 100;
  EXPECT_EQ(Streamed({head, body, repeats, "</svg>\n"}), kRecord);
  EXPECT_EQ(Streamed({head, body, repeats, ""}),
            "refused: the SVG ends before its last element is closed");
  // Other sources stop at their bound.
  EXPECT_EQ(Streamed({kRecord, std::string(4096, ' '), kMaxSourceSize / 4096, ""}),
            "refused: too large (a source is read to at most 64 MiB)");
}

TEST(SourceStreamTest, SvgRecordsHaveABound) {
  const std::string open = "<svg><metadata id=\"curvarium-record\">";
  EXPECT_EQ(Streamed({open, " ", kMaxSvgRecordText + 1, kRecord + "</metadata></svg>"}),
            "refused: the SVG's record is longer than 8 MiB");
  EXPECT_EQ(
      Streamed({open, " ", kMaxSvgRecordText - kRecord.size(), kRecord + "</metadata></svg>"}),
      kRecord);
}

// A text is split into lines only as far as needed; the answers count every line all the same.
TEST(SourceStreamTest, LinesAreCountedWithoutBeingKept) {
  const std::string many(3000000, '\n');
  EXPECT_EQ(Whole("\r\n" + kLogLine + many, SourcePolicy::LogLine(2)), "examples line");
  EXPECT_EQ(Whole(kLogLine + many, SourcePolicy::LogLine(3000001)),
            "refused: no line 3000001 (the file has 3000000 lines)");
  EXPECT_EQ(Whole(kLogLine + many + "x"),
            "refused: an examples log of 3000001 lines: add :K to its name for line K");
  EXPECT_EQ(Whole(many + kRecord + many, {SourcePolicy::Kind::kLastLine}), kRecord);
}

}  // namespace
}  // namespace curvarium
