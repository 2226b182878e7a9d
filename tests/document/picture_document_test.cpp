// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/picture_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "document/outcome_text.h"
#include "document_peer.h"
#include "files/area_image.h"
#include "files/picture_writer.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

using Result = GenerateOutcome::Result;

// Every reseed reads 1000, 2000, 3000, ... from this clock, so replays must use their record.
TimeOfDayClock TickingClock() {
  // The count lives in the closure, so a fresh clock starts over. Two documents with fresh clocks
  // and the same generations therefore read the same seeds and can be compared pixel by pixel.
  return [ticks = std::uint32_t{0}]() mutable { return ticks += 1000; };
}

const GenerationChoice kHopalongRandom{
    kHopalong, kSchemeRandom, {"-1.23456789", "0.000000449", "3", "1.0", "20", "5000"}};
const GenerationChoice kFern{kGraphtals, kSchemeInOrder, {" 1", "", "", "", "", "3000"}};
// The dollar sign is Pascal's mark for hexadecimal: $2710 is 10000.
const GenerationChoice kDragon{kDragonCurve, kSchemeRandom, {"", "", "", "", "", "$2710"}};
const GenerationChoice kStringArt{kCorners, kSchemeGroups, {"13", "12", "", "", "", "13"}};
// Plots a few points, then hops out of the 32-bit range.
const GenerationChoice kHopalongError{
    kHopalong, kSchemeGroups, {"0.0001", "0", "4000000", "1", "1000000", "1000"}};
// Two fields are wrong at once: "0" is not positive, and "99" is one below the smallest allowed
// count. Both must appear in a single warning.
const GenerationChoice kHopalongRefused{
    kHopalong, kSchemeGroups, {"1.0", "1.0", "1.0", "1.0", "0", "99"}};
// 1e40 is well formed but too large to be read, so it gives a read error instead of a refusal.
const GenerationChoice kHopalongOverflow{
    kHopalong, kSchemeGroups, {"1.0", "1.0", "1.0", "1.0", "1e40", "5000"}};

// The lines are separated by carriage returns; OutcomeText turns them into line feeds unless it is
// told to use another character.
constexpr const char* kRefusalWarning =
    "Error in parameter \"M\" at position: 0\r\"M\" must be positive real number\r\r"
    "Error in parameter \"N\" at position: 0\r\"N\" must be integer from 100 to 1000000\r\r"
    "Please be sure and try again...";

// The same generations drawn the way the front ends drew before the document: a program
// started like the window, a recorder attached by hand, Generate called directly.
struct HandMadeProgram {
  HandMadeProgram() : state(TickingClock()) {
    StartLikeTheWindow(state);
    recorder = std::make_unique<SvgRecorder>(state);
  }
  // Declared before the recorder that is built on it, so it is destroyed after the recorder.
  ProgramState state;
  std::unique_ptr<SvgRecorder> recorder;
};

TEST(PictureDocumentTest, DrawsWhatGenerateDrawsAndWritesTheSameFiles) {
  const std::vector<GenerationChoice> pile = {kStringArt, kHopalongRandom, kDragon};
  HandMadeProgram by_hand;
  PictureDocument document({TickingClock(), true});
  // Both sides take the same choice in turn, and a generation that is not drawn ends the test,
  // since the comparisons below would then say little.
  for (const GenerationChoice& choice : pile) {
    ASSERT_EQ(Generate(by_hand.state, choice).result, Result::kDrawn);
    ASSERT_EQ(document.Generate(choice).result, Result::kDrawn);
  }
  EXPECT_TRUE(document.Pixels() == AreaImage(by_hand.state.surface));
  EXPECT_EQ(document.Record(), by_hand.state.pile);
  EXPECT_EQ(document.RecordLine(), WriteRecordLine(by_hand.state.pile));
  for (const PictureFormat format :
       {PictureFormat::kBmp, PictureFormat::kPng, PictureFormat::kGif, PictureFormat::kSvg}) {
    EXPECT_EQ(document.FileBytes(format),
              PictureFileBytes(format, by_hand.state, by_hand.recorder.get()))
        << static_cast<int>(format);
  }
}

