// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/epicycloid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/rounding.h"
#include "generators/driver.h"
#include "generators/generators.h"
#include "line_recorder.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

void SetCurve(ParameterSet& params, Extended a, Extended b, Extended c, Extended d,
              std::int32_t N) {
  params.ParamA = Real6(a);
  params.ParamB = Real6(b);
  params.ParamC = Real6(c);
  params.ParamD = Real6(d);
  params.ParamN = N;
}

bool InArea(int x, int y) {
  return x >= 10 && x <= 410 && y >= 10 && y <= 410;
}

struct StartCase {
  std::int32_t type;
  Extended a, b, c;
  int x, y;  // client pixel of the start point
};

// The first line starts where the pen was put for t = 0: on the horizontal through the centre,
// scaled by the divisor of the curve's row of the table and truncated.
TEST(EpicycloidTest, StartPointFollowsTheDivisorTable) {
  const StartCase cases[] = {
      {kEpicycloid, 3.0_x, 1.0_x, 1.0_x, 327, 210},   // S = 5, x = 3: 117
      {kHypocycloid, 3.0_x, 1.0_x, 1.0_x, 405, 210},  // S = a c = 3, x = 3: 195
      {kHypocycloid, 3.0_x, 1.0_x, 0.5_x, 372, 210},  // S = a = 3, x = 2.5: 162.5 cut to 162
  };
  for (const StartCase& start : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << start.type << " c " << start.c);
    FreshProgram program;
    ProgramState& state = program.state;
    SetCurve(state.params, start.a, start.b, start.c, 3.0_x, 1);
    LineRecorder recorder(state.surface);
    RunGeneration(state, start.type, kSchemeBlack);
    ASSERT_EQ(recorder.lines.size(), 3u);
    EXPECT_EQ(recorder.lines.front().x0, start.x);
    EXPECT_EQ(recorder.lines.front().y0, start.y);
    EXPECT_EQ(state.area.ShownPixel(start.x - 10, start.y - 10), kBlack);
    EXPECT_FALSE(state.Generating);
  }
}

// Cosine is even and sine odd, so the curve at -t mirrors the curve at t; truncation toward
// zero keeps the mirror exact (117.9 and -117.9 give 117 and -117), and the epicycloid stays
// within 195 pixels of the centre.
TEST(EpicycloidTest, ScaledPointsAreWholeMirroredAndWithinReach) {
  struct Curve {
    Extended a, b, c;
    RollingSide side;
  };
  for (const Curve curve : {Curve{43.0_x, 37.0_x, 1.0_x, RollingSide::kOutside},
                            Curve{3.0_x, 1.0_x, 0.7_x, RollingSide::kOutside},
                            Curve{5.0_x, 3.0_x, 2.5_x, RollingSide::kOutside},
                            Curve{47.0_x, 23.0_x, 0.7_x, RollingSide::kInside}}) {
    ParameterSet params;
    SetCurve(params, curve.a, curve.b, curve.c, 3.0_x, 1);
    const RouletteCircles circles = CirclesOf(params, curve.side);
    for (Extended angle = 0.05_x; angle < 40.0_x; angle += 0.37_x) {
      SCOPED_TRACE(::testing::Message() << "b " << curve.b << " t " << angle);
      const Real6 t(angle);
      const CurvePoint ahead = RoulettePoint(circles, t);
      const CurvePoint behind = RoulettePoint(circles, Real6(-t));
      EXPECT_EQ(Extended(ahead.x), behind.x);
      EXPECT_EQ(Extended(ahead.y), -behind.y);
      EXPECT_EQ(Extended(ahead.x), Extended(Trunc(ahead.x)));
      EXPECT_EQ(Extended(ahead.y), Extended(Trunc(ahead.y)));
      if (curve.side == RollingSide::kOutside) {
        EXPECT_LE(ahead.x * ahead.x + ahead.y * ahead.y, 195.0_x * 195.0_x);
      }
    }
  }
}

