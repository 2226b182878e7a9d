// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/catalogue_json.h"

#include <gtest/gtest.h>

#include <string>

#include "web/web_binding.h"

namespace curvarium {
namespace {

bool Holds(const std::string& json, const std::string& part) {
  return json.find(part) != std::string::npos;
}

// The one start-up call holds what the page used to ask for type by type and row by row: each
// type's panel as cv_panel gives it, each recommended row's texts as cv_recommended_row gives
// them, and the formats and limits the messages name.
TEST(CatalogueJsonTest, HoldsWhatTheCallsOneByOneGive) {
  const std::string json = cv_catalogue();
  EXPECT_EQ(json, CatalogueJson());
  for (const char c : json) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int{c};
  EXPECT_TRUE(Holds(json, R"({"name":"Koch snowflake","command":"kochsnowflake","boxes":"SXSXXS",)"
                          R"("autoscale":true})"));
  for (int type = 0; type < 9; ++type) {
    const std::string panel = cv_panel(type);
    EXPECT_TRUE(Holds(json, "\"boxes\":\"" + panel.substr(0, 6) +
                                "\",\"autoscale\":" + (panel[6] == 'A' ? "true" : "false")))
        << type;
  }
  EXPECT_TRUE(Holds(json, R"({"name":"In order","command":"inorder"})"));
  EXPECT_TRUE(Holds(json, R"({"name":"M","label":"M="})"));
  EXPECT_TRUE(Holds(json, R"("autoscale_caption":"      autoscale")"));
  // [type, scheme, a, b, c, d, M, N] against {"row", "type", "scheme", "texts": {...}}.
  for (const int row : {1, 17, 38}) {
    const std::string choice = cv_recommended_row(row);
    const std::size_t first_comma = choice.find(',');
    const std::size_t second_comma = choice.find(',', first_comma + 1);
    const std::string entry =
        "{\"row\":" + std::to_string(row) + ",\"type\":" + choice.substr(1, first_comma - 1) +
        ",\"scheme\":" + choice.substr(first_comma + 1, second_comma - first_comma - 1) +
        ",\"texts\":{\"a\":";
    EXPECT_TRUE(Holds(json, entry)) << entry;
  }
  EXPECT_TRUE(Holds(json, R"({"name":"plot.svg","extension":".plot.svg","title":"plotter SVG",)"
                          R"("record":true,"view":false})"));
  EXPECT_TRUE(Holds(json, R"("limits":{"area":401,)"));
}

}  // namespace
}  // namespace curvarium
