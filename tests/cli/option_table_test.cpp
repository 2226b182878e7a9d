// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace curvarium {
namespace {

// The options --help names: a dash or two and a letter, after the start of a line, a blank, a
// comma or an opening bracket or bar.
std::vector<std::string> OptionsNamedInUsage() {
  const std::string usage = UsageText();
  const std::regex option(R"((^|[\][ ,(|])(--?[A-Za-z][-A-Za-z]*))",
                          std::regex::ECMAScript | std::regex::multiline);
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[2]);
  }
  return names;
}

TEST(OptionTableTest, UsageNamesEveryOptionReadAndNoOther) {
  const std::vector<std::string> named = OptionsNamedInUsage();
  for (const std::string_view option : OptionNames()) {
    EXPECT_NE(std::find(named.begin(), named.end(), option), named.end())
        << option << " is read but not in the usage text";
  }
  for (const std::string& option : named) {
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>{option});
    EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos)
        << option << " is in the usage text but not read: " << parsed.error;
  }
}

}  // namespace
}  // namespace curvarium
