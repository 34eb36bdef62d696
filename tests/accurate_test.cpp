// The accurate methods of the deviate module: inversion for means below 1
// checked against the binomial law computed here in long double from the
// very uniform each deviate draws, the draws each method makes, and where
// the accurate methods give the default methods' deviates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "bnldev.h"
#include "methods/generator.h"
#include "methods/log_gamma.h"
#include "own_generator.h"
#include "workspace.h"

namespace {

using deviates::accurate_binomial_deviate;
using deviates::binomial_deviate;

using test_support::ran1;

// The state after `draws` uniforms from `seed`.
std::int32_t state_after(std::int32_t seed, int draws) {
  std::int32_t state = seed;
  for (int i = 0; i < draws; ++i) {
    ran1(state);
  }
  return state;
}

// Where the accurate methods start from a seed: 128 draws after it
// (start_accurate).
constexpr int start_draws = 128;

// P(X >= k) for k = 1, 2, ... of the binomial law with n trials and
// probability p, in long double from the log-gamma function, down to the
// tails below 1e-30.
std::vector<long double> upper_tails(std::int32_t n, float p) {
  const long double log_p = std::log(static_cast<long double>(p));
  const long double log_q = std::log1p(-static_cast<long double>(p));
  const long double log_n_factorial = std::lgamma(static_cast<long double>(n) + 1.0L);
  std::vector<long double> mass;
  for (std::int64_t k = 0; k <= n && k < 400; ++k) {
    const long double kk = static_cast<long double>(k);
    mass.push_back(std::exp(log_n_factorial - std::lgamma(kk + 1.0L) -
                            std::lgamma(static_cast<long double>(n) - kk + 1.0L) + kk * log_p +
                            (static_cast<long double>(n) - kk) * log_q));
  }
  // Summed from the far end, so that each tail is accurate to its own size.
  std::vector<long double> tails(mass.size(), 0.0L);
  long double sum = 0.0L;
  for (std::size_t k = mass.size(); k-- > 1;) {
    sum += mass[k];
    tails[k] = sum;
  }
  return tails;
}

struct Expected {
  float value;
  bool near_a_tail;  // u within 1e-12 (relative) of a tail: too close to call here
};

// The number of k >= 1 with u < P(X >= k), reflected as the routine does.
Expected inverted(float u, std::int32_t n, float p, bool reflected) {
  const std::vector<long double> tails = upper_tails(n, p);
  std::int64_t k = 0;
  bool near = false;
  for (std::size_t j = 1; j < tails.size(); ++j) {
    const long double t = tails[j];
    near = near || std::fabs(static_cast<long double>(u) - t) <= 1e-12L * t;
    if (static_cast<long double>(u) < t) {
      k = static_cast<std::int64_t>(j);
    }
  }
  float b = static_cast<float>(k);
  if (reflected) {
    b = static_cast<float>(n) - b;
  }
  return {b, near};
}

// Inversion, deviate by deviate, from 3,000 seeds per case: each deviate
// draws one uniform and is the value the binomial law gives that uniform.
TEST(AccurateMethods, InversionGivesTheBinomialQuantileOfItsOneUniform) {
  struct Case {
    float pp;
    std::int32_t n;
  };
  const Case cases[] = {{0.01F, 25},
                        {0.039F, 25},
                        {0.99F, 25},
                        {0.001F, 50},
                        {0.02F, 49},
                        {1e-5F, 100000},
                        {0.9999F, 9000},
                        {3e-7F, 3000000},
                        {4e-10F, 2147483647},
                        {1e-17F, 2147483647},
                        {0x1p-31F, 2147483647},
                        {0x1.fffffep-26F, 1 << 25},
                        {0.5F - 0x1p-24F, 25} /* mean above 1: not inverted, left out below */};
  int checked = 0;
  int nonzero = 0;
  for (const Case& c : cases) {
    const float p = c.pp <= 0.5F ? c.pp : static_cast<float>(1.0 - static_cast<double>(c.pp));
    if (static_cast<double>(c.n) * static_cast<double>(p) >= 1.0) {
      continue;
    }
    for (std::int32_t seed = -1; seed >= -3000; --seed) {
      std::int32_t u_state = state_after(seed, start_draws);
      const float u = ran1(u_state);
      const Expected e = inverted(u, c.n, p, c.pp != p);
      if (e.near_a_tail) {
        continue;
      }
      std::int32_t state = seed;
      const float got = accurate_binomial_deviate(c.pp, c.n, &state);
      ASSERT_EQ(got, e.value) << "p = " << c.pp << ", n = " << c.n << ", seed " << seed;
      ASSERT_EQ(state, u_state) << "one draw: p = " << c.pp << ", n = " << c.n;
      ++checked;
      nonzero += got != (c.pp != p ? static_cast<float>(c.n) : 0.0F) ? 1 : 0;
    }
  }
  EXPECT_GT(checked, 30000);
  EXPECT_GT(nonzero, 1000);
}

// The tail P(X >= 1) = 1 - (1 - p)^n taken to either side of one uniform:
// the neighbouring singles p whose tail lies just below and just above u
// give 0 and 1. For tiny p this rests on ln(1 - p) keeping all of p.
TEST(AccurateMethods, InversionSplitsNeighbouringProbabilitiesAtTheUniform) {
  const std::int32_t trials[] = {25, 1000, 1 << 24, 2147483647};
  int checked = 0;
  for (const std::int32_t n : trials) {
    for (std::int32_t seed = -7; seed >= -7000; seed -= 97) {
      std::int32_t u_state = state_after(seed, start_draws);
      const float u = ran1(u_state);
      if (u > 0.3F) {
        continue;  // a tail above 0.3 needs a mean near 1 or above
      }
      // p with 1 - (1 - p)^n = u, and the singles either side of it.
      const long double exact = -std::expm1(std::log1p(-static_cast<long double>(u)) / n);
      const auto tail = [n](float p) {
        return -std::expm1(n * std::log1p(-static_cast<long double>(p)));
      };
      // The largest single whose tail lies below u, and the next one up.
      float below = static_cast<float>(exact);
      while (tail(below) >= u) {
        below = std::nextafter(below, 0.0F);
      }
      while (tail(std::nextafter(below, 1.0F)) < u) {
        below = std::nextafter(below, 1.0F);
      }
      const float above = std::nextafter(below, 1.0F);
      const long double tail_below = tail(below);
      const long double tail_above = tail(above);
      if (u - tail_below < 1e-12L * u || tail_above - u < 1e-12L * u) {
        continue;
      }
      std::int32_t state = seed;
      EXPECT_EQ(accurate_binomial_deviate(below, n, &state), 0.0F)
          << "n = " << n << ", seed " << seed;
      state = seed;
      EXPECT_EQ(accurate_binomial_deviate(above, n, &state), 1.0F)
          << "n = " << n << ", seed " << seed;
      ++checked;
    }
  }
  EXPECT_GE(checked, 80);
}

// The edges of the domain with 25 trials or more: the draws made (after
// the start's, which every deviate from a seed makes, none the less) and the
// results.
TEST(AccurateMethods, EdgesOfTheDomain) {
  struct Case {
    const char* what;
    float pp;
    std::int32_t n;
    float result;  // NaN: a NaN
    int draws;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"p = 0", 0.0F, 25, 0.0F, 1},
      {"p = -0", -0.0F, 1000, 0.0F, 1},
      {"p = 1", 1.0F, 25, 25.0F, 1},
      {"p = 1.5: p' = -0.5", 1.5F, 1000, 1000.0F, 1},
      {"p = -0.25", -0.25F, 30, 0.0F, 1},
      {"smallest single", 0x1p-149F, 2147483647, 0.0F, 1},
      {"NaN, 25 trials", nan, 25, nan, 2},
      {"NaN, 2^31 - 1 trials", nan, 2147483647, nan, 2},
      {"no trials", 0.3F, 0, 0.0F, 0},
      {"negative count", 0.3F, -5, 0.0F, 0},
      {"negative count, reflected", 0.8F, -5, -5.0F, 0},
  };
  for (const Case& c : cases) {
    std::int32_t state = -999;
    const float got = accurate_binomial_deviate(c.pp, c.n, &state);
    if (std::isnan(c.result)) {
      EXPECT_TRUE(std::isnan(got)) << c.what;
    } else {
      EXPECT_EQ(got, c.result) << c.what;
    }
    EXPECT_EQ(state, state_after(-999, start_draws + c.draws)) << c.what;
  }
}

