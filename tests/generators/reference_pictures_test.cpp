// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "generators/driver.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// The first recommended set of each picture type, as the edit boxes show it, drawn through the
// driver on a fresh program and compared pixel for pixel with an independently computed
// picture. The random types were computed with every clock reseed giving 12345.
struct ReferenceCase {
  const char* file;
  std::int32_t type;
  Extended a, b, c, d, M;
  std::int32_t N;
  std::int32_t scheme;
};

void PrintTo(const ReferenceCase& row, std::ostream* out) {
  *out << row.file;
}

class ReferencePicturesTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferencePicturesTest, DrawsTheReferencePicture) {
  const ReferenceCase& row = GetParam();
  const AreaPicture expected = LoadReferencePicture(row.file);
  ASSERT_FALSE(expected.empty()) << row.file;

  FreshProgram program(12345);
  ProgramState& state = program.state;
  state.params.ParamA = Real6(row.a);
  state.params.ParamB = Real6(row.b);
  state.params.ParamC = Real6(row.c);
  state.params.ParamD = Real6(row.d);
  state.params.ParamM = Real6(row.M);
  state.params.ParamN = row.N;
  RunGeneration(state, row.type, row.scheme);

  EXPECT_FALSE(state.Generating);
  EXPECT_EQ(DescribeDifferences(expected, ShownArea(state)), "");
  // The store holds the finished picture too, segments included.
  EXPECT_EQ(state.area.AreaPixels()[200 * 401 + 200], state.area.ShownPixel(200, 200));
}

INSTANTIATE_TEST_SUITE_P(
    FirstRecommendedSets, ReferencePicturesTest,
    ::testing::Values(
        ReferenceCase{"row01.png", kHopalong, 0.5_x, 6.0_x, 1.95_x, 1.0_x, 4.0_x, 50000, 0},
        ReferenceCase{"row07.png", kCircleSquare, 1.0_x, 1.0_x, 1.0_x, 1.0_x, 10.0_x, 2000, 0},
        ReferenceCase{"row11.png", kMandelbrot, 1.0_x, 1.0_x, 1.0_x, 1.0_x, 0.000001_x, 20, 0},
        ReferenceCase{"row13.png", kGraphtals, 1.0_x, 1.0_x, 1.0_x, 1.0_x, 0.000001_x, 80000, 5},
        ReferenceCase{"row15.png", kEpicycloid, 43.0_x, 37.0_x, 1.0_x, 50.0_x, 0.000001_x, 43, 0},
        ReferenceCase{"row21.png", kHypocycloid, 47.0_x, 23.0_x, 0.7_x, 6.0_x, 0.000001_x, 147, 1},
        ReferenceCase{"row26.png", kCorners, 13.0_x, 12.0_x, 2.0_x, 21.0_x, 0.000001_x, 13, 1},
        ReferenceCase{"row32.png", kKochSnowflake, 7.0_x, 1.0_x, 0.6_x, 1.0_x, 1.0_x, 8, 6},
        ReferenceCase{"row37.png", kDragonCurve, 3.0_x, 1.0_x, 0.5_x, 1.0_x, 1.0_x, 20000, 5}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace curvarium
