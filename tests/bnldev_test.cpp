// bnldev as the plug-in exports it: results and the number of uniforms each
// deviate draws, which fixes the generator position for later observations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "test_support.h"

namespace {

using test_support::draws_since_seed;

struct Draw {
  float result;
  std::int64_t draws;
  std::int32_t state;
};

class BnldevTest : public testing::Test {
 protected:
  // Each test starts with the library's statics as after loading.
  void SetUp() override {
    plugin_ = std::make_unique<emulated_host::Plugin>(test_support::plugin_file, true);
    bnldev_ = test_support::bnldev_of(*plugin_);
    ASSERT_NE(bnldev_, nullptr);
  }

  Draw draw(float p, std::int32_t n, std::int32_t seed = -999) {
    std::int32_t state = seed;
    const float result = bnldev_(p, n, &state);
    const auto draws = seed < 0 ? draws_since_seed(seed, state) : std::nullopt;
    return {result, draws ? *draws : -1, state};
  }

  std::unique_ptr<emulated_host::Plugin> plugin_;
  test_support::bnldev_function bnldev_ = nullptr;
};

struct Case {
  const char* what;
  float p;
  std::int32_t n;
  float result;
  std::int64_t draws;
};

TEST_F(BnldevTest, KnownDeviatesFromMinus999) {
  const Case cases[] = {
      {"direct", 0.3F, 10, 3.0F, 10},
      {"direct, reflected", 0.7F, 24, 18.0F, 24},
      {"waiting time, m = 0.5", 0.01F, 50, 1.0F, 2},
      {"rejection", 0.3F, 100, 33.0F, 6},
      {"rejection, not reflected", 0.5F, 1000, 513.0F, 6},
  };
  for (const Case& c : cases) {
    SetUp();
    const Draw d = draw(c.p, c.n);
    EXPECT_EQ(d.result, c.result) << c.what;
    EXPECT_EQ(d.draws, c.draws) << c.what;
  }
  SetUp();
  EXPECT_EQ(draw(0.3F, 10).state, 2093784198);
}

TEST_F(BnldevTest, EdgesOfTheDomain) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"p = 0, direct: n draws, no success", 0.0F, 10, 0.0F, 10},
      {"p = 0, waiting time with g = 1: one draw", 0.0F, 25, 0.0F, 1},
      {"p = 1, reflected to 0: one draw, result n", 1.0F, 40, 40.0F, 1},
      {"p = 1.5: p' = -0.5, stops at the first draw", 1.5F, 30, 30.0F, 1},
      {"p below 0", -0.25F, 12, 0.0F, 12},
      {"no trials", 0.3F, 0, 0.0F, 0},
      {"negative trials, p at most one half", 0.3F, -5, 0.0F, 0},
      {"negative trials, p above one half", 0.7F, -5, -5.0F, 0},
      {"NaN p, direct: n after n draws", nan, 20, 20.0F, 20},
  };
  for (const Case& c : cases) {
    const Draw d = draw(c.p, c.n);
    EXPECT_EQ(d.result, c.result) << c.what;
    EXPECT_EQ(d.draws, c.draws) << c.what;
  }
  const Draw d = draw(nan, 25);
  EXPECT_TRUE(std::isnan(d.result)) << "NaN p with 25 trials";
  EXPECT_EQ(d.draws, 2);
}

TEST_F(BnldevTest, ReflectionAboveOneHalf) {
  // 0.5 is not reflected; the single nearest 0.7 reflects exactly onto the
  // single nearest 0.3, so the results mirror each other draw for draw.
  for (const std::int32_t n : {10, 24, 100, 1000}) {
    const Draw low = draw(0.3F, n);
    const Draw high = draw(0.7F, n);
    EXPECT_EQ(high.result, static_cast<float>(n) - low.result) << n;
    EXPECT_EQ(high.draws, low.draws) << n;
  }
  // 1 - (single nearest 0.9) rounds to a single just above 0.1, not to the
  // single nearest 0.1.
  const float reflected_p = static_cast<float>(1.0 - 0.9F);
  ASSERT_GT(reflected_p, 0.1F);
  const Draw reflected = draw(0.9F, 1000);
  const Draw direct = draw(reflected_p, 1000);
  EXPECT_EQ(reflected.result, 1000.0F - direct.result);
  const Draw above_half = draw(std::nextafter(0.5F, 1.0F), 24);
  const Draw below_half = draw(static_cast<float>(1.0 - std::nextafter(0.5F, 1.0F)), 24);
  EXPECT_EQ(above_half.result, 24.0F - below_half.result);
}