// Where the accurate methods are the default ones: the direct method below
// 25 trials, and the double-precision rejection method from 2^24 trials with
// a mean of at least 1. From the same generator position (the accurate
// methods start a seed 128 draws on) deviates and states agree run by run;
// elsewhere the two differ.
TEST(AccurateMethods, SameAsTheDefaultBelow25AndFrom2To24Trials) {
  struct Case {
    float pp;
    std::int32_t n;
    bool same;
  };
  const Case cases[] = {
      {0.3F, 10, true},       {0.7F, 24, true},         {0.01F, 24, true},
      {0.5F, 1 << 24, true},  {0.3F, 16777217, true},   {0.9F, 100000000, true},
      {1e-7F, 2147483647, true},
      {0.01F, 50, false},     {0.3F, 100000, false},    {0.5F, 10000000, false},
      {0.04F, 25, false} /* single mean 1 (rejection), double mean below 1 (inversion) */};
  const std::unique_ptr<deviates::Workspace> workspace(new deviates::Workspace());
  deviates::Generator& generator = workspace->generator;
  for (const Case& c : cases) {
    // One run after the other from the seed, the default methods' from
    // where the accurate methods start.
    std::vector<std::pair<float, std::int32_t>> frozen;
    generator.state = -4242;
    deviates::start_accurate(generator);
    for (int i = 0; i < 200; ++i) {
      const float b = deviates::default_deviate(*workspace, c.pp, c.n);
      frozen.emplace_back(b, generator.state);
    }
    generator.state = -4242;
    bool all_same = true;
    for (int i = 0; i < 200; ++i) {
      const float b = deviates::accurate_deviate(*workspace, c.pp, c.n);
      all_same = all_same && frozen[i] == std::make_pair(b, generator.state);
    }
    EXPECT_EQ(all_same, c.same) << "p = " << c.pp << ", n = " << c.n;
  }
}

