// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/box_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace curvarium {
namespace {

// Each box's text is its own name, so a member taken for the wrong field shows.
const EditTexts kNamedTexts{"a", "b", "c", "d", "M", "N"};

TEST(BoxTextsTest, EveryFieldReachesTheMemberOfItsName) {
  // Members differ in type from EditTexts, so the same BoxText call must work on both structs, and
  // nullopt marks a field nothing has written.
  struct Changes {
    std::optional<std::string> a, b, c, d, m, n;
  };
  // An untouched copy to compare with: writing one field must leave each of the other members at
  // its default text, which is not assumed to be empty.
  const EditTexts initial;
  for (const BoxField& box : kBoxFields) {
    SCOPED_TRACE(std::string(box.name));
    EXPECT_EQ(BoxText(kNamedTexts, box.field), box.name);
    EXPECT_EQ(FindBoxField(box.name), box.field);

    EditTexts written;
    BoxText(written, box.field) = box.name;
    Changes changes;
    BoxText(changes, box.field) = box.name;
    for (const BoxField& other : kBoxFields) {
      if (other.field == box.field) continue;
      EXPECT_EQ(BoxText(written, other.field), BoxText(initial, other.field));
      EXPECT_EQ(BoxText(changes, other.field), std::nullopt);
    }
    EXPECT_EQ(BoxText(written, box.field), box.name);
    EXPECT_EQ(BoxText(changes, box.field), std::string(box.name));
  }
}

TEST(BoxTextsTest, NamesAreTheLettersBesideTheBoxesExactly) {
  // Matching is by case as well as letter: the boxes are named a and M, so "A" and "m" are both
  // unknown, and a space or sign around a right letter is not skipped.
  for (const char* name : {"A", "m", "n", "", "ab", " a", "N ", "-a"}) {
    EXPECT_EQ(FindBoxField(name), std::nullopt) << "'" << name << "'";
  }
}

}  // namespace
}  // namespace curvarium
