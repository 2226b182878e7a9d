// SPDX-License-Identifier: GPL-3.0-or-later
// The software 80-bit arithmetic against the x87 unit itself: random operands of every kind and
// tables of the hard cases, compared bit for bit. CURVARIUM_DIFFERENTIAL_SEED=N replays a run.
#if defined(__x86_64__)

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "core/differential_seed.h"
#include "core/hard_extended.h"
#include "core/soft_extended.h"

namespace curvarium {
namespace {

// An 80-bit pattern as the x87 stores it.
struct Operand {
  // Sign in bit 15, exponent biased by 16383 in the low 15 bits.
  std::uint16_t sign_exponent;
  // The leading 1 is stored, not implied: 1.0 is 3FFF:8000000000000000.
  std::uint64_t significand;
};

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// Run for each entry of both operation tables, not shared among them.
constexpr std::int64_t kRandomOperations = 10'000'000;
constexpr std::int64_t kRandomDecimals = 200'000;

// Packs the parts without checking them. The field must fit in 15 bits, or it would spill into the
// sign.
Operand Encode(bool negative, int field, std::uint64_t significand) {
  return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand};
}

// A valid x87 pattern with the given field: the integer bit exactly where the field is nonzero.
Operand Canonical(bool negative, int field, std::uint64_t significand) {
  // A neighbour of field 0 may ask for -1; it becomes a denormal or zero.
  if (field <= 0) return Encode(negative, 0, significand & ~kIntegerBit);
  // Keeps a finite request finite: one step above 0x7FFE would otherwise encode an infinity or
  // NaN.
  if (field >= 0x7FFF) field = 0x7FFE;
  return Encode(negative, field, significand | kIntegerBit);
}

// A random significand, often with trailing zeros, so that exact ties come up.
std::uint64_t Significand(Bits& bits) {
  std::uint64_t significand = bits.Next();
  // Clears 0 to 63 low bits. The shift must stay below 64, the width of the type.
  if (bits.Below(2) == 0) significand &= ~std::uint64_t{0} << bits.Below(64);
  return significand;
}

// Operands of every kind: zeros, infinities, quiet and signalling NaNs, denormals, both ends
// of the range, numbers around the 32-bit integers and anything at all.
Operand RandomOperand(Bits& bits) {
  const bool negative = bits.Below(2) == 0;
  // The weights are in sixteenths: the special kinds get one or two each, and the remaining seven
  // go to normals of any exponent.
  switch (bits.Below(16)) {
    case 0:
      return Encode(negative, 0, 0);
    case 1:
      return Encode(negative, 0x7FFF, kIntegerBit);
    case 2: {
      // Bit 62 tells a quiet NaN from a signalling one. Only shifts of 0 and 1 can leave it set,
      // so longer shifts give signalling NaNs with ever shorter payloads.
      std::uint64_t payload = bits.Next() >> bits.Below(63);
      // With the low 63 bits all zero the pattern would be an infinity, not a NaN.
      if ((payload & ~kIntegerBit) == 0) payload = 1;
      return Encode(negative, 0x7FFF, kIntegerBit | payload);
    }
    case 3:
    case 4:
      // Shifting by at least one keeps the integer bit clear, as field 0 requires here; larger
      // shifts give denormals with more leading zeros, down to zero itself.
      return Encode(negative, 0, Significand(bits) >> (1 + bits.Below(63)));
    case 5:
      return Canonical(negative, 1 + bits.Below(70), Significand(bits));
    case 6:
      return Canonical(negative, 0x7FFE - bits.Below(70), Significand(bits));
    case 7:
    case 8:
      // Powers -3 to 36, so magnitudes from 1/8 to just under 2^37, on both sides of 2^31.
      return Canonical(negative, 16383 - 3 + bits.Below(40), Significand(bits));
    default:
      return Canonical(negative, 1 + bits.Below(0x7FFE), Significand(bits));
  }
}

// A second operand near the first, or placed so that the sum, product or quotient lands on the
// edge of cancellation, underflow or overflow.
Operand RandomPartner(Bits& bits, Operand a) {
  const int a_field = a.sign_exponent & 0x7FFF;
  // An infinity or NaN has no useful neighbour, so its partner is drawn freely, as is one in three
  // of the others.
  if (a_field == 0x7FFF || bits.Below(3) == 0) return RandomOperand(bits);
  const int a_power = a_field - 16383;
  // From -70 to 70, wider than the 64-bit significand, so the smaller operand of a sum may overlap
  // the larger or lie wholly below its last bit.
  const int nudge = bits.Below(141) - 70;
  int power = a_power + nudge;
  switch (bits.Below(5)) {
    case 0:  // product near the smallest normal or the largest value
      // The two powers then add up to the limit plus the nudge: for a power of 100 and the upper
      // limit, the partner gets 16283 + nudge.
      power = (bits.Below(2) == 0 ? -16382 : 16383) - a_power + nudge;
      break;
    case 1:  // quotient near them
      power = a_power - (bits.Below(2) == 0 ? -16382 : 16383) + nudge;
      break;
    case 2:  // the same significand but for a few bits: cancellation
      // Shifting the random mask right by k leaves the top k bits of both significands equal, so a
      // subtraction cancels about that many. The field differs by at most one, and Canonical
      // absorbs a step past either end.
      return Canonical(bits.Below(2) == 0, a_field + bits.Below(3) - 1,
                       a.significand ^ (bits.Next() >> bits.Below(64)));
    default:
      break;
  }
  // The target can lie far outside the format: power 16383 less -16382 gives 32765, or field
  // 49148, which is cut to 0x7FFE.
  const int field = std::clamp(power + 16383, 0, 0x7FFE);
  return Canonical(bits.Below(2) == 0, field, Significand(bits));
}

HardExtended Hard(Operand x) {
  return HardExtended::FromBits(x.sign_exponent, x.significand);
}
SoftExtended Soft(Operand x) {
  return SoftExtended::FromBits(x.sign_exponent, x.significand);
}

template <typename Value>
Operand BitsOf(Value x) {
  return {x.sign_exponent(), x.significand()};
}

std::string Hex(Operand x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.sign_exponent, x.significand);
  return text;
}