TEST(PictureDocumentTest, AReplayedRecordGivesTheSamePixelsRecordAndSvg) {
  PictureDocument original({TickingClock(), true});
  original.SetSeed(77);
  for (const GenerationChoice& choice : {kHopalongRandom, kFern, kDragon}) {
    ASSERT_EQ(original.Generate(choice).result, Result::kDrawn);
  }
  // The copy's clock must not be read: every reseed comes from the record.
  PictureDocument copy({[]() -> std::uint32_t { throw std::logic_error("clock read"); }, false});
  const PileOutcome replayed = copy.Replay(ReadRecordLine(original.RecordLine()));
  ASSERT_EQ(replayed.outcomes.size(), 3u);
  EXPECT_EQ(replayed.Final().result, Result::kDrawn);
  EXPECT_TRUE(copy.Pixels() == original.Pixels());
  EXPECT_EQ(copy.Record(), original.Record());
  // Without a recorder the SVG is drawn again from the record: the same document.
  EXPECT_EQ(copy.FileBytes(PictureFormat::kSvg), original.FileBytes(PictureFormat::kSvg));

  copy.Clear();
  EXPECT_TRUE(copy.Record().generations.empty());
  EXPECT_EQ(copy.RecordLine(), "");
  EXPECT_TRUE(copy.Pixels() == PictureDocument().Pixels());
}

TEST(PictureDocumentTest, OutcomesCarryTheProgramsTexts) {
  struct Case {
    GenerationChoice choice;
    Result result;
    std::string text;  // as the renderer prints it
    bool keeps_pixels;
  };
  const Case cases[] = {
      {kHopalongRefused, Result::kRejected,
       "Error in parameter \"M\" at position: 0\n\"M\" must be positive real number\n\n"
       "Error in parameter \"N\" at position: 0\n\"N\" must be integer from 100 to 1000000\n\n"
       "Please be sure and try again...",
       false},
      {kHopalongOverflow, Result::kReadError, "Floating point overflow", false},
      {kHopalongError, Result::kGeneratorError, "Invalid floating point operation", true},
  };
  // A refusal or a read error happens before drawing and leaves pixels and record untouched. A
  // generator error comes midway: the points drawn so far stay, and the generation enters the
  // record.
  for (const Case& c : cases) {
    PictureDocument document({TickingClock(), false});
    const RgbImage blank = document.Pixels();
    const GenerateOutcome outcome = document.Generate(c.choice);
    EXPECT_EQ(outcome.result, c.result) << c.text;
    EXPECT_EQ(OutcomeText(outcome), c.text);
    EXPECT_EQ(document.Pixels() != blank, c.keeps_pixels) << c.text;
    EXPECT_EQ(document.Record().generations.size(), c.keeps_pixels ? 1u : 0u) << c.text;
  }
  // The window's boxes take the warning with its own line breaks, and a drawn one says nothing.
  EXPECT_EQ(OutcomeText({Result::kRejected, kRefusalWarning}, '\r'), kRefusalWarning);
  EXPECT_EQ(OutcomeText({Result::kDrawn, ""}), "");
}

TEST(PictureDocumentTest, RefusalOfReadsWithoutDrawing) {
  const ParameterSet params;
  EXPECT_EQ(RefusalOf(params, kHopalongRefused)->message, kRefusalWarning);
  EXPECT_EQ(RefusalOf(params, kHopalongOverflow)->result, Result::kReadError);
  // A choice that can be read yields no outcome at all, which is how callers tell it from a
  // refusal.
  EXPECT_FALSE(RefusalOf(params, kFern).has_value());
}

// A pile of: an interrupted picture, a refused one, a drawn one.
std::vector<DrawStep> PileWithAnErrorAndARefusal() {
  // The steps in order: interrupted, drawn, refused, drawn. The last one tells whether a pile
  // really stopped, as neither policy should reach it.
  return {GenerateStep(kHopalongError), GenerateStep(kStringArt), GenerateStep(kHopalongRefused),
          GenerateStep(kFern)};
}

TEST(PictureDocumentTest, APileStopsWhereItsPolicySays) {
  PictureDocument at_any_error({TickingClock(), false});
  const PileOutcome stopped =
      at_any_error.Draw(PileWithAnErrorAndARefusal(), PileStop::kAtAnyError);
  // The very first step ends in an error, so nothing after it is tried.
  ASSERT_EQ(stopped.outcomes.size(), 1u);
  EXPECT_EQ(stopped.Final().result, Result::kGeneratorError);

  PictureDocument at_refusal({TickingClock(), false});
  const PileOutcome refused = at_refusal.Draw(PileWithAnErrorAndARefusal(), PileStop::kAtRefusal);
  ASSERT_EQ(refused.outcomes.size(), 3u);
  EXPECT_EQ(refused.outcomes[1].result, Result::kDrawn);
  // Final is not simply the last outcome: from an error, a drawn picture and a refusal it returns
  // the error.
  EXPECT_EQ(refused.Final().result, Result::kGeneratorError);
  EXPECT_EQ(refused.outcomes.back().result, Result::kRejected);
  // The interrupted picture and the one over it stay, and replay to the same pixels.
  ASSERT_EQ(at_refusal.Record().generations.size(), 2u);
  PictureDocument copy({TickingClock(), false});
  // The replay needs the same policy: with kAtAnyError it would end at the interrupted picture and
  // never draw the one over it.
  copy.Draw(ReplaySteps(at_refusal.Record()), PileStop::kAtRefusal);
  EXPECT_TRUE(copy.Pixels() == at_refusal.Pixels());
}

