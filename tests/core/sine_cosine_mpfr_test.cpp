// SPDX-License-Identifier: GPL-3.0-or-later
// The sine and cosine against MPFR: the argument reduced exactly by the 66-bit pi / 2 in
// 256-bit arithmetic, then MPFR's correctly rounded sine or cosine of the remainder at 64 bits.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "core/sine_cosine.h"

namespace curvarium {
namespace {

// Builds a reference for sine and cosine with MPFR and compares it, bit for bit, with the single,
// paired, 128-bit and 256-bit evaluations. Arguments come from a seeded list, Reference reduces
// each one and rounds once to 64 bits, and the helpers convert between ExtendedBits and MPFR
// numbers. A 128-bit evaluation may decline to answer, but a 256-bit one may not. On x86-64 the
// results of the processor's own instructions are counted beside them, without failing the test.
constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Owns one mpfr_t from mpfr_init2 to mpfr_clear. Copying is deleted because two owners would clear
// the same number twice.
class Mpfr {
 public:
  explicit Mpfr(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~Mpfr() { mpfr_clear(value_); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// Exact: every argument has 64 significant bits.
void SetFromBits(mpfr_ptr target, ExtendedBits x) {
  // The significand is loaded as an integer and then scaled by its exponent: for 1 it is 2^63 with
  // exponent field 16383, so the factor is 2^-63. A denormal has field 0 but the scale of field 1.
  mpfr_set_uj(target, x.significand, MPFR_RNDN);
  mpfr_mul_2si(target, target, (x.exponent == 0 ? 1 : x.exponent) - kBias - 63, MPFR_RNDN);
  if (x.negative) mpfr_neg(target, target, MPFR_RNDN);
}

// A nonzero value of at most 64 significant bits.
ExtendedBits BitsFrom(mpfr_ptr value) {
  Mpfr scaled(64);
  const mpfr_exp_t exponent = mpfr_get_exp(value);  // value = 0.1... * 2^exponent
  mpfr_abs(scaled.get(), value, MPFR_RNDN);
  // Shifts the leading bit to bit 63. For 1, which MPFR holds as 0.5 * 2^1, the factor is 2^63 and
  // the stored exponent is 1 - 1 + 16383.
  mpfr_mul_2si(scaled.get(), scaled.get(), 64 - exponent, MPFR_RNDN);
  return {mpfr_signbit(value) != 0, static_cast<std::uint16_t>(exponent - 1 + kBias),
          static_cast<std::uint64_t>(mpfr_get_uj(scaled.get(), MPFR_RNDN))};
}

// pi / 2 with the 66-bit pi, 0x3.243F6A8885A308D3 / 2.
void SetHalfPi(mpfr_ptr target) {
  // The digits without their point are pi * 2^64, so dividing by 2^65 gives pi / 2. The target
  // needs 66 bits of precision to hold it exactly.
  mpfr_set_str(target, "3243F6A8885A308D3", 16, MPFR_RNDN);
  mpfr_div_2ui(target, target, 65, MPFR_RNDN);
}

ExtendedBits Reference(TrigFunction function, ExtendedBits x) {
  // From 2^63 on, infinity and NaN included, the expected result is +0 for both functions.
  if (x.exponent >= kBias + 63) return {};
  // Zero is answered here because BitsFrom needs a nonzero value; the sine keeps the sign of the
  // zero.
  if (x.significand == 0)
    return function == TrigFunction::kSine ? x : ExtendedBits{false, kBias, kIntegerBit};
  Mpfr argument(64), half_pi(66), quotient(256), remainder(256), result(64);
  SetFromBits(argument.get(), x);
  mpfr_abs(argument.get(), argument.get(), MPFR_RNDN);
  SetHalfPi(half_pi.get());
  mpfr_div(quotient.get(), argument.get(), half_pi.get(), MPFR_RNDN);
  // Rounding to the nearest integer leaves a remainder between about -pi / 4 and pi / 4, which may
  // be negative.
  mpfr_rint(quotient.get(), quotient.get(), MPFR_RNDN);
  // q * pi / 2 has at most 63 + 66 bits: the remainder is exact.
  mpfr_mul(remainder.get(), quotient.get(), half_pi.get(), MPFR_RNDN);
  mpfr_sub(remainder.get(), argument.get(), remainder.get(), MPFR_RNDN);
  // The low two bits of q choose among sin r, cos r, -sin r and -cos r; the cosine is the sine one
  // quadrant further. For x = 1, q is 1 and r is about -0.571: the sine is cos r = 0.841, and the
  // cosine uses quadrant 2, -sin r = 0.540.
  unsigned quadrant = static_cast<unsigned>(mpfr_get_uj(quotient.get(), MPFR_RNDN) & 3);
  if (function == TrigFunction::kCosine) quadrant = (quadrant + 1) & 3;
  if (quadrant & 1) {
    mpfr_cos(result.get(), remainder.get(), MPFR_RNDN);
  } else {
    mpfr_sin(result.get(), remainder.get(), MPFR_RNDN);
  }
  if (quadrant & 2) mpfr_neg(result.get(), result.get(), MPFR_RNDN);
  // The reduction worked on the absolute value. Sine is odd and needs the sign back; cosine is
  // even and does not.
  if (function == TrigFunction::kSine && x.negative)
    mpfr_neg(result.get(), result.get(), MPFR_RNDN);
  return BitsFrom(result.get());
}

// The 80-bit value nearest to q * pi / 2, moved by `step` units in the last place: the
// arguments whose remainder after reduction is smallest.
ExtendedBits NearMultipleOfHalfPi(std::uint64_t q, int step) {
  Mpfr product(64), half_pi(66), multiple(64);
  SetHalfPi(half_pi.get());
  mpfr_set_uj(multiple.get(), q, MPFR_RNDN);
  mpfr_mul(product.get(), half_pi.get(), multiple.get(), MPFR_RNDN);
  ExtendedBits x = BitsFrom(product.get());
  // A negative step becomes a large unsigned number, and the addition modulo 2^64 then subtracts.
  // Setting the integer bit afterwards keeps the value normal and in its binade.
  x.significand += static_cast<std::uint64_t>(step);
  if (x.significand < kIntegerBit) x.significand |= kIntegerBit;
  return x;
}

// Uniform over the binades from 2^-70 to 2^62, every significand and both signs; then
// arguments right beside multiples of pi / 2 (including the largest below 2^63), and the
// first values with few significand bits.
std::vector<ExtendedBits> Arguments(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<ExtendedBits> arguments;
  for (int i = 0; i < 1000000; ++i) {
    const int exponent = static_cast<int>(random() % 133) - 70;
    arguments.push_back({(random() & 1) != 0, static_cast<std::uint16_t>(exponent + kBias),
                         random() | kIntegerBit});
  }
  for (int i = 0; i < 20000; ++i) {
    // The varying shift of 1 to 63 bits spreads q over all magnitudes instead of leaving nearly
    // every one huge. Adding 1 keeps q from being zero, which BitsFrom cannot convert.
    const std::uint64_t q = 1 + (random() >> (random() % 63 + 1));
    if (q >= 5871781006564002453u) continue;  // q pi / 2 would pass 2^63
    arguments.push_back(NearMultipleOfHalfPi(q, static_cast<int>(random() % 5) - 2));
  }
  for (std::uint64_t q : {1ull, 2ull, 3ull, 4ull, 5871781006564002453ull}) {
    for (int step = -3; step <= 3; ++step) arguments.push_back(NearMultipleOfHalfPi(q, step));
  }
  for (int exponent = -45; exponent <= 62; ++exponent) {
    for (std::uint64_t top : {0x8000000000000000ull, 0xC000000000000000ull, 0xFFFFFFFFFFFFFFFFull,
                              0xA000000000000001ull}) {
      arguments.push_back({false, static_cast<std::uint16_t>(exponent + kBias), top});
    }
  }
  return arguments;
}

#if defined(__x86_64__)
long double LongDoubleOf(ExtendedBits bits) {
  // The x87 format has 8 bytes of significand followed by 2 of sign and exponent, lowest byte
  // first; the rest of the long double is padding and stays zero.
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint16_t sign_and_exponent =
      static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | bits.exponent);
  __builtin_memcpy(bytes, &bits.significand, 8);
  __builtin_memcpy(bytes + 8, &sign_and_exponent, 2);
  long double value;
  __builtin_memcpy(&value, bytes, sizeof value);
  return value;
}

long double ProcessorSine(long double x) {
  // The "t" constraint places x on top of the x87 stack, where FSIN replaces it with the result.
  asm("fsin" : "+t"(x));
  return x;
}

long double ProcessorCosine(long double x) {
  asm("fcos" : "+t"(x));
  return x;
}
#endif

TEST(SineCosineMpfrTest, CorrectlyRoundedAtBothPrecisionsAndTogetherOverAllMagnitudes) {
  const std::uint64_t seed = std::random_device{}();
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  const std::vector<ExtendedBits> arguments = Arguments(seed);
  long undecided_at_128 = 0;
  long processor_differs[2] = {0, 0};
  long processor_compared = 0;
  long mismatches = 0;
  for (const ExtendedBits& x : arguments) {
    const SineAndCosineBits both = SineAndCosineOfBits(x);
    for (TrigFunction function : {TrigFunction::kSine, TrigFunction::kCosine}) {
      const ExtendedBits expected = Reference(function, x);
      const ExtendedBits result = function == TrigFunction::kSine ? SineBits(x) : CosineBits(x);
      const ExtendedBits together = function == TrigFunction::kSine ? both.sine : both.cosine;
      const std::optional<ExtendedBits> fast = SineCosineAt(function, x, TrigPrecision::k128);
      const std::optional<ExtendedBits> slow = SineCosineAt(function, x, TrigPrecision::k256);
      if (!fast) ++undecided_at_128;
      const bool right = result == expected && together == expected &&
                         (!fast || *fast == expected) && slow && *slow == expected;
      // The increment runs for every wrong result, so the total stays right although just the
      // first ten are printed.
      if (!right && ++mismatches <= 10) {
        ADD_FAILURE() << (function == TrigFunction::kSine ? "sine" : "cosine") << " of "
                      << x.negative << " " << x.exponent << " " << std::hex << x.significand
                      << ": expected " << expected.negative << " " << std::dec << expected.exponent
                      << " " << std::hex << expected.significand << ", got " << result.negative
                      << " " << std::dec << result.exponent << " " << std::hex << result.significand
                      << std::dec;
      }
#if defined(__x86_64__)
      const long double argument = LongDoubleOf(x);
      const long double processor =
          function == TrigFunction::kSine ? ProcessorSine(argument) : ProcessorCosine(argument);
      processor_differs[function == TrigFunction::kSine ? 0 : 1] +=
          processor != LongDoubleOf(expected);
      // Counted in the sine pass alone, so that an argument counts once and serves as the base of
      // both percentages.
      processor_compared += function == TrigFunction::kSine;
#endif
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::printf("%zu arguments, sine and cosine: %ld mismatches, %ld left undecided at 128 bits\n",
              arguments.size(), mismatches, undecided_at_128);
  // Stays zero where the x87 comparison is not compiled in, which would make the percentages
  // divide by zero.
  if (processor_compared > 0) {
    std::printf("x87 FSIN differs in %ld (%.3f %%), FCOS in %ld (%.3f %%) of %ld arguments\n",
                processor_differs[0], 100.0 * processor_differs[0] / processor_compared,
                processor_differs[1], 100.0 * processor_differs[1] / processor_compared,
                processor_compared);
  }
}

}  // namespace
}  // namespace curvarium
