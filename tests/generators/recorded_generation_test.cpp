// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/recorded_generation.h"

#include <gtest/gtest.h>

#include "generators/driver.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// A program started like the window whose clock reads 1000, 2000, 3000, ... at each reseed.
struct TickingProgram {
  // The clock lambda holds this, so a TickingProgram must stay where it was built: the clock of a
  // copy would still advance the first object's ticks.
  TickingProgram() : state([this] { return ticks += 1000; }) { StartLikeTheWindow(state); }
  // Declared before state so that it is already 0 when state is built with the clock that advances
  // it.
  std::uint32_t ticks = 0;
  ProgramState state;
};

const GenerationChoice kHopalongRandom{
    kHopalong, kSchemeRandom, {"-1.23456789", "0.000000449", "3", "1.0", "20", "5000"}};
const GenerationChoice kFern{kGraphtals, kSchemeInOrder, {" 1", "", "", "", "", "3000"}};
// The last text is hexadecimal in Pascal notation: $2710 is 10000.
const GenerationChoice kDragon{kDragonCurve, kSchemeRandom, {"", "", "", "", "", "$2710"}};
// The start point lies outside the area, so the first line comes from the pen.
const GenerationChoice kHypocycloidFromThePen{
    kHypocycloid, kSchemeInOrder, {"3", "4", "1.5", "7", "", "5"}};
const GenerationChoice kStringArt{kCorners, kSchemeGroups, {"13", "12", "", "", "", "13"}};
// Plots a few points, then hops out of the 32-bit range.
const GenerationChoice kHopalongError{
    kHopalong, kSchemeGroups, {"0.0001", "0", "4000000", "1", "1000000", "1000"}};

// Replays `pile` on a fresh program whose clock must not be read.
ProgramState& Replayed(ProgramState& state, const PictureRecord& pile) {
  // Set before the start, so that neither the start nor a replay can read the clock unnoticed;
  // each reseed value has to come from the record.
  state.random.set_clock([]() -> std::uint32_t { throw std::logic_error("clock read"); });
  StartLikeTheWindow(state);
  // Each replayed generation is also added to state's own pile, which lets the tests compare the
  // rebuilt pile with the recorded one.
  for (const GenerationRecord& generation : pile.generations) ReplayGeneration(state, generation);
  return state;
}

// The seed runs on from one generation to the next and from the first pile to the second, while a
// replay starts on a fresh program; the two can match only if each record carries its own starting
// state.
TEST(RecordedGenerationTest, GenerationsRecordTheirSeedPenAndReseedsAndReplayToTheSamePixels) {
  TickingProgram program;
  ProgramState& state = program.state;
  state.random.set_seed(77);
  const GenerationChoice piles[][3] = {
      {kHopalongRandom, kFern, kDragon},
      {kStringArt, kHypocycloidFromThePen, kHopalongRandom},
  };
  for (const auto& pile : piles) {
    ClearAreaAndPile(state);
    for (const GenerationChoice& choice : pile) {
      ASSERT_EQ(Generate(state, choice).result, GenerateOutcome::Result::kDrawn);
    }
    ASSERT_EQ(state.pile.generations.size(), 3u);
    ProgramState replay;
    EXPECT_EQ(DescribeDifferences(ShownArea(state), ShownArea(Replayed(replay, state.pile))), "");
    // Replayed fills replay while the line before is evaluated, so this check has to come second.
    // It compares the records the replay wrote, with their seeds, pen positions and reseeds.
    EXPECT_EQ(replay.pile, state.pile);
  }

  // What the first pile recorded: the seed each generation started from, the clock's values.
  ClearAreaAndPile(state);
  state.random.set_seed(77);
  Generate(state, kHopalongRandom);
  Generate(state, kFern);
  Generate(state, kDragon);
  const std::vector<GenerationRecord>& recorded = state.pile.generations;
  EXPECT_EQ(recorded[0].start_seed, 77u);
  EXPECT_EQ(recorded[0].texts, kHopalongRandom.texts);
  EXPECT_EQ(recorded[0].reseeds, std::vector<std::uint32_t>{});
  // The loop above took the clock's 1000 for the fern and 2000 for the dragon of the first pile,
  // and its second pile does not reseed; the next two readings are therefore 3000 and 4000.
  EXPECT_EQ(recorded[1].reseeds, std::vector<std::uint32_t>{3000});
  EXPECT_EQ(recorded[2].reseeds, std::vector<std::uint32_t>{4000});
  EXPECT_EQ(recorded[2].picture_type, kDragonCurve);
  EXPECT_EQ(recorded[2].color_scheme, kSchemeRandom);
  // "Clear" leaves the pen white at client (410, 411); a point picture does not move it.
  EXPECT_EQ(recorded[1].pen_x, 400);
  // The record holds area coordinates, 10 less than client ones: (410, 411) becomes (400, 401).
  EXPECT_EQ(recorded[1].pen_y, 401);
}