TEST(PictureDocumentTest, AReplayWithTheWrongReseedsIsARecordErrorAfterWhatItDrew) {
  PictureDocument original({TickingClock(), false});
  original.Generate(kFern);
  original.Generate(kDragon);
  for (const std::vector<std::uint32_t>& reseeds :
       {std::vector<std::uint32_t>{}, std::vector<std::uint32_t>{1, 2}}) {
    PictureRecord record = original.Record();
    record.generations[1].reseeds = reseeds;
    PictureDocument copy({TickingClock(), false});
    const PileOutcome replayed = copy.Replay(record);
    ASSERT_EQ(replayed.outcomes.size(), 2u);
    EXPECT_EQ(replayed.outcomes[0].result, Result::kDrawn);
    EXPECT_EQ(replayed.Final().result, Result::kRecordError);
    EXPECT_TRUE(replayed.Final().message.starts_with("the record holds " +
                                                     std::to_string(reseeds.size()) + " reseeds"))
        << replayed.Final().message;
    // The copy's pile holds what it drew; an SVG of the record itself cannot be drawn.
    PictureDocument holder({TickingClock(), false});
    DocumentPeer::State(holder).pile = record;
    EXPECT_THROW(ReplayedSvg(DocumentPeer::State(holder)), RecordError);
  }
}

TEST(PictureDocumentTest, RgbBytesAreThePixelsRowByRow) {
  PictureDocument document({TickingClock(), false});
  document.Generate(kFern);
  const RgbImage image = document.Pixels();
  const std::vector<std::uint8_t> bytes = document.RgbBytes();
  ASSERT_EQ(image.width, 401);
  ASSERT_EQ(image.height, 401);
  // Three bytes a pixel with no padding at the end of a row: 401 * 401 * 3 = 482403.
  ASSERT_EQ(bytes.size(), 401u * 401u * 3u);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{400, 0}, std::pair{0, 400},
                             std::pair{200, 137}, std::pair{400, 400}}) {
    const std::size_t at = image.Index(x, y) * 3;
    const std::uint32_t rgb = image.at(x, y);
    // The pixel value is 0xRRGGBB and the bytes run red, green, blue. The red shift has no mask,
    // so the comparison also requires the top eight bits to be zero.
    EXPECT_EQ(bytes[at], rgb >> 16) << x << "," << y;
    EXPECT_EQ(bytes[at + 1], (rgb >> 8) & 0xFF) << x << "," << y;
    EXPECT_EQ(bytes[at + 2], rgb & 0xFF) << x << "," << y;
  }
  // An empty picture would pass the comparisons above as well, so more than 100 pixels must differ
  // from white.
  std::size_t coloured = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    coloured += bytes[i] != 0xFF || bytes[i + 1] != 0xFF || bytes[i + 2] != 0xFF;
  }
  EXPECT_GT(coloured, 100u);
}

TEST(PictureDocumentTest, AMovedDocumentKeepsRecordingItsPicture) {
  PictureDocument direct({TickingClock(), true});
  direct.Generate(kStringArt);
  direct.Generate(kHopalongRandom);

  PictureDocument first({TickingClock(), true});
  first.Generate(kStringArt);
  // The recording has to survive construction by move and then move assignment. A further
  // generation is drawn after both, and the result must equal that of a document that was never
  // moved.
  PictureDocument moved(std::move(first));
  PictureDocument assigned({TickingClock(), true});
  // Gives the target a picture of its own, which the assignment must drop: any trace of the fern
  // would show in the pixels or the SVG.
  assigned.Generate(kFern);
  assigned = std::move(moved);
  assigned.Generate(kHopalongRandom);
  EXPECT_TRUE(assigned.Pixels() == direct.Pixels());
  EXPECT_EQ(assigned.FileBytes(PictureFormat::kSvg), direct.FileBytes(PictureFormat::kSvg));
}

}  // namespace
}  // namespace curvarium
