// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/picture_overrides.h"

#include <gtest/gtest.h>

#include "drawing/colour_schemes.h"

namespace curvarium {
namespace {

// Applies overrides to a list of draw steps and checks that OverrideLastStep changes the final
// step and no earlier one. Replayed steps come from a record of two equal generations; the logged
// step comes from GenerateStep and has no recorded seed, so the seed given lands in a different
// place.
PictureRecord TwoGenerations() {
  PictureRecord record;
  record.generations.resize(2);
  for (GenerationRecord& generation : record.generations) {
    generation.picture_type = kDragonCurve;
    generation.color_scheme = kSchemeRandom;
    generation.texts = {"1", "2", "3", "4", "5", "$2710"};
    generation.start_seed = 9;
    generation.reseeds = {1000};
  }
  return record;
}

TEST(PictureOverridesTest, OnlyTheLastGenerationTakesWhatIsGiven) {
  std::vector<DrawStep> steps = ReplaySteps(TwoGenerations());
  PictureOverrides overrides;
  // The space stays in the stored text, since overrides are taken as typed and not parsed; b
  // replaces the second text and n the sixth.
  overrides.b = " 7";
  overrides.n = "$3E8";
  overrides.color_scheme = kSchemeInOrder;
  overrides.picture_type = kDragonCurve;
  OverrideLastStep(steps, overrides, 44u);

  EXPECT_EQ(steps[0].generation, TwoGenerations().generations[0]);
  const DrawStep& last = steps[1];
  EXPECT_EQ(last.generation.texts, (EditTexts{"1", " 7", "3", "4", "5", "$3E8"}));
  EXPECT_EQ(last.generation.color_scheme, kSchemeInOrder);
  EXPECT_EQ(last.generation.start_seed, 44u);
  // The same type keeps its recorded reseeds.
  EXPECT_TRUE(last.recorded_reseeds);
  EXPECT_FALSE(last.start_seed.has_value());
}

TEST(PictureOverridesTest, ANewTypeDrawsWithTheClockAndALoggedLineTakesTheSeedBeforeIt) {
  std::vector<DrawStep> replayed = ReplaySteps(TwoGenerations());
  PictureOverrides overrides;
  overrides.picture_type = kHopalong;
  overrides.row = 3;
  // Without a seed the recorded 9 stays, while changing the type from dragon curve to hopalong
  // turns the recorded reseeds off.
  OverrideLastStep(replayed, overrides, std::nullopt);
  EXPECT_EQ(replayed[1].generation.picture_type, kHopalong);
  EXPECT_FALSE(replayed[1].recorded_reseeds);
  EXPECT_EQ(replayed[1].row, 3);
  EXPECT_EQ(replayed[1].generation.start_seed, 9u);

  // A generation without a recorded seed gets the seed set before it is drawn.
  std::vector<DrawStep> logged = {GenerateStep({kHopalong, kSchemeGroups, {}})};
  OverrideLastStep(logged, {}, 44u);
  EXPECT_EQ(logged[0].start_seed, 44u);
  EXPECT_EQ(logged[0].generation.start_seed, 0u);
}

}  // namespace
}  // namespace curvarium