// The rejection method is exact when its acceptance bound
// 1.2 s (1 + y^2) P(X = k) stays at most 1 over every candidate c in
// [k, k + 1), y = (c - m) / s, s = sqrt(2 m (1 - p)); the accurate methods
// take it for every mean from 1 up. Checked in long double over trial
// counts from 25 and means from 1 (where the bound comes closest to 1, at
// about 0.98) to 10^4 or n/2; above, the bound settles near 1.2/sqrt(pi e)
// = 0.41 as the law nears the normal.
TEST(AccurateMethods, RejectionBoundStaysBelowOneForMeansFromOne) {
  const std::int32_t trials[] = {25, 26, 30, 40, 60, 100, 1000, 100000, 1 << 24, 2147483647};
  long double worst = 0.0L;
  for (const std::int32_t n : trials) {
    for (long double mean = 1.0L; mean <= std::min(n / 2.0L, 1e4L); mean *= 1.01L) {
      const long double p = mean / n;
      const long double s = std::sqrt(2.0L * mean * (1.0L - p));
      const long double log_n_factorial = std::lgamma(static_cast<long double>(n) + 1.0L);
      const auto from = static_cast<std::int64_t>(std::max(0.0L, mean - 20.0L * s - 5.0L));
      const auto to = static_cast<std::int64_t>(std::min<long double>(n, mean + 20.0L * s + 5.0L));
      for (std::int64_t k = from; k <= to; ++k) {
        const long double kk = static_cast<long double>(k);
        const long double pmf =
            std::exp(log_n_factorial - std::lgamma(kk + 1.0L) - std::lgamma(n - kk + 1.0L) +
                     kk * std::log(p) + (n - kk) * std::log1p(-p));
        const long double y = std::max(std::fabs(kk - mean), std::fabs(kk + 1.0L - mean)) / s;
        worst = std::max(worst, 1.2L * s * (1.0L + y * y) * pmf);
      }
    }
  }
  std::printf("largest acceptance bound: %.6Lf\n", worst);
  EXPECT_LT(worst, 0.99L);
}

}  // namespace
