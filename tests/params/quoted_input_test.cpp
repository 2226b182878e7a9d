// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

#include "params/parameter_sweep.h"
#include "params/picture_record.h"

namespace curvarium {
namespace {

// Checks that QuotedInput puts input in single quotes, keeps at most 80 bytes and marks a cut with
// dots, without splitting a two-byte character. The second test sends megabyte-long input through
// ReadRecordLine and ParseSweep, whose messages must show the same cut.
TEST(QuotedInputTest, LongInputsAreCutAfterTheirFirstCharacters) {
  const std::string eighty(80, 'a');
  const std::string e_acute = "\xC3\xA9";
  struct Case {
    std::string input;
    std::string expected;
  };
  // With 79 letters the accented character would fill bytes 80 and 81, so 79 bytes remain; with 78
  // it ends at byte 80 and stays.
  const Case cases[] = {
      {"", "''"},
      {"x=1", "'x=1'"},
      {eighty, "'" + eighty + "'"},
      {eighty + "b", "'" + eighty + "...'"},
      // A character of two bytes across the cut is left out whole.
      {std::string(79, 'a') + e_acute + "z", "'" + std::string(79, 'a') + "...'"},
      {std::string(78, 'a') + e_acute + "z", "'" + std::string(78, 'a') + e_acute + "...'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedInput(c.input), c.expected) << c.input;
  }
}

// Messages that quote a bad input stay short however long the input.
TEST(QuotedInputTest, MessagesQuoteAtMostTheStartOfALongInput) {
  const std::string huge(1 << 20, 'k');
  const std::string record_head = "curvarium-record/1 ";
  std::string messages[4];
  const std::string records[] = {
      record_head + huge + "=1",
      record_head + "type=" + huge,
      record_head +
          "type=hopalong scheme=groups a=\"\" b=\"\" c=\"\" d=\"\" M=\"\" N=\"\" "
          "start-seed=" +
          huge,
  };
  for (std::size_t i = 0; i < std::size(records); ++i) {
    try {
      ReadRecordLine(records[i]);
    } catch (const RecordError& error) {
      messages[i] = error.what();
    }
  }
  // ParseSweep returns its message instead of throwing. A message left empty, because a record was
  // accepted, fails the search below.
  messages[3] = ParseSweep(huge + "=1:2").error;
  for (const std::string& message : messages) {
    EXPECT_NE(message.find("'" + std::string(80, 'k') + "...'"), std::string::npos) << message;
    EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
  }
}

}  // namespace
}  // namespace curvarium
