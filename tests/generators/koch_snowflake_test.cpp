// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/koch_snowflake.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "generators/driver.h"
#include "generators/generators.h"
#include "line_recorder.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// A segment in area coordinates (the recording is in client pixels, 10 further on).
RecordedLine Segment(int x1, int y1, int x2, int y2, Colour colour = kBlack) {
  return {x1 + 10, y1 + 10, x2 + 10, y2 + 10, colour};
}

void SetSnowflake(ParameterSet& params, Extended a, Extended c, std::int32_t N) {
  params.ParamA = Real6(a);
  params.ParamC = Real6(c);
  params.ParamN = N;
}

struct SegmentCase {
  const char* name;
  std::array<Extended, 4> ends;  // X1, Y1, X2, Y2
  std::vector<RecordedLine> lines;
};

// One segment at depth 0 with c = 0.5: the outer pieces P1-A and P2-B, then the tent sides
// from the apex to A and to B; the middle piece AB is left out. The first is the first side of
// a = 3 (A = (62.5, 21.75), B = (-12.5, 65.25), apex (62.672, 108.452) away from the centre),
// the second the horizontal side of a = 10 (apex (0, 121.847)); halves round to even.
TEST(KochSnowflakeTest, SegmentAtDepthZeroDrawsOuterPiecesAndTent) {
  const SegmentCase cases[] = {
      {"first side of a = 3",
       {100.0_x, 0.0_x, -50.0_x, 87.0_x},
       {Segment(300, 200, 262, 222), Segment(150, 287, 188, 265), Segment(263, 308, 262, 222),
        Segment(263, 308, 188, 265)}},
      {"horizontal side of a = 10",
       {31.0_x, 95.0_x, -31.0_x, 95.0_x},
       {Segment(231, 295, 216, 295), Segment(169, 295, 184, 295), Segment(200, 322, 216, 295),
        Segment(200, 322, 184, 295)}},
  };
  for (const SegmentCase& side : cases) {
    SCOPED_TRACE(side.name);
    FreshProgram program;
    ProgramState& state = program.state;
    SetSnowflake(state.params, 3.0_x, 0.5_x, 1);
    state.params.ColorScheme = kSchemeBlack;
    LineRecorder recorder(state.surface);
    const auto [X1, Y1, X2, Y2] = side.ends;
    KochSegment(state, Real6(X1), Real6(Y1), Real6(X2), Real6(Y2), Real6(0.0_x), Real6(0.0_x),
                Real6(0.0_x));
    EXPECT_EQ(recorder.lines, side.lines);
  }
}

struct TieCase {
  Extended X1, Y1, X2, Y2, Rx, Ry;
  int apex_x, apex_y;  // area coordinates
};

// R on the segment's own line is equally far from both candidates (about (-25.98, 34.64) and
// (25.98, -34.64) here, and their mirror images): the one with the smaller x is the apex.
TEST(KochSnowflakeTest, ApexEquallyFarFromRTakesTheSmallerX) {
  const TieCase cases[] = {
      {-40.0_x, -30.0_x, 40.0_x, 30.0_x, 80.0_x, 60.0_x, 174, 235},
      {-40.0_x, 30.0_x, 40.0_x, -30.0_x, 80.0_x, -60.0_x, 174, 165},
  };
  for (const TieCase& tie : cases) {
    SCOPED_TRACE(::testing::Message() << "from (" << tie.X1 << ", " << tie.Y1 << ")");
    FreshProgram program;
    ProgramState& state = program.state;
    SetSnowflake(state.params, 3.0_x, 0.5_x, 1);
    LineRecorder recorder(state.surface);
    KochSegment(state, Real6(tie.X1), Real6(tie.Y1), Real6(tie.X2), Real6(tie.Y2), Real6(0.0_x),
                Real6(tie.Rx), Real6(tie.Ry));
    ASSERT_EQ(recorder.lines.size(), 4u);
    for (std::size_t tent_side : {2u, 3u}) {
      EXPECT_EQ(recorder.lines[tent_side].x0, tie.apex_x + 10);
      EXPECT_EQ(recorder.lines[tent_side].y0, tie.apex_y + 10);
    }
  }
}