// Counts the operands tried and the results that differ; prints the first few that do.
class Tally {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  ~Tally() {
    std::printf("%-22s %10" PRId64 " operations, %" PRId64 " mismatches\n", name_.c_str(), count_,
                mismatches_);
    EXPECT_EQ(mismatches_, 0) << name_ << " (seed " << DifferentialSeed() << ")";
  }

  // The description is a callable so that its string is built only for a mismatch that gets
  // printed, not for each of the millions of checks. Failures past the tenth are still counted,
  // and the destructor reports the total.
  void Check(bool same, const std::function<std::string()>& describe) {
    ++count_;
    if (same) return;
    if (++mismatches_ <= 10) ADD_FAILURE() << name_ << ": " << describe();
  }

 private:
  std::string name_;
  std::int64_t count_ = 0;
  std::int64_t mismatches_ = 0;
};

// Compares patterns, not values: a floating-point comparison would call equal NaNs different and
// take +0 and -0 for the same.
bool Same(Operand a, Operand b) {
  return a.sign_exponent == b.sign_exponent && a.significand == b.significand;
}

using BinaryOperation = std::function<void(Operand, Operand, Tally&)>;

// The x87 result is the reference. Both sides start from the same two patterns, and the operations
// come as separate callables because each is instantiated for its own type.
template <typename Hardware, typename Software>
void CheckBinary(Operand a, Operand b, Tally& tally, Hardware hardware, Software software) {
  const Operand expected = BitsOf(hardware(Hard(a), Hard(b)));
  const Operand actual = BitsOf(software(Soft(a), Soft(b)));
  tally.Check(Same(expected, actual), [&] {
    return Hex(a) + " , " + Hex(b) + " -> x87 " + Hex(expected) + ", software " + Hex(actual);
  });
}

struct NamedBinary {
  const char* name;
  BinaryOperation check;
};

