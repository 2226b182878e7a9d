// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "document/picture_document.h"

namespace curvarium {
namespace {

struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

// One long generation of each kind of drawing: points on the area and through a view, lines
// through a view, and the grid rows computed on every core before a pixel is set.
struct Case {
  const char* name;
  GenerationChoice choice;
  std::optional<ViewTexts> view;
};

const Case kCases[] = {
    {"points on the area",
     {kHopalong, kSchemeGroups, {"0.50", "6.00", "1.95", "1.00", "4.0", "1000000"}},
     std::nullopt},
    {"points through a view",
     {kHopalong, kSchemeGroups, {"0.50", "6.00", "1.95", "1.00", "4.0", "1000000"}},
     ViewTexts{"0", "0", "401", "401", 802, 802}},
    {"lines through a view",
     {kCorners, kSchemeInOrder, {"200", "200", "1", "1", "1", "2000"}},
     ViewTexts{"0", "0", "401", "401", 1203, 1203}},
    {"grid rows through a view",
     {kMandelbrot, kSchemeGroups, {"1", "1", "1", "1", "1", "100"}},
     ViewTexts{"0", "0", "401", "401", 2005, 2005}},
};

// Draws the case's one generation on a document whose check counts its calls and raises at
// call `stop` (never for 0), returning the calls and whether the drawing was stopped.
std::pair<int, bool> Checked(const Case& c, int stop) {
  int calls = 0;
  PictureDocument::Options options;
  options.check = [&calls, stop] {
    if (++calls == stop) throw Stopped();
  };
  PictureDocument document(std::move(options));
  try {
    document.SetView(c.view);
    EXPECT_EQ(document.Generate(c.choice).result, GenerateOutcome::Result::kDrawn) << c.name;
    if (c.view) document.Pixels();
  } catch (const Stopped&) {
    return {calls, true};
  }
  return {calls, false};
}

TEST(DrawingCheckTest, TheCheckRunsWithinOneGenerationAndStopsItAtOnce) {
  for (const Case& c : kCases) {
    // Drawn through, the check runs many times within the one generation, which a check only
    // between generations and bands (two calls through a view) would not.
    const auto [calls, stopped] = Checked(c, 0);
    EXPECT_FALSE(stopped) << c.name;
    EXPECT_GT(calls, 20) << c.name;
    // Raising from it stops the drawing where it stands, in the middle of the generation.
    const int stop = calls / 2;
    EXPECT_EQ(Checked(c, stop), std::make_pair(stop, true)) << c.name;
  }
}

}  // namespace
}  // namespace curvarium
