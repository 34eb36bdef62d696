// exp, log and tan on their special values, thresholds, boundaries and
// hardest known cases, against results fixed to the bit: no MPFR needed, so
// every platform the plug-in is built for runs these.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "double_bits.h"
#include "maths/exact_maths.h"
#include "maths_cases.h"

namespace {

namespace em = deviates::maths;
using maths_cases::Fn;

using maths_cases::evaluate;
using maths_cases::evaluate_accurate;
using test_support::bits;
using test_support::from_bits;
using test_support::hex;

// Quiet NaNs of either sign with a payload, and signalling ones except on
// i686, whose calling convention returns doubles through x87 and may quiet
// them on the way.
std::vector<std::uint64_t> nans() {
  std::vector<std::uint64_t> out = {0x7ff8000000000000ULL, 0xfff8000000000001ULL};
#if !defined(__i386__)
  out.push_back(0x7ff4000000000000ULL);
  out.push_back(0x7ff0000000000001ULL);
#endif
  return out;
}

// Two singles rounded from double products and widened back to double side
// by side, as the rejection method's blocks make their candidates' angles:
// each must be the single, rounded, not the double product (a vectoriser
// that pairs the two once dropped the rounding).
__attribute__((noinline)) void widen_two_angles(const float* u, double* angle) {
  const float first = static_cast<float>(3.141592654 * u[0]);
  const float second = static_cast<float>(3.141592654 * u[1]);
  const double first_wide = first;
  const double second_wide = second;
  angle[0] = first_wide * 0.5;
  angle[1] = second_wide * 0.5;
}

TEST(StrictArithmetic, PairedRoundingsToSingleAreKept) {
  // The inputs through volatile, so that they reach the function at run
  // time, as the uniforms do: constants would let the compiler fold the
  // pair and the pattern never form.
  volatile float source[2] = {0.1234567F, 0.7654321F};
  const float u[2] = {source[0], source[1]};
  double angle[2] = {};
  widen_two_angles(u, angle);
  // Half of each single, whose last 29 bits are zero; the double product
  // would have them filled (0x3fc8d28b9a916c20, 0x3ff33cc6bb020731).
  EXPECT_EQ(hex(angle[0]), hex(from_bits(0x3fc8d28ba0000000ULL)));
  EXPECT_EQ(hex(angle[1]), hex(from_bits(0x3ff33cc6c0000000ULL)));
}

TEST(MathsEdge, HardCasesThresholdsAndBoundaries) {
  for (const auto& c : maths_cases::kHardCases) {
    const double x = from_bits(c.x);
    const std::string what = std::string(maths_cases::name(c.fn)) + "(" + hex(x) + "), " + c.what +
                             ": want " + hex(from_bits(c.result));
    EXPECT_EQ(bits(evaluate(c.fn, x)), c.result) << what << ", got " << hex(evaluate(c.fn, x));
    EXPECT_EQ(bits(evaluate_accurate(c.fn, x)), c.result) << "accurate stage, " << what;
    if (c.fn == Fn::tan) {
      EXPECT_EQ(bits(em::tan(-x)), bits(-from_bits(c.result))) << "tan is odd: " << what;
    }
  }
}

TEST(MathsEdge, ExpSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(bits(em::exp(inf)), bits(inf));
  EXPECT_EQ(bits(em::exp(-inf)), bits(0.0));
  EXPECT_EQ(bits(em::exp(0.0)), bits(1.0));
  EXPECT_EQ(bits(em::exp(-0.0)), bits(1.0));
  EXPECT_EQ(bits(em::exp(1000.0)), bits(inf));
  EXPECT_EQ(bits(em::exp(-1000.0)), bits(0.0));
  // A NaN comes back unchanged, payload and sign included.
  for (std::uint64_t nan : nans()) {
    EXPECT_EQ(bits(em::exp(from_bits(nan))), nan);
    EXPECT_EQ(bits(em::detail::exp_accurate(from_bits(nan))), nan);
  }
}

TEST(MathsEdge, LogSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::uint64_t invalid = 0x7ff8000000000000ULL;
  EXPECT_EQ(bits(em::log(1.0)), bits(0.0));  // +0, not -0
  EXPECT_EQ(bits(em::log(0.0)), bits(-inf));
  EXPECT_EQ(bits(em::log(-0.0)), bits(-inf));
  EXPECT_EQ(bits(em::log(inf)), bits(inf));
  for (double negative : {-1.0, -inf, -0x1p-1074, -1e300}) {
    EXPECT_EQ(bits(em::log(negative)), invalid) << hex(negative);
    EXPECT_EQ(bits(em::detail::log_accurate(negative)), invalid) << hex(negative);
  }
  for (std::uint64_t nan : nans()) {
    EXPECT_EQ(bits(em::log(from_bits(nan))), nan);
  }
}

TEST(MathsEdge, TanSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::uint64_t invalid = 0x7ff8000000000000ULL;
  EXPECT_EQ(bits(em::tan(0.0)), bits(0.0));
  EXPECT_EQ(bits(em::tan(-0.0)), bits(-0.0));
  EXPECT_EQ(bits(em::tan(inf)), invalid);
  EXPECT_EQ(bits(em::tan(-inf)), invalid);
  EXPECT_EQ(bits(em::tan(0x1p21)), invalid);  // beyond the reduction's range
  for (std::uint64_t nan : nans()) {
    EXPECT_EQ(bits(em::tan(from_bits(nan))), nan);
    EXPECT_EQ(bits(em::detail::tan_accurate(from_bits(nan))), nan);
  }
}

}  // namespace