const NamedBinary kBinaryOperations[] = {
    {"add",
     [](Operand a, Operand b, Tally& t) {
       CheckBinary(
           a, b, t, [](auto x, auto y) { return x + y; }, [](auto x, auto y) { return x + y; });
     }},
    {"subtract",
     [](Operand a, Operand b, Tally& t) {
       CheckBinary(
           a, b, t, [](auto x, auto y) { return x - y; }, [](auto x, auto y) { return x - y; });
     }},
    {"multiply",
     [](Operand a, Operand b, Tally& t) {
       CheckBinary(
           a, b, t, [](auto x, auto y) { return x * y; }, [](auto x, auto y) { return x * y; });
     }},
    {"divide",
     [](Operand a, Operand b, Tally& t) {
       CheckBinary(
           a, b, t, [](auto x, auto y) { return x / y; }, [](auto x, auto y) { return x / y; });
     }},
    {"compare",
     [](Operand a, Operand b, Tally& t) {
       // Packs five relations into one number: equal gives 1 + 8 + 16 = 25, less 2 + 8 = 10,
       // greater 4 + 16 = 20, and unordered operands 0, since every relation with a NaN is false.
       const auto relations = [](auto x, auto y) {
         return (x == y) | (x < y) << 1 | (x > y) << 2 | (x <= y) << 3 | (x >= y) << 4;
       };
       const int expected = relations(Hard(a), Hard(b));
       const int actual = relations(Soft(a), Soft(b));
       t.Check(expected == actual, [&] {
         return Hex(a) + " , " + Hex(b) + ": x87 " + std::to_string(expected) + ", software " +
                std::to_string(actual);
       });
     }},
};

using UnaryOperation = std::function<void(Operand, Tally&)>;

template <typename Result>
std::string Shown(const std::optional<Result>& value) {
  return value ? std::to_string(*value) : std::string("invalid");
}

const std::pair<const char*, UnaryOperation> kUnaryOperations[] = {
    {"square root",
     [](Operand x, Tally& t) {
       const Operand expected = BitsOf(Sqrt(Hard(x)));
       const Operand actual = BitsOf(Sqrt(Soft(x)));
       t.Check(Same(expected, actual),
               [&] { return Hex(x) + " -> x87 " + Hex(expected) + ", software " + Hex(actual); });
     }},
    {"absolute value",
     [](Operand x, Tally& t) {
       t.Check(Same(BitsOf(Abs(Hard(x))), BitsOf(Abs(Soft(x)))), [&] { return Hex(x); });
     }},
    {"negation",
     [](Operand x, Tally& t) {
       t.Check(Same(BitsOf(-Hard(x)), BitsOf(-Soft(x))), [&] { return Hex(x); });
     }},
    {"nearest int32",
     [](Operand x, Tally& t) {
       // The results are optionals: two empty ones agree, while an empty one never equals a
       // number.
       const auto expected = NearestInt32(Hard(x));
       const auto actual = NearestInt32(Soft(x));
       t.Check(expected == actual, [&] {
         return Hex(x) + " -> x87 " + Shown(expected) + ", software " + Shown(actual);
       });
     }},
    {"truncated int32",
     [](Operand x, Tally& t) {
       const auto expected = TruncatedInt32(Hard(x));
       const auto actual = TruncatedInt32(Soft(x));
       t.Check(expected == actual, [&] {
         return Hex(x) + " -> x87 " + Shown(expected) + ", software " + Shown(actual);
       });
     }},
    {"to double",
     [](Operand x, Tally& t) {
       // Compared as bits so that NaN payloads and the sign of zero count too.
       const auto expected = std::bit_cast<std::uint64_t>(Hard(x).ToDouble());
       const auto actual = std::bit_cast<std::uint64_t>(Soft(x).ToDouble());
       t.Check(expected == actual, [&] {
         return Hex(x) + " -> x87 " + std::to_string(expected) + ", software " +
                std::to_string(actual);
       });
     }},
    {"to float",
     [](Operand x, Tally& t) {
       const auto expected = std::bit_cast<std::uint32_t>(Hard(x).ToFloat());
       const auto actual = std::bit_cast<std::uint32_t>(Soft(x).ToFloat());
       t.Check(expected == actual, [&] {
         return Hex(x) + " -> x87 " + std::to_string(expected) + ", software " +
                std::to_string(actual);
       });
     }},
    {"from double",
     [](Operand x, Tally& t) {
       // The low 64 bits of the operand as a double: every double pattern comes up.
       const double d = std::bit_cast<double>(x.significand ^ std::uint64_t{x.sign_exponent} << 48);
       const Operand expected = BitsOf(HardExtended::FromDouble(d));
       const Operand actual = BitsOf(SoftExtended::FromDouble(d));
       t.Check(Same(expected, actual),
               [&] { return std::to_string(std::bit_cast<std::uint64_t>(d)); });
     }},
    {"from float",
     [](Operand x, Tally& t) {
       // The shift slides a 32-bit window over the significand, so the float's sign and exponent
       // come from varying bits.
       const float f = std::bit_cast<float>(
           static_cast<std::uint32_t>(x.significand >> (x.sign_exponent & 31)));
       const Operand expected = BitsOf(HardExtended::FromFloat(f));
       const Operand actual = BitsOf(SoftExtended::FromFloat(f));
       t.Check(Same(expected, actual),
               [&] { return std::to_string(std::bit_cast<std::uint32_t>(f)); });
     }},
    {"from integer",
     [](Operand x, Tally& t) {
       // The arithmetic shift keeps the sign and varies the magnitude; a shift of 63 leaves 0 or
       // -1. The 32-bit value is the low half, so one check covers both integer widths.
       const std::int64_t n = static_cast<std::int64_t>(x.significand) >> (x.sign_exponent & 63);
       const std::int32_t m = static_cast<std::int32_t>(n);
       t.Check(Same(BitsOf(HardExtended(n)), BitsOf(SoftExtended(n))) &&
                   Same(BitsOf(HardExtended(m)), BitsOf(SoftExtended(m))),
               [&] { return std::to_string(n); });
     }},
};

