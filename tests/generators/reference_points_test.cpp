// The first recommended set of each point picture type, drawn through the driver on a fresh
// program and compared pixel for pixel with a picture computed independently.
#include <gtest/gtest.h>

#include "generators/driver.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

struct ReferenceCase {
  const char* file;
  std::int32_t type;
  long double a, b, c, d, m;
  std::int32_t n;
  std::int32_t scheme;
};

// The values as the parameter boxes show them for these rows.
constexpr ReferenceCase kCases[] = {
    {"row01.png", kHopalong, 0.5L, 6.0L, 1.95L, 1.0L, 4.0L, 50000, kSchemeGroups},
    {"row07.png", kCircleSquare, 1.0L, 1.0L, 1.0L, 1.0L, 10.0L, 2000, kSchemeGroups},
    {"row11.png", kMandelbrot, 1.0L, 1.0L, 1.0L, 1.0L, 0.000001L, 20, kSchemeGroups},
    {"row13.png", kGraphtals, 1.0L, 1.0L, 1.0L, 1.0L, 0.000001L, 80000, kSchemeGreen},
    {"row37.png", kDragonCurve, 3.0L, 1.0L, 0.5L, 1.0L, 1.0L, 20000, kSchemeGreen},
};

TEST(ReferencePointsTest, FirstRecommendedSetsMatchTheirReferencePictures) {
  for (const ReferenceCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const AreaPicture expected = LoadReferencePicture(c.file);
    ASSERT_FALSE(expected.empty());

    FreshProgram program(12345);  // the clock time the random pictures were made with
    ProgramState& state = program.state;
    state.params.ParamA = Real6(c.a);
    state.params.ParamB = Real6(c.b);
    state.params.ParamC = Real6(c.c);
    state.params.ParamD = Real6(c.d);
    state.params.ParamM = Real6(c.m);
    state.params.ParamN = c.n;
    RunGeneration(state, c.type, c.scheme);

    EXPECT_FALSE(state.Generating);
    EXPECT_EQ(DescribeDifferences(expected, ShownArea(state)), "");
  }
}

}  // namespace
}  // namespace curvarium