// A segment of length 0 draws nothing and takes no colour: "Random" draws no number.
TEST(KochSnowflakeTest, SegmentOfLengthZeroDrawsNothing) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetSnowflake(state.params, 3.0_x, 0.5_x, 2);
  state.params.ColorScheme = kSchemeRandom;
  state.random.set_seed(77);
  LineRecorder recorder(state.surface);
  KochSegment(state, Real6(5.0_x), Real6(-7.0_x), Real6(5.0_x), Real6(-7.0_x), Real6(2.0_x),
              Real6(0.0_x), Real6(0.0_x));
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_EQ(state.random.seed(), 77u);
}

struct PolygonCase {
  Extended a;
  std::int32_t N;
  std::vector<std::pair<int, int>> corners;  // area coordinates
};

// Under "Groups" the polygon's outer pieces (depth N, k = N) get the colour value 3 and come
// first for each side, starting at corner i and corner i + 1; the side's other lines belong to
// depths 0 to N - 1. Each side draws 3 * 2^(N + 1) - 2 lines, N + 1 levels of tents.
TEST(KochSnowflakeTest, SidesStartAtTheCornersAndRecurseNPlusOneLevels) {
  const PolygonCase cases[] = {
      {3.0_x, 1, {{300, 200}, {150, 287}, {150, 113}}},
      {4.0_x, 3, {{300, 200}, {200, 300}, {100, 200}, {200, 100}}},
  };
  for (const PolygonCase& polygon : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << polygon.a << " N " << polygon.N);
    FreshProgram program;
    ProgramState& state = program.state;
    SetSnowflake(state.params, polygon.a, 0.5_x, polygon.N);
    LineRecorder recorder(state.surface);
    RunGeneration(state, kKochSnowflake, kSchemeGroups);

    const std::size_t sides = polygon.corners.size();
    const std::size_t per_side = 3u * (std::size_t{1} << (polygon.N + 1)) - 2u;
    ASSERT_EQ(recorder.lines.size(), sides * per_side);
    for (std::size_t i = 0; i < sides; ++i) {
      const auto [x1, y1] = polygon.corners[i];
      const auto [x2, y2] = polygon.corners[(i + 1) % sides];
      const RecordedLine* side = &recorder.lines[i * per_side];
      EXPECT_EQ(side[0].x0, x1 + 10) << "side " << i;
      EXPECT_EQ(side[0].y0, y1 + 10) << "side " << i;
      EXPECT_EQ(side[1].x0, x2 + 10) << "side " << i;
      EXPECT_EQ(side[1].y0, y2 + 10) << "side " << i;
      for (std::size_t k = 0; k < per_side; ++k) {
        if (k < 2) {
          EXPECT_EQ(side[k].colour, Colour{3}) << "side " << i << " line " << k;
        } else {
          EXPECT_NE(side[k].colour, Colour{3}) << "side " << i << " line " << k;
        }
      }
    }
    if (polygon.N == 1) {
      for (const RecordedLine& line : recorder.lines) {
        if (line.colour != Colour{3}) {
          EXPECT_EQ(line.colour, kRed) << line;
        }
      }
    }
  }
}

// Six corners draw the heptagon, and ParamA keeps the 7 afterwards.
TEST(KochSnowflakeTest, SixCornersDrawSevenAndKeepSeven) {
  std::vector<RecordedLine> drawn[2];
  const Extended corners[2] = {6.0_x, 7.0_x};
  for (int run = 0; run < 2; ++run) {
    FreshProgram program;
    ProgramState& state = program.state;
    SetSnowflake(state.params, corners[run], 0.55_x, 2);
    LineRecorder recorder(state.surface);
    RunGeneration(state, kKochSnowflake, kSchemeInOrder);
    EXPECT_EQ(state.params.ParamA.Bytes(), Real6(7.0_x).Bytes());
    drawn[run] = recorder.lines;
  }
  EXPECT_EQ(drawn[0].size(), 7u * (3u * 8u - 2u));
  EXPECT_EQ(drawn[0], drawn[1]);
}

}  // namespace
}  // namespace curvarium