// Operands around the 32-bit integer limits, halves and the smallest denormals of the narrow
// formats, where the unary operations have their edges.
Operand RandomUnaryOperand(Bits& bits) {
  const bool negative = bits.Below(2) == 0;
  switch (bits.Below(6)) {
    case 0:  // integers, halves and their neighbours up to and beyond 2^33
      // Sets a few bits at one random place below the integer bit. With power 1, a shift of 2 and
      // a factor of 1 this is binary 10.1, or 2.5, an exact tie for rounding to an integer. One
      // time in four, random bits are added to move off such points. Wrapping is harmless, as
      // Canonical restores the integer bit.
      return Canonical(negative, 16383 - 2 + bits.Below(36),
                       (std::uint64_t{1} << 63 >> bits.Below(34)) * bits.Below(5) +
                           Significand(bits) * (bits.Below(4) == 0));
    case 1:  // around the double and float overflow and denormal ranges
      // Within two powers of each centre. 2^1024 and 2^128 are the first powers too large for
      // double and float; 2^-1075 and 2^-150 are half their smallest denormals, where rounding
      // decides between zero and the smallest value.
      return Canonical(negative,
                       16383 + std::array<int, 4>{1024, -1022 - 53, 128, -126 - 24}[bits.Below(4)] +
                           bits.Below(5) - 2,
                       Significand(bits));
    default:
      return RandomOperand(bits);
  }
}

TEST(ExtendedDifferentialTest, RandomOperandsGiveTheX87Results) {
  const std::uint64_t seed = DifferentialSeed();
  std::printf("seed %" PRIu64 " (CURVARIUM_DIFFERENTIAL_SEED=%" PRIu64 " replays it)\n", seed,
              seed);
  RecordProperty("seed", std::to_string(seed));
  const std::int64_t count = DifferentialCount(kRandomOperations);
  std::printf("%" PRId64 " random operands per operation\n", count);
  const auto started = std::chrono::steady_clock::now();
  for (const NamedBinary& operation : kBinaryOperations) {
    Bits bits(seed ^ std::hash<std::string>{}(operation.name));
    Tally tally(operation.name);
    for (std::int64_t i = 0; i < count; ++i) {
      const Operand a = RandomOperand(bits);
      const Operand b = RandomPartner(bits, a);
      if (bits.Below(2) == 0) {
        operation.check(a, b, tally);
      } else {
        operation.check(b, a, tally);
      }
    }
  }
  for (const auto& [name, check] : kUnaryOperations) {
    Bits bits(seed ^ std::hash<std::string>{}(name));
    Tally tally(name);
    for (std::int64_t i = 0; i < count; ++i) check(RandomUnaryOperand(bits), tally);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("random operations took %.1f s\n", seconds);
}

}  // namespace
}  // namespace curvarium

#endif
