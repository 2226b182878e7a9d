// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "document/catalogue.h"
#include "document/texts.h"
#include "params/scratch_directory.h"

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

// An option's form with its value named up to a file ending: the manual page may write
// "--join BAND.png" where the usage writes "--join BAND".
std::string FormKey(std::string_view name, std::string_view argument) {
  std::string key(name);
  if (!argument.empty()) key += " " + std::string(argument.substr(0, argument.find('.')));
  return key;
}

std::set<std::string> TableFormKeys() {
  std::set<std::string> keys;
  for (const OptionForm& form : OptionForms()) keys.insert(FormKey(form.name, form.argument));
  return keys;
}

// The forms the manual page's option lists name: each term line ("*--size* _W_[\x_H_]", the
// line after it indented) without its emphasis marks and escapes, one form per comma.
std::set<std::string> ManualPageFormKeys(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::set<std::string> keys;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with("*-") || !lines[i + 1].starts_with('\t')) continue;
    std::string term = lines[i];
    std::erase_if(term, [](char c) { return c == '*' || c == '_' || c == '\\'; });
    std::size_t start = 0;
    while (start < term.size()) {
      const std::size_t comma = std::min(term.find(", ", start), term.size());
      const std::string form = term.substr(start, comma - start);
      const std::size_t blank = std::min(form.find(' '), form.size());
      keys.insert(FormKey(form.substr(0, blank),
                          std::string_view(form).substr(std::min(blank + 1, form.size()))));
      start = comma + 2;
    }
  }
  return keys;
}

TEST(OptionTableTest, ManualPageDocumentsEveryFormOfTheTableAndNoOther) {
  const std::set<std::string> documented =
      ManualPageFormKeys(ReadBytes(CURVARIUM_DATA_DIR "/man/curvarium-render.1.scd"));
  const std::set<std::string> table = TableFormKeys();
  for (const std::string& form : table) {
    EXPECT_TRUE(documented.contains(form)) << "the manual page does not document " << form;
  }
  for (const std::string& form : documented) {
    EXPECT_TRUE(table.contains(form))
        << "the manual page documents " << form << ", which the option table does not have";
  }
}

// The text of the manual page's list entry whose term line is `term`, up to the next blank line,
// without emphasis marks and with each run of blanks, tabs and line ends as one blank.
std::string ManualPageEntry(const std::string& page, const std::string& term) {
  const std::size_t start = page.find("\n" + term + "\n");
  if (start == std::string::npos) return "";
  const std::size_t text = start + term.size() + 2;
  const std::string entry = page.substr(text, page.find("\n\n", text) - text);
  std::string plain;
  for (const char c : entry) {
    if (c == '*') continue;
    const bool blank = c == ' ' || c == '\t' || c == '\n';
    if (blank && (plain.empty() || plain.back() == ' ')) continue;
    plain += blank ? ' ' : c;
  }
  return plain;
}

// "a, b and c" of the names as the renderer reads them.
template <std::size_t kCount>
std::string ListedNames(const std::array<std::string_view, kCount>& names) {
  std::string listed;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i > 0) listed += i + 1 == kCount ? " and " : ", ";
    listed += CommandName(names[i]);
  }
  return listed;
}

// The manual pages' prose counts and lists the catalogue's types, schemes and recommended sets.
TEST(OptionTableTest, ManualPagesCountAndNameWhatTheCatalogueLists) {
  const std::string page = ReadBytes(CURVARIUM_DATA_DIR "/man/curvarium-render.1.scd");
  EXPECT_NE(
      ManualPageEntry(page, "*--type* _T_")
          .find("a number from 0 to " + std::to_string(kPictureTypeNames.size() - 1) +
                ", or one of the names " + ListedNames(kPictureTypeNames) + ", in that order."),
      std::string::npos);
  EXPECT_NE(
      ManualPageEntry(page, "*--scheme* _S_")
          .find("a number from 0 to " + std::to_string(kColourSchemeNames.size() - 1) +
                ", or one of the names " + ListedNames(kColourSchemeNames) + ", in that order."),
      std::string::npos);
  EXPECT_NE(ManualPageEntry(page, "*--row* _R_")
                .find("from 1 to " + std::to_string(kRecommendedRowCount) + ":"),
            std::string::npos);
  const std::string window_page = ReadBytes(CURVARIUM_DATA_DIR "/man/curvarium.1.scd");
  EXPECT_NE(
      window_page.find("one of " + std::to_string(kRecommendedRowCount) + " recommended sets"),
      std::string::npos);
}