TEST_F(BnldevTest, MethodBoundaries) {
  // From -999 the first two uniforms are 0.617... and 0.0685..., so the
  // waiting-time method with a mean near 1 stops after two draws with 1.
  // n = 24 stays direct however large the mean.
  EXPECT_EQ(draw(0.5F, 24).draws, 24);
  const float just_below = std::nextafter(0.04F, 0.0F);
  ASSERT_LT(25.0F * just_below, 1.0F);
  const Draw waiting = draw(just_below, 25);
  EXPECT_EQ(waiting.result, 1.0F);
  EXPECT_EQ(waiting.draws, 2);
  // 25 x (single nearest 0.04) lies just below 1 but rounds to 1 in single
  // precision: the rejection method runs, and from the same draws accepts 1
  // at its third try, two uniforms a try (the waiting-time method would
  // have stopped after two).
  ASSERT_EQ(25.0F * 0.04F, 1.0F);
  const Draw rejection = draw(0.04F, 25);
  EXPECT_EQ(rejection.result, 1.0F);
  EXPECT_EQ(rejection.draws, 6);
}

TEST_F(BnldevTest, RejectionMethodStaysWithinZeroAndN) {
  std::int32_t state = -4242;
  for (const std::int32_t n : {25, 26, 100, 12345, 1 << 20, (1 << 24) - 1}) {
    for (const float p : {0.04F, 0.1F, 0.3F, 0.5F, 0.9F}) {
      for (int i = 0; i < 200; ++i) {
        const float k = bnldev_(p, n, &state);
        ASSERT_GE(k, 0.0F) << n << " " << p;
        ASSERT_LE(k, static_cast<float>(n)) << n << " " << p;
        ASSERT_EQ(k, std::floor(k)) << n << " " << p;
      }
    }
  }
}

TEST_F(BnldevTest, CachesNeverChangeAResult) {
  // Alternating trial counts and probabilities recompute both caches on
  // every deviate. Run once in a fresh library and once after the caches
  // were left holding other keys, the same seed gives the same deviates.
  const auto run = [this] {
    std::int32_t state = -31;
    std::vector<float> out;
    for (int i = 0; i < 40; ++i) {
      out.push_back(bnldev_(i % 4 < 2 ? 0.3F : 0.45F, i % 2 == 0 ? 100 : 5000, &state));
      out.push_back(bnldev_(0.2F, (1 << 24) + i, &state));
    }
    return out;
  };
  const std::vector<float> fresh = run();
  std::int32_t other = -8;
  bnldev_(0.25F, 777, &other);
  bnldev_(0.125F, 1 << 25, &other);
  EXPECT_EQ(run(), fresh);
}

TEST_F(BnldevTest, LargeTrialCountsFinishInFewDraws) {
  // From 2^24 trials on the method runs in double precision; every deviate
  // must still take a handful of draws and stay within 0 to n. (Just below
  // 2^24 the single-precision log-factorials make it take about 20.)
  for (const std::int32_t n : {1 << 24, (1 << 24) + 1, (1 << 24) + 2, 100000000, 2147483647}) {
    for (const float p : {0.1F, 0.5F, 0.9F}) {
      std::int32_t state = -5;
      const int deviates = 200;
      for (int i = 0; i < deviates; ++i) {
        const float k = bnldev_(p, n, &state);
        ASSERT_GE(k, 0.0F);
        ASSERT_LE(k, static_cast<float>(n));
      }
      const auto used = draws_since_seed(-5, state, 1000000);
      ASSERT_TRUE(used.has_value()) << n << " " << p << ": over 1e6 draws for 200 deviates";
      EXPECT_LT(static_cast<double>(*used) / deviates, 6.0) << n << " " << p;
    }
  }
}

TEST_F(BnldevTest, LargeTrialCountsAreCentredOnTheMean) {
  for (const std::int32_t n : {1 << 24, 100000000, 2147483647}) {
    std::int32_t state = -77;
    double sum = 0.0;
    const int deviates = 400;
    for (int i = 0; i < deviates; ++i) {
      sum += bnldev_(0.5F, n, &state);
    }
    const double sd_of_mean = std::sqrt(n * 0.25 / deviates);
    EXPECT_NEAR(sum / deviates, n * 0.5, 5 * sd_of_mean) << n;
  }
}

TEST_F(BnldevTest, StateOneOnTheFirstDrawAfterLoadingActsAsMinus1) {
  const Draw from_one = draw(0.5F, 24, 1);
  SetUp();
  const Draw from_minus_one = draw(0.5F, 24, -1);
  EXPECT_EQ(from_one.result, from_minus_one.result);
  EXPECT_EQ(from_one.state, from_minus_one.state);
}

}  // namespace
