// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary edit-box texts to the number conversion and to ReadParameters for every picture
// type and checks what must hold whatever the user types. Any violation aborts, which the fuzzer
// records as a crash input.
//
// Input layout: the first line selects the picture type by its first byte ('0' to '8' are the
// types, '9' one outside the list, other bytes wrap round); the next six lines are the texts of
// the boxes a, b, c, d, M and N. Missing lines are empty boxes; the N text takes the rest of the
// input, line feeds included.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/real6.h"
#include "number_oracle.h"
#include "params/number_conversion.h"
#include "params/parameter_set.h"
#include "params/read_parameters.h"

namespace curvarium {
namespace {

// Being noreturn, it lets the checks treat everything after a failed condition as unreachable.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

// Keeps texts readable in a failure message: a carriage return becomes \x0D, and quotes and
// backslashes are escaped too, so the end of the text is unmistakable.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      quoted += c;
    } else {
      char escaped[8];
      // Without the cast a negative char would be widened to eight hexadecimal digits and cut off
      // by the buffer.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      quoted += escaped;
    }
  }
  return quoted + "\"";
}

std::string Number(Extended value) {
  char text[64];
  // 21 significant digits are enough to tell any two different 80-bit values apart.
  std::snprintf(text, sizeof text, "%.21Lg", value.host());
  return text;
}

// The converters agree with the plain reading on position and value, and the position never
// lies outside 0 to the length + 1.
void CheckConversions(std::string_view text) {
  const RealConversion real = ConvertReal(text);
  const oracle::RealReading expected_real = oracle::ReadReal(text);
  // The length + 1 is a legal position: it reports a text that ended too early, such as a lone
  // sign.
  if (real.error_position > text.size() + 1) Fail("real position beyond the text " + Quoted(text));
  if (real.error_position != expected_real.error_position) {
    Fail("real position " + std::to_string(real.error_position) + " instead of " +
         std::to_string(expected_real.error_position) + " for " + Quoted(text));
  }
  // Values are compared after an error as well, because both readings define what is left behind
  // then.
  if (!(real.value == expected_real.value)) {
    Fail("real value " + Number(real.value) + " instead of " + Number(expected_real.value) +
         " for " + Quoted(text));
  }

  const IntegerConversion integer = ConvertInteger(text);
  const oracle::IntegerReading expected_integer = oracle::ReadInteger(text);
  if (integer.error_position > text.size() + 1) {
    Fail("integer position beyond the text " + Quoted(text));
  }
  if (integer.error_position != expected_integer.error_position ||
      integer.value != expected_integer.value) {
    Fail("integer " + std::to_string(integer.value) + " at " +
         std::to_string(integer.error_position) + " instead of " +
         std::to_string(expected_integer.value) + " at " +
         std::to_string(expected_integer.error_position) + " for " + Quoted(text));
  }
}

// The order is shared by kLetters, RealBox, BoxText and the box array of the fuzzer's entry point,
// which all index by it; a new box must be added to each.
enum Box { kA, kB, kC, kD, kM, kN, kBoxCount };
constexpr char kLetters[] = {'a', 'b', 'c', 'd', 'M', 'N'};

// What a picture type reads from one box and which stored values it lets through.
enum class Test { kAny, kPositive, kRange, kWholeRange, kOneOrTwo };

struct Rule {
  Box box;
  // Whether the field is cleared before its text is converted. It shows only when the store
  // overflows, since otherwise the new value replaces the zero. Expect ignores it for N.
  bool zeroed;
  Test test;
  Extended low = 0.0_x;
  Extended high = 0.0_x;
};

// Judges the value after it was stored, not the text. The bounds are inclusive, and low and high
// count only for the two range tests.
bool Accepts(const Rule& rule, Extended stored) {
  switch (rule.test) {
    case Test::kAny:
      return true;
    case Test::kPositive:
      return stored > 0.0_x;
    case Test::kRange:
      return rule.low <= stored && stored <= rule.high;
    case Test::kWholeRange:
      // The range alone would let 12.5 through; comparing with the truncated value refuses it
      // while 12 passes.
      return rule.low <= stored && stored <= rule.high && stored.host() == std::trunc(stored.host());
    case Test::kOneOrTwo:
      return stored == 1.0_x || stored == 2.0_x;
  }
  return false;
}