// Generation 1 starts its first line at the pen and generation 2 takes its colours from the seed,
// so spoiling either value must show in the pixels.
TEST(RecordedGenerationTest, SeedAndPenAreWhatTheReplayNeeds) {
  TickingProgram program;
  ProgramState& state = program.state;
  Generate(state, kStringArt);
  Generate(state, kHypocycloidFromThePen);
  state.random.set_seed(5);
  Generate(state, kHopalongRandom);
  const PictureRecord pile = state.pile;
  const AreaPicture drawn = ShownArea(state);
  // The unary plus turns both lambdas into the same function pointer type; without it the braced
  // list would have no single type to loop over.
  for (auto change : {+[](GenerationRecord& g) { g.pen_x = 0; },
                      +[](GenerationRecord& g) { g.start_seed = 6; }}) {
    PictureRecord changed = pile;
    change(changed.generations[1]);
    change(changed.generations[2]);
    ProgramState replay;
    EXPECT_NE(DescribeDifferences(drawn, ShownArea(Replayed(replay, changed))), "");
  }
}

TEST(RecordedGenerationTest, RefusedSetsAddNothingAndInterruptedOnesStay) {
  TickingProgram program;
  ProgramState& state = program.state;
  GenerationChoice refused = kFern;
  refused.texts.a = "3";
  EXPECT_EQ(Generate(state, refused).result, GenerateOutcome::Result::kRejected);
  GenerationChoice overflowing = kHopalongRandom;
  overflowing.texts.m = "1e40";
  EXPECT_EQ(Generate(state, overflowing).result, GenerateOutcome::Result::kReadError);
  // Type 9 is reported as drawn and yet adds no record, so kDrawn alone does not mean that the
  // pile grew.
  EXPECT_EQ(Generate(state, {9, 0, {}}).result, GenerateOutcome::Result::kDrawn);
  EXPECT_TRUE(state.pile.generations.empty());

  const GenerateOutcome interrupted = Generate(state, kHopalongError);
  EXPECT_EQ(interrupted.result, GenerateOutcome::Result::kGeneratorError);
  EXPECT_EQ(interrupted.message, "Invalid floating point operation");
  Generate(state, kStringArt);
  // The interrupted Hopalong keeps its place below the string art, since the points it plotted
  // before the error are part of what the area shows.
  ASSERT_EQ(state.pile.generations.size(), 2u);
  ProgramState replay;
  EXPECT_EQ(DescribeDifferences(ShownArea(state), ShownArea(Replayed(replay, state.pile))), "");
  EXPECT_EQ(replay.pile, state.pile);
}

TEST(RecordedGenerationTest, ClearEmptiesThePileAndARepaintBringsBackWhatTheStoreHolds) {
  TickingProgram program;
  ProgramState& state = program.state;
  Generate(state, kFern);
  const PictureRecord fern = state.pile;
  ClearAreaAndPile(state);
  EXPECT_TRUE(state.pile.generations.empty());
  // The repaint shows the fern again, and the next picture is drawn over it.
  ClearAreaAndPile(state);
  RestoreAreaAndPile(state);
  EXPECT_EQ(state.pile, fern);
  Generate(state, kStringArt);
  EXPECT_EQ(state.pile.generations.size(), 2u);

  // An interrupted point picture leaves its points in the store, an interrupted curve nothing.
  ClearAreaAndPile(state);
  Generate(state, kHopalongError);
  GenerationChoice curve_error = kHypocycloidFromThePen;
  curve_error.texts = {"1", "100000000", "2", "3", "1.0", "1"};
  EXPECT_EQ(Generate(state, curve_error).result, GenerateOutcome::Result::kGeneratorError);
  EXPECT_EQ(state.pile.generations.size(), 2u);
  ClearAreaAndPile(state);
  RestoreAreaAndPile(state);
  // The store held the fern and the string art from before the clear; the Hopalong's points were
  // added and the curve was not, which makes three, with the Hopalong last.
  ASSERT_EQ(state.pile.generations.size(), 3u);
  EXPECT_EQ(state.pile.generations[2].picture_type, kHopalong);
  ProgramState replay;
  EXPECT_EQ(DescribeDifferences(ShownArea(state), ShownArea(Replayed(replay, state.pile))), "");
}