// d = 3.5: three steps a turn, numbered 0 1 2 | 3 4 5 | 7 8 9 of Trunc(10.5) = 10 units, so
// "Groups" gives four red, two green and three blue lines; the angle runs on across turns,
// so no turn repeats the points of the one before.
TEST(EpicycloidTest, FractionalStepSkipsColourNumbersAndNeverResetsTheAngle) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCurve(state.params, 3.0_x, 1.0_x, 1.0_x, 3.5_x, 3);
  LineRecorder recorder(state.surface);
  RunGeneration(state, kEpicycloid, kSchemeGroups);

  ASSERT_EQ(recorder.lines.size(), 9u);
  const Colour expected[] = {kRed, kRed, kRed, kRed, kGreen, kGreen, kBlue, kBlue, kBlue};
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(recorder.lines[k].colour, expected[k]) << "line " << k;
    if (k > 0) {
      EXPECT_EQ(recorder.lines[k].x0, recorder.lines[k - 1].x1);
      EXPECT_EQ(recorder.lines[k].y0, recorder.lines[k - 1].y1);
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(recorder.lines[k + 3].x1 == recorder.lines[k].x1 &&
                 recorder.lines[k + 3].y1 == recorder.lines[k].y1)
        << "step " << k;
  }
}

// With b > a the hypocycloid leaves the area: such points are skipped (the next line joins the
// last point drawn), but each still uses up its colour. Here the start point (scaled 196 on the
// axis) lies outside too, so the first line starts where earlier drawing left the pen.
TEST(EpicycloidTest, PointsOutsideTheAreaAreSkippedButUseUpTheirColour) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCurve(state.params, 3.0_x, 5.0_x, 1.1_x, 50.0_x, 4);
  state.surface.MoveTo(37, 51);
  LineRecorder recorder(state.surface);
  RunGeneration(state, kHypocycloid, kSchemeInOrder);

  ASSERT_FALSE(recorder.lines.empty());
  EXPECT_LT(recorder.lines.size(), 200u);
  EXPECT_EQ(recorder.lines.front().x0, 37);
  EXPECT_EQ(recorder.lines.front().y0, 51);
  int previous_x = 37;
  int previous_y = 51;
  for (const RecordedLine& line : recorder.lines) {
    EXPECT_TRUE(InArea(line.x1, line.y1)) << line;
    EXPECT_EQ(line.x0, previous_x);
    EXPECT_EQ(line.y0, previous_y);
    previous_x = line.x1;
    previous_y = line.y1;
  }
  // The colour of the last of 200 steps (number 199, "In order": green), drawn or not.
  EXPECT_EQ(state.surface.pen_colour(), kGreen);
  EXPECT_EQ(state.params.ParamB, 5.0_x);
}

// a = b: every point is (c b, 0), scaled 195, so all lines have length zero and paint nothing.
TEST(EpicycloidTest, HypocycloidWithEqualRadiiStaysOnOnePoint) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCurve(state.params, 3.0_x, 3.0_x, 1.0_x, 7.0_x, 2);
  LineRecorder recorder(state.surface);
  RunGeneration(state, kHypocycloid, kSchemeBlack);
  ASSERT_EQ(recorder.lines.size(), 14u);
  for (const RecordedLine& line : recorder.lines) {
    EXPECT_EQ(line, (RecordedLine{405, 210, 405, 210, kBlack}));
  }
  EXPECT_EQ(
      DescribeDifferences(AreaPicture{std::vector<Colour>(401 * 401, kWhite)}, ShownArea(state)),
      "");
}

// b a hundred million times a: the hypocycloid's start point lies 1e8 + 1 from the centre, far
// beyond its divisor a c = 2, and the truncation of the scaled value fails. The busy look
// stays, and b is the value the user entered, bit for bit, not its negation.
TEST(EpicycloidTest, HypocycloidStoppedByAnErrorStillRestoresB) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCurve(state.params, 1.0_x, 1e8_x, 2.0_x, 200.0_x, 5);
  const auto entered = state.params.ParamB.Bytes();
  LineRecorder recorder(state.surface);
  try {
    RunGeneration(state, kHypocycloid, kSchemeRed);
    FAIL() << "the generation ran to its end";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(state.params.ParamB.Bytes(), entered);
  EXPECT_TRUE(state.Generating);
  EXPECT_TRUE(recorder.lines.empty());
}

TEST(EpicycloidTest, HypocycloidRestoresBBitForBit) {
  FreshProgram program;
  ProgramState& state = program.state;
  SetCurve(state.params, 47.0_x, 23.0_x, 0.7_x, 6.0_x, 3);
  const auto entered = state.params.ParamB.Bytes();
  RunGeneration(state, kHypocycloid, kSchemeInOrder);
  EXPECT_EQ(state.params.ParamB.Bytes(), entered);
  EXPECT_FALSE(state.Generating);
}

}  // namespace
}  // namespace curvarium