// The candidates the bash completion offers for "curvarium-render WORDS...", completing the last
// word, in an empty folder so that no file name comes up.
std::set<std::string> Completions(const std::vector<std::string>& words) {
  const ScratchDirectory folder;
  std::string command = "cd '" + folder.path().string() +
                        "' && bash --norc --noprofile -c 'source \"$1\"; shift; "
                        "COMP_WORDS=(curvarium-render \"$@\"); COMP_CWORD=$#; _curvarium_render; "
                        "printf \"%s\\n\" \"${COMPREPLY[@]}\"' _ " CURVARIUM_DATA_DIR
                        "/completion/curvarium-render";
  for (const std::string& word : words) command += " '" + word + "'";
  std::set<std::string> candidates;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return candidates;
  }
  std::string out;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, got);
  }
  EXPECT_EQ(::pclose(pipe), 0) << command;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) candidates.insert(line);
  }
  return candidates;
}

// The completion offers the table's options, and after each one a value where it takes one:
// an option there would be read as the value.
TEST(OptionTableTest, CompletionOffersEveryOptionOfTheTableAndNoOther) {
  std::set<std::string> options;
  for (const std::string_view name : OptionNames()) options.emplace(name);
  const std::set<std::string> offered = Completions({"-"});
  for (const std::string& option : options) {
    EXPECT_TRUE(offered.contains(option)) << "the completion does not offer " << option;
  }
  for (const std::string& word : offered) {
    EXPECT_TRUE(options.contains(word))
        << "the completion offers " << word << ", which the option table does not have";
  }
  std::set<std::string> checked;
  for (const OptionForm& form : OptionForms()) {
    if (!checked.emplace(form.name).second) continue;
    const std::set<std::string> next = Completions({std::string(form.name), "-"});
    if (form.argument.empty()) {
      EXPECT_EQ(next, offered) << form.name << " takes no value: options come next";
    } else {
      EXPECT_TRUE(std::none_of(next.begin(), next.end(),
                               [](const std::string& word) { return word.starts_with('-'); }))
          << form.name << " takes " << form.argument << ", but the completion offers options";
    }
  }
}

// After --type, --scheme, --row, --format and --paper the completion offers exactly what the
// renderer reads by the catalogue's and the paper sizes' lists: each type's and scheme's name
// and number, every recommended set, every format and every paper by name (any letter case).
TEST(OptionTableTest, CompletionOffersTheCataloguesNamesAndNumbers) {
  const auto names_and_numbers = [](const auto& names) {
    std::set<std::string> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
      values.insert(CommandName(names[i]));
      values.insert(std::to_string(i));
    }
    return values;
  };
  std::set<std::string> rows;
  for (int row = 1; row <= kRecommendedRowCount; ++row) rows.insert(std::to_string(row));
  std::set<std::string> formats;
  for (const PictureFormatInfo& info : kPictureFormats) formats.emplace(info.name);
  std::set<std::string> papers;
  for (std::string paper : Completions({"--paper", ""})) {
    for (char& c : paper) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    papers.insert(paper);
  }
  const std::vector<std::string_view> paper_names = PaperNames();

  EXPECT_EQ(Completions({"--type", ""}), names_and_numbers(kPictureTypeNames));
  EXPECT_EQ(Completions({"--scheme", ""}), names_and_numbers(kColourSchemeNames));
  EXPECT_EQ(Completions({"--row", ""}), rows);
  EXPECT_EQ(Completions({"--format", ""}), formats);
  EXPECT_EQ(papers, std::set<std::string>(paper_names.begin(), paper_names.end()));
}

}  // namespace
}  // namespace curvarium