TEST(RecordedGenerationTest, ReplayRefusesAnotherNumberOfReseedsThanRecorded) {
  TickingProgram program;
  Generate(program.state, kDragon);
  for (const std::vector<std::uint32_t>& reseeds :
       {std::vector<std::uint32_t>{}, std::vector<std::uint32_t>{1, 2}}) {
    GenerationRecord generation = program.state.pile.generations[0];
    generation.reseeds = reseeds;
    ProgramState replay;
    StartLikeTheWindow(replay);
    // The dragon reseeds once: an empty list has no value for that reseed, and a list of two
    // leaves one unused. Both are refused.
    EXPECT_THROW(ReplayGeneration(replay, generation), RecordError);
  }
  // Drawn with the clock instead, the clock's reseeds are recorded.
  ProgramState replay([] { return 42u; });
  StartLikeTheWindow(replay);
  ReplayGeneration(replay, program.state.pile.generations[0], false);
  EXPECT_EQ(replay.pile.generations[0].reseeds, std::vector<std::uint32_t>{42});
}

// The two piles follow the rules of recorded_generation.h through any order of steps, although
// storing the pile copies only the generations that changed.
TEST(RecordedGenerationTest, ThePilesFollowTheirRulesThroughEveryOrderOfSteps) {
  GenerationChoice curve_error = kHypocycloidFromThePen;
  curve_error.texts = {"1", "100000000", "2", "3", "1.0", "1"};
  GenerationChoice refused = kFern;
  refused.texts.a = "3";
  enum Step { kDrawn, kPointError, kCurveError, kRefused, kClear, kRepaint };
  const std::vector<Step> orders[] = {
      {kDrawn, kDrawn, kClear, kDrawn, kRepaint, kDrawn},
      {kDrawn, kPointError, kDrawn, kCurveError, kDrawn, kRepaint},
      {kDrawn, kCurveError, kPointError, kRepaint, kDrawn, kClear, kPointError, kDrawn},
      {kPointError, kClear, kPointError, kRepaint, kRepaint, kRefused, kDrawn, kClear, kRepaint},
      {kDrawn, kClear, kClear, kCurveError, kDrawn, kRepaint, kCurveError, kPointError, kDrawn},
  };
  for (const std::vector<Step>& order : orders) {
    TickingProgram program;  // started like the window, past its first repaint
    ProgramState& state = program.state;
    // The piles as the rules say, kept by whole copies.
    PictureRecord pile;
    PictureRecord stored;
    for (std::size_t i = 0; i < order.size(); ++i) {
      switch (order[i]) {
        case kDrawn:
          Generate(state, kStringArt);
          pile.generations.push_back(state.pile.generations.back());
          // A finished drawing stores the whole pile: an earlier interrupted curve gets in with
          // it, and records cleared from the pile drop out.
          stored = pile;
          break;
        case kPointError:
          Generate(state, kHopalongError);
          pile.generations.push_back(state.pile.generations.back());
          // Only this record joins the store, not the pile around it. After kDrawn, kCurveError,
          // kPointError the pile has three records and the store two, the first and the third.
          stored.generations.push_back(pile.generations.back());
          break;
        case kCurveError:
          Generate(state, curve_error);
          pile.generations.push_back(state.pile.generations.back());
          break;
        case kRefused:
          Generate(state, refused);
          break;
        case kClear:
          ClearAreaAndPile(state);
          // The store is left alone, so it can hold more than the pile until the next finished
          // drawing replaces it.
          pile.generations.clear();
          break;
        case kRepaint:
          RestoreAreaAndPile(state);
          pile = stored;
          break;
      }
      // Compared after each step, because the model copies later records from state and an early
      // difference would spread into the steps after it.
      ASSERT_EQ(state.pile, pile) << "step " << i;
      ASSERT_EQ(state.stored_pile, stored) << "step " << i;
    }
  }
}

}  // namespace
}  // namespace curvarium
