// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/corners.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "core/differential_seed.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "line_recorder.h"
#include "reference_picture.h"

#if defined(__x86_64__)
#include "core/hard_extended.h"
#endif

namespace curvarium {
namespace {

// A segment in area coordinates (the recording is in client pixels, 10 further on).
RecordedLine Segment(int x1, int y1, int x2, int y2, Colour colour) {
  return {x1 + 10, y1 + 10, x2 + 10, y2 + 10, colour};
}

void SetCorners(ParameterSet& params, Extended a, Extended b, std::int32_t N) {
  params.ParamA = Real6(a);
  params.ParamB = Real6(b);
  params.ParamN = N;
}

struct RimCase {
  Extended a;
  int plus_x, plus_y, minus_x, minus_y;
};

// One rim point at the bottom (200, 390): the "+" corner first, each corner from the radius to
// its chord. a = 5 puts both partners almost opposite B, a = 10 within 0.035 pixel of B, so
// there the chord shrinks to a point. "In order" colours k = 1 green, k = 2 blue.
TEST(CornersTest, OneRimPointDrawsItsTwoCornersInOrder) {
  const RimCase cases[] = {
      {1.0_x, 312, 354, 88, 354},
      {5.0_x, 200, 10, 200, 10},
      {10.0_x, 200, 390, 200, 390},
  };
  for (const RimCase& rim : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << rim.a);
    FreshProgram program;
    ProgramState& state = program.state;
    SetCorners(state.params, rim.a, 1.0_x, 1);
    LineRecorder recorder(state.surface);
    RunGeneration(state, kCorners, kSchemeInOrder);
    const std::vector<RecordedLine> expected = {
        Segment(200, 200, 200, 390, kGreen),
        Segment(200, 390, rim.plus_x, rim.plus_y, kBlue),
        Segment(200, 200, 200, 390, kGreen),
        Segment(200, 390, rim.minus_x, rim.minus_y, kBlue),
    };
    EXPECT_EQ(recorder.lines, expected);
    EXPECT_EQ(state.surface.pen_colour(), kBlue);
    EXPECT_FALSE(state.Generating);
  }
}

// Sine across, cosine down: the rim points of N = 4 are the bottom, right, top and left of the
// circle of radius 190, in this order.
TEST(CornersTest, RimPointsRunFromTheBottomThroughTheRight) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCorners(state.params, 1.0_x, 3.0_x, 4);
  LineRecorder recorder(state.surface);
  RunGeneration(state, kCorners, kSchemeBlack);

  ASSERT_EQ(recorder.lines.size(), 4u * 2u * 4u);
  const int rim[4][2] = {{200, 390}, {390, 200}, {200, 10}, {10, 200}};
  for (int i = 0; i < 4; ++i) {
    for (int corner = 0; corner < 2; ++corner) {
      const RecordedLine& radius = recorder.lines[static_cast<std::size_t>(8 * i + 4 * corner)];
      EXPECT_EQ(radius, Segment(200, 200, rim[i][0], rim[i][1], kBlack)) << "rim point " << i;
    }
  }
}

// n = 2: the middle segment has f = 0.5 exactly, and the halves go to the even integer (5 adds
// 2, -5 adds -2, 7 adds 4). Under "Groups" the three segments count against 3, so the last one
// (k = 3) gets the colour value 3.
TEST(CornersTest, HalfwaySegmentRoundsHalvesToEven) {
  FreshProgram program;
  ProgramState& state = program.state;
  state.params.ColorScheme = kSchemeGroups;
  LineRecorder recorder(state.surface);
  DrawCorner(state, {100, 100, 100, 100}, {105, 95, 105, 95}, {112, 90, 112, 90}, 2);
  const std::vector<RecordedLine> expected = {
      Segment(100, 100, 105, 95, kGreen),
      Segment(102, 98, 109, 93, kBlue),
      Segment(105, 95, 112, 90, Colour{3}),
  };
  EXPECT_EQ(recorder.lines, expected);
}

#if defined(__x86_64__)
// The software build's slide roundings against the x87's Round(f * delta): every fraction of
// every n a set may have with every side a corner may have, then random Real6 fractions of every
// size with sides on both sides of the 2^13 where the double product stops being exact.
TEST(CornersTest, SlideRoundingsInDoubleGiveTheX87Results) {
  const std::uint64_t seed = PrintedDifferentialSeed();
  std::int64_t decided = 0;
  std::int64_t refused = 0;
  std::int64_t mismatches = 0;
  const auto check = [&](Real6 f, std::int64_t delta) {
    std::int32_t rounded;
    if (!RoundSlideInDouble(f, delta, rounded)) {
      ++refused;
      return;
    }
    ++decided;
    const Extended wide = f;
    const HardExtended hard = HardExtended::FromBits(wide.sign_exponent(), wide.significand());
    const std::optional<std::int32_t> expected = NearestInt32(hard * HardExtended(delta));
    if (expected != rounded && ++mismatches <= 10) {
      ADD_FAILURE() << f.AsDouble() << " * " << delta << ": x87 "
                    << (expected ? std::to_string(*expected) : "invalid") << ", double " << rounded
                    << " (seed " << seed << ")";
    }
  };
  for (std::int32_t n = 1; n <= 200; ++n) {
    for (std::int32_t k = 1; k <= n + 1; ++k) {
      const Real6 f(Extended(k - 1) / n);
      for (std::int64_t delta = -400; delta <= 400; ++delta) check(f, delta);
    }
  }
  Bits bits(seed);
  for (std::int64_t i = 0; i < DifferentialCount(10'000'000); ++i) {
    const std::uint64_t significand = bits.Next() | std::uint64_t{1} << 63;
    const auto exponent = static_cast<std::uint16_t>(16383 + bits.Between(-140, 20));
    const Real6 f(Extended::FromBits(exponent, significand));
    const std::int64_t delta =
        static_cast<std::int64_t>(bits.Next() >> bits.Between(49, 63)) * (bits.Coin() ? 1 : -1);
    check(bits.Coin() ? f : Real6(-Extended(f)), delta);
  }
  std::printf("%" PRId64 " decided, %" PRId64 " refused, %" PRId64 " mismatches\n", decided,
              refused, mismatches);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(refused, 0);
}
#endif

}  // namespace
}  // namespace curvarium