// The order of the rules is the order of reading: it fixes the sequence of warning blocks and
// which boxes are still untouched when an overflow stops the reading. A box without a rule must
// keep its sentinel.
std::vector<Rule> RulesFor(int type) {
  switch (type) {
    case kHopalong:
      // The first four fields are not cleared beforehand, so an overflow in one of them leaves the
      // earlier value standing.
      return {{kA, false, Test::kAny},     {kB, false, Test::kAny},
              {kC, false, Test::kAny},     {kD, false, Test::kAny},
              {kM, true, Test::kPositive}, {kN, true, Test::kRange, 100, 1000000}};
    case kCircleSquare:
      return {{kM, true, Test::kPositive}};
    case kMandelbrot:
      return {{kN, true, Test::kRange, 7, 100}};
    case kGraphtals:
      return {{kA, true, Test::kOneOrTwo}, {kN, true, Test::kRange, 1000, 1000000}};
    case kEpicycloid:
    case kHypocycloid:
      return {{kA, true, Test::kPositive},
              {kB, true, Test::kPositive},
              {kC, true, Test::kPositive},
              {kD, true, Test::kRange, 3, 200},
              {kN, true, Test::kRange, 1, 5000}};
    case kCorners:
      return {{kA, true, Test::kWholeRange, 1, 200},
              {kB, true, Test::kWholeRange, 1, 200},
              {kN, true, Test::kRange, 1, 2000}};
    case kKochSnowflake:
      return {{kA, true, Test::kWholeRange, 3, 20},
              {kC, true, Test::kRange, 0.5_x, 0.601_x},
              {kN, true, Test::kRange, 1, 8}};
    case kDragonCurve:
      return {{kN, true, Test::kRange, 1, 1000000}};
    default:
      // With no rules, Expect changes nothing but the type and predicts acceptance.
      return {};
  }
}

// Distinct nonzero values, so that a box written, cleared or swapped by mistake shows in the
// comparison. The reals are exact binary fractions, and the colour scheme has to survive every
// reading.
ParameterSet Sentinels() {
  ParameterSet params;
  params.PictureType = 42;
  params.ColorScheme = 5;
  params.ParamA = Real6(-1.25_x);
  params.ParamB = Real6(2.5_x);
  params.ParamC = Real6(3.75_x);
  params.ParamD = Real6(-5.0_x);
  params.ParamM = Real6(6.125_x);
  params.ParamN = -777;
  return params;
}

// For kA to kM only: the array has five entries, and N is an integer that Expect handles
// separately.
Real6& RealBox(ParameterSet& params, Box box) {
  Real6* fields[] = {&params.ParamA, &params.ParamB, &params.ParamC, &params.ParamD,
                     &params.ParamM};
  return *fields[box];
}

const std::string& BoxText(const EditTexts& texts, Box box) {
  const std::string* boxes[] = {&texts.a, &texts.b, &texts.c, &texts.d, &texts.m, &texts.n};
  return *boxes[box];
}

struct Failure {
  Box box;
  // Zero when the text converted but its value broke the rule.
  std::size_t position;
};

// What ReadParameters must leave, worked out box by box from the plain reading.
struct Expectation {
  ParameterSet params;
  std::vector<Failure> failures;
  bool overflow = false;
};

Expectation Expect(const EditTexts& texts, int type) {
  Expectation expected{Sentinels(), {}, false};
  // Set before any box is read, so the type is expected to be stored even when an overflow ends
  // the reading.
  expected.params.PictureType = type;
  for (const Rule& rule : RulesFor(type)) {
    const std::string& text = BoxText(texts, rule.box);
    std::size_t position;
    Extended stored;
    if (rule.box == kN) {
      const oracle::IntegerReading read = oracle::ReadInteger(text);
      // The value is stored even when the text is in error: "12x" leaves 12 in N and reports
      // position 3.
      expected.params.ParamN = read.value;
      position = read.error_position;
      stored = read.value;
    } else {
      Real6& field = RealBox(expected.params, rule.box);
      if (rule.zeroed) field = Real6();
      const oracle::RealReading read = oracle::ReadReal(text);
      try {
        // The conversion throws before the assignment takes place, so the field keeps its zero or
        // its sentinel.
        field = Real6(read.value);
      } catch (const RunError&) {
        // Too large for a 6-byte real: the reading stops here with the field as it was.
        expected.overflow = true;
        return expected;
      }
      position = read.error_position;
      // Read back from the field so that the rule sees the value as rounded to six bytes.
      stored = field;
    }
    // A bad text and a bad value both make one failure. For Hopalong, "99" in N converts but lies
    // below 100, giving position 0.
    if (position != 0 || !Accepts(rule, stored)) expected.failures.push_back({rule.box, position});
  }
  return expected;
}

// Reals are compared byte by byte, which is stricter than comparing them as numbers.
bool SameParameters(const ParameterSet& left, const ParameterSet& right) {
  return left.PictureType == right.PictureType && left.ColorScheme == right.ColorScheme &&
         left.ParamA.Bytes() == right.ParamA.Bytes() &&
         left.ParamB.Bytes() == right.ParamB.Bytes() &&
         left.ParamC.Bytes() == right.ParamC.Bytes() &&
         left.ParamD.Bytes() == right.ParamD.Bytes() &&
         left.ParamM.Bytes() == right.ParamM.Bytes() && left.ParamN == right.ParamN;
}

