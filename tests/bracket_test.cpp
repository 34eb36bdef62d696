// The brackets of the cheap tan, exp and log (deviates/maths/tan_bracket.h,
// exp_bracket.h, log_bracket.h),
// the tight ones and the loose ones tried first, against the exact functions
// they stand in for, on a few million of the
// arguments the rejection method passes and on the edges of their
// reductions. A bracket that misses the exact double is the one way a
// decision taken from it can differ from the exact path's. (The exhaustive
// check over every such argument is bracket_proof, run on its own.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "bit_cast.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/log_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/generator.h"

namespace {

using deviates::maths::Bracket;

constexpr double pi = 3.141592654;  // as the rejection method takes it

std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

float single_of(std::uint32_t bits) { return deviates::bit_cast<float>(bits); }

std::uint32_t bits_of(float f) { return deviates::bit_cast<std::uint32_t>(f); }

using BracketFunction = bool (*)(double, Bracket&);

// Checks one argument with both brackets of a function; returns the number
// of wrong brackets and reports the first few.
int wrong_brackets(const char* name, double x, double exact,
                   std::initializer_list<BracketFunction> brackets) {
  int wrong = 0;
  for (const BracketFunction bracket : brackets) {
    Bracket b{};
    if (!bracket(x, b)) {
      ADD_FAILURE() << name << " argument outside the bracket's domain: " << std::hexfloat << x;
      ++wrong;
    } else if (!(b.lo <= exact && exact <= b.hi)) {
      ADD_FAILURE() << std::hexfloat << name << "(" << x << ") = " << exact << " outside [" << b.lo
                    << ", " << b.hi << "]";
      ++wrong;
    }
  }
  return wrong;
}

int tan_wrong(double theta) {
  return wrong_brackets("tan", theta, deviates::maths::tan(theta),
                        {deviates::maths::tan_bracket, deviates::maths::tan_cheap_bracket});
}

int exp_wrong(double x) {
  return wrong_brackets("exp", x, deviates::maths::exp(x),
                        {deviates::maths::exp_bracket, deviates::maths::exp_cheap_bracket});
}

// Both of the method's tan arguments for one uniform.
int tan_wrong_for(float u) { return tan_wrong(static_cast<float>(pi * u)) + tan_wrong(pi * u); }

TEST(TanBracket, HoldsOnTheArgumentsOfRandomDraws) {
  int wrong = 0;
  for (std::uint64_t i = 0; i < 2000000 && wrong < 10; ++i) {
    const auto word = static_cast<std::int32_t>(1 + mix(i) % 2147483646U);
    wrong += tan_wrong_for(deviates::uniform_of(word));
  }
  EXPECT_EQ(wrong, 0);
}

TEST(TanBracket, HoldsAtTheEdgesOfItsReduction) {
  // Around the uniforms whose angle is near pi/4, pi/2 (the pole) and
  // 3 pi/4 (the ends of the three reductions), near the smallest and the
  // largest uniform, and around every table point j/256.
  std::vector<float> centres = {0.25F, 0.5F, 0.75F, 0.99999988F, 4.656613e-10F};
  for (int j = 0; j <= 201; ++j) {
    for (const double k : {0.0, 0.5, 1.0}) {
      const double theta = j / 256.0 + k * 1.5707963267948966;
      if (theta < pi) {
        centres.push_back(static_cast<float>(theta / pi));
      }
    }
  }
  int wrong = 0;
  for (const float centre : centres) {
    const std::uint32_t bits = bits_of(centre);
    for (std::int32_t d = -2000; d <= 2000 && wrong < 10; ++d) {
      const float u = single_of(bits + static_cast<std::uint32_t>(d));
      if (u > 0.0F && u < 1.0F) {
        wrong += tan_wrong_for(u);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(tan_wrong(0.0), 0);
  for (const BracketFunction bracket :
       {deviates::maths::tan_bracket, deviates::maths::tan_cheap_bracket}) {
    Bracket b{};
    EXPECT_FALSE(bracket(-0x1p-1074, b));
    EXPECT_FALSE(bracket(3.1417, b));
    EXPECT_FALSE(bracket(std::numeric_limits<double>::quiet_NaN(), b));
  }
}

// The two-lane forms give each lane the bits of the scalar form, in either
// lane, on the method's arguments: the angles of random words and of the
// edges of tan's reduction, and exponents over [-650, 650].
TEST(TwoLanes, GiveTheScalarBitsInEachLane) {
  std::vector<double> angles;
  for (std::uint64_t i = 0; i < 200000; ++i) {
    const auto word = static_cast<std::int32_t>(1 + mix(i) % 2147483646U);
    angles.push_back(static_cast<float>(pi * deviates::uniform_of(word)));
  }
  for (const float u : {4.656613e-10F, 0.25F, 0.5F, 0.75F, 0.99999988F}) {
    for (std::int32_t d = -200; d <= 200; ++d) {
      const float v = single_of(bits_of(u) + static_cast<std::uint32_t>(d));
      if (v > 0.0F && v < 1.0F) {
        angles.push_back(static_cast<float>(pi * v));
      }
    }
  }
  std::vector<double> exponents = {-650.0, 650.0, 0.0, -0.0, -0x1p-1074};
  for (std::uint64_t i = 0; i < 200000; ++i) {
    exponents.push_back(-650.0 + 1300.0 * static_cast<double>(mix(i) >> 11) * 0x1p-53);
    exponents.push_back(static_cast<float>(-30.0 * static_cast<double>(mix(~i) >> 11) * 0x1p-53));
  }
  int wrong = 0;
  const auto same = [](double a, double b) {
    return deviates::bit_cast<std::uint64_t>(a) == deviates::bit_cast<std::uint64_t>(b);
  };
  for (std::size_t i = 0; i + 1 < angles.size() && wrong < 10; ++i) {
    const auto two = deviates::maths::tan_cheap_approximation_pair(angles[i], angles[i + 1]);
    if (!same(two.first, deviates::maths::tan_cheap_approximation(angles[i])) ||
        !same(two.second, deviates::maths::tan_cheap_approximation(angles[i + 1]))) {
      ADD_FAILURE() << std::hexfloat << "tan of " << angles[i] << " and " << angles[i + 1];
      ++wrong;
    }
  }
  for (std::size_t i = 0; i + 1 < exponents.size() && wrong < 10; ++i) {
    const auto two = deviates::maths::exp_cheap_approximation_pair(exponents[i], exponents[i + 1]);
    if (!same(two.first, deviates::maths::exp_cheap_approximation(exponents[i])) ||
        !same(two.second, deviates::maths::exp_cheap_approximation(exponents[i + 1]))) {
      ADD_FAILURE() << std::hexfloat << "exp of " << exponents[i] << " and " << exponents[i + 1];
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ExpBracket, HoldsOnRandomSinglesAndDoubles) {
  int wrong = 0;
  for (std::uint64_t i = 0; i < 3000000 && wrong < 10; ++i) {
    const std::uint64_t bits = mix(i + 0x1234567);
    // A random single of [-650, 650] (uniform in its bits, so all binades).
    const float x = single_of((static_cast<std::uint32_t>(bits) & 0x807fffffU) |
                              (static_cast<std::uint32_t>((bits >> 32) % 136) << 23));
    if (std::fabs(x) <= 650.0F) {
      wrong += exp_wrong(x);
    }
    const double d = -650.0 + 1300.0 * (static_cast<double>(bits >> 11) * 0x1p-53);
    wrong += exp_wrong(d);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ExpBracket, HoldsAtTheEdgesOfItsReduction) {
  int wrong = 0;
  // Around the ends of the domain, 0, and the points (k + 1/2) ln2/64 where
  // the reduction's rounding of k changes.
  std::vector<double> centres = {-650.0, 650.0, 0.0, 1.0, -1.0};
  for (int k = -60020; k <= 60020; k += 997) {
    centres.push_back((k + 0.5) * 0.010830424696249145);
  }
  for (const double centre : centres) {
    double x = centre;
    for (int d = 0; d < 200 && wrong < 10; ++d) {
      x = std::nextafter(x, -700.0);
      if (std::fabs(x) <= 650.0) {
        wrong += exp_wrong(x);
      }
    }
    x = centre;
    for (int d = 0; d < 200 && wrong < 10; ++d) {
      x = std::nextafter(x, 700.0);
      if (std::fabs(x) <= 650.0) {
        wrong += exp_wrong(x);
      }
    }
  }
  for (int e = -1074; e < 0 && wrong < 10; ++e) {
    wrong += exp_wrong(std::ldexp(1.0, e)) + exp_wrong(-std::ldexp(1.0, e));
  }
  EXPECT_EQ(wrong, 0);
  for (const BracketFunction bracket :
       {deviates::maths::exp_bracket, deviates::maths::exp_cheap_bracket}) {
    Bracket b{};
    EXPECT_FALSE(bracket(std::nextafter(650.0, 700.0), b));
    EXPECT_FALSE(bracket(std::numeric_limits<double>::infinity(), b));
    EXPECT_FALSE(bracket(std::numeric_limits<double>::quiet_NaN(), b));
    // Below the domain, [0, exp(-650)'s upper end], which holds every exp
    // down to -inf.
    for (const double x : {std::nextafter(-650.0, -700.0), -700.0, -745.2, -746.0, -1e300,
                           -std::numeric_limits<double>::infinity()}) {
      ASSERT_TRUE(bracket(x, b)) << x;
      EXPECT_EQ(b.lo, 0.0);
      EXPECT_LE(deviates::maths::exp(x), b.hi) << x;
      EXPECT_LE(deviates::maths::exp(-650.0), b.hi);
    }
  }
}

TEST(LogBracket, HoldsOnRandomSinglesAndAtTheEdgesOfItsReduction) {
  int wrong = 0;
  const auto log_wrong = [](double x) {
    return wrong_brackets("log", x, deviates::maths::log(x), {deviates::maths::log_cheap_bracket});
  };
  // Random singles of (0, 1), the probabilities and complements the
  // single-precision method takes the log of, and random positive normal
  // doubles.
  for (std::uint64_t i = 0; i < 2000000 && wrong < 10; ++i) {
    const std::uint64_t bits = mix(i + 0x7654321);
    wrong += log_wrong(single_of(1 + static_cast<std::uint32_t>(bits % 0x3f7fffffU)));
    wrong += log_wrong(
        deviates::bit_cast<double>(0x0010000000000000ULL + (bits >> 1) % 0x7fe0000000000000ULL));
  }
  // 200 doubles on either side of every interval boundary of the reduction
  // in the binades of 1/4 to 2 (interval 600 holds 1), and of the ends of
  // the normal range.
  std::vector<double> centres = {0x1p-1022, 0x1.fffffffffffffp+1023, 0.5, 1.0};
  for (std::uint64_t i = 0; i < 1024; ++i) {
    const double lower = deviates::bit_cast<double>(0x3fe69e0000000000ULL + (i << 42));
    centres.insert(centres.end(), {lower, lower / 2, lower * 2});
  }
  for (const double centre : centres) {
    double down = centre;
    double up = centre;
    for (int d = 0; d < 200 && wrong < 10; ++d) {
      if (down > 0x1p-1022) {
        down = std::nextafter(down, 0.0);
        wrong += log_wrong(down);
      }
      if (up < 0x1.fffffffffffffp+1023) {
        up = std::nextafter(up, 2 * up);
        wrong += log_wrong(up);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // Outside the domain there is no bracket, and the exact log is taken.
  Bracket b{};
  for (const double x :
       {0.0, -0.0, 0x1p-1074, std::nextafter(0x1p-1022, 0.0), -1.0,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(deviates::maths::log_cheap_bracket(x, b)) << x;
  }
}

}  // namespace