std::string Describe(const ParameterSet& params) {
  return "type " + std::to_string(params.PictureType) + " scheme " +
         std::to_string(params.ColorScheme) + " a " + Number(params.ParamA) + " b " +
         Number(params.ParamB) + " c " + Number(params.ParamC) + " d " + Number(params.ParamD) +
         " M " + Number(params.ParamM) + " N " + std::to_string(params.ParamN);
}

// One block per failing box, in reading order: its header with the position, the box's rule on
// its own line, an empty line; then the closing text.
void CheckWarning(const std::string& warning, const std::vector<Failure>& failures) {
  // A view that shrinks from the front as each block is matched, so blocks that are missing, extra
  // or out of order cannot pass.
  std::string_view rest = warning;
  for (const Failure& failure : failures) {
    const char letter = kLetters[failure.box];
    const std::string header = std::string("Error in parameter \"") + letter +
                               "\" at position: " + std::to_string(failure.position) + "\r";
    if (rest.substr(0, header.size()) != header) {
      Fail("warning block " + Quoted(rest) + " instead of one starting " + Quoted(header));
    }
    rest.remove_prefix(header.size());
    // Two carriage returns end the rule line. Only its opening words and the absence of a single
    // return inside it are checked, so the rest of the wording may change.
    const std::size_t rule_end = rest.find("\r\r");
    const std::string_view rule = rest.substr(0, rule_end);
    const std::string rule_start = std::string("\"") + letter + "\" must be ";
    if (rule_end == std::string_view::npos || rule.substr(0, rule_start.size()) != rule_start ||
        rule.find('\r') != std::string_view::npos) {
      Fail("rule line " + Quoted(rest) + " for box " + letter);
    }
    rest.remove_prefix(rule_end + 2);
  }
  // Compared whole, so a further block or trailing text fails here.
  if (rest != "Please be sure and try again...") Fail("warning ends " + Quoted(rest));
}

void CheckReading(const EditTexts& texts, int type) {
  const Expectation expected = Expect(texts, type);
  // Starts from the same sentinels as Expect, so untouched fields must agree too.
  ParameterSet params = Sentinels();
  ReadOutcome outcome;
  bool overflow = false;
  try {
    outcome = ReadParameters(texts, type, params);
  } catch (const RunError& error) {
    // Overflow is the one error the reading may raise, with exactly this text.
    if (error.kind() != RunError::Kind::kOverflow || std::string(error.what()) != kOverflowText) {
      Fail(std::string("ReadParameters raised ") + Quoted(error.what()));
    }
    overflow = true;
  }
  if (overflow != expected.overflow) {
    Fail(overflow ? "unexpected overflow" : "missing overflow");
  }
  // Checked before the overflow return, because the fields stored up to the throw must match as
  // well.
  if (!SameParameters(params, expected.params)) {
    Fail("stored " + Describe(params) + " instead of " + Describe(expected.params));
  }
  // The call threw, so outcome was never assigned and says nothing.
  if (overflow) return;
  if (outcome.accepted != expected.failures.empty()) {
    Fail(outcome.accepted ? "accepted a refused set" : "refused an acceptable set");
  }
  if (outcome.accepted) {
    if (!outcome.warning.empty()) Fail("accepted with a warning " + Quoted(outcome.warning));
    return;
  }
  CheckWarning(outcome.warning, expected.failures);
}

}  // namespace
}  // namespace curvarium

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curvarium;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first_end = input.find('\n');
  const std::string_view selector = input.substr(0, first_end);
  // The cast keeps the remainder from being negative: a space gives 240 and so type 0, and 'a'
  // gives 49 and so type 9.
  const int type = selector.empty() ? 0 : static_cast<unsigned char>(selector[0] - '0') % 10;
  input = first_end == std::string_view::npos ? std::string_view() : input.substr(first_end + 1);

  std::array<std::string, kBoxCount> boxes;
  for (int box = 0; box < kBoxCount; ++box) {
    // The search is skipped for N, which keeps its line feeds. Once the input runs out, the
    // remaining boxes become empty texts.
    const std::size_t end = box == kN ? std::string_view::npos : input.find('\n');
    boxes[box] = std::string(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  // Each text goes through both converters, whatever the type, so boxes the type does not read are
  // tested too.
  for (const std::string& text : boxes) CheckConversions(text);

  const EditTexts texts{boxes[kA], boxes[kB], boxes[kC], boxes[kD], boxes[kM], boxes[kN]};
  CheckReading(texts, type);
  return 0;
}
