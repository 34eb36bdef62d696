// The generator and the log-gamma function, reached through the deviate
// module's internal header, checked against published values and against
// log-gamma in multiple-precision arithmetic (MPFR).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if BNLDEV_HAVE_MPFR
#include <mpfr.h>
#endif

#include "bit_cast.h"
#include "bnldev.h"
#include "engines/log_factorial_window.h"
#include "engines/range_thresholds.h"
#include "engines/tail_bound.h"
#include "methods/generator.h"
#include "methods/log_gamma.h"
#include "methods/rejection_shared.h"
#include "own_generator.h"
#include "workspace.h"

namespace {

using deviates::gammaln;

using test_support::ran1;

// A workspace of a test's own, zero-filled as the static one is.
std::unique_ptr<deviates::Workspace> new_workspace() {
  return std::unique_ptr<deviates::Workspace>(new deviates::Workspace());
}

// The generator a test starts from: the table of the seed -7 after one
// draw, with the state `seed`, or where that is 0 the state after that draw
// (which continues the table).
deviates::Generator warm_generator(std::int32_t seed) {
  deviates::Generator generator{};
  generator.state = -7;
  deviates::ran1(generator);
  if (seed != 0) {
    generator.state = seed;
  }
  return generator;
}

bool same_generator(const deviates::Generator& a, const deviates::Generator& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One deviate from a workspace's generator, by one call per deviate.
float one_call(deviates::Workspace& workspace, bool accurate, float p, std::int32_t n) {
  return accurate ? deviates::accurate_deviate(workspace, p, n)
                  : deviates::default_deviate(workspace, p, n);
}

std::uint32_t bits(float value) { return deviates::bit_cast<std::uint32_t>(value); }

std::vector<float> draws(std::int32_t state, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(ran1(state));
  }
  return out;
}

// The minimal-standard step on its own, as published, for a state of 1:
// its 10,000th state is 1043618065.
std::int32_t minimal_standard_step(std::int32_t x) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(x) * 16807) % 2147483647);
}

TEST(Ran1, FirstDrawsFromMinus999HaveKnownBitsAndStates) {
  std::int32_t state = -999;
  const std::uint32_t expected_bits[] = {0x3f1dfae2, 0x3d8c43b1, 0x3f27717d, 0x3f46804e};
  const std::int32_t expected_states[] = {1700477871, 1219203621, 2013782120, 1293814120};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bits(ran1(state)), expected_bits[i]) << "draw " << i + 1;
    EXPECT_EQ(state, expected_states[i]) << "draw " << i + 1;
  }
}

TEST(Ran1, FirstDrawsFromMinus1HaveKnownBits) {
  std::int32_t state = -1;
  EXPECT_EQ(bits(ran1(state)), 0x3ed4fddeU);
  EXPECT_EQ(bits(ran1(state)), 0x3dbc5817U);
}

TEST(Ran1, StatesThatStartFromOneGiveOneSequence) {
  const std::vector<float> reference = draws(-1, 50);
  EXPECT_EQ(draws(0, 50), reference);
  EXPECT_EQ(draws(INT32_MIN, 50), reference);
}

TEST(Ran1, NonPositiveStateRestartsWhateverWasDrawnBefore) {
  const std::vector<float> first = draws(-12345, 100);
  std::int32_t other = -777;
  for (int i = 0; i < 1000; ++i) {
    ran1(other);
  }
  EXPECT_EQ(draws(-12345, 100), first);
}

TEST(Ran1, StateMinus2147483647DrawsZeroThenRestartsFromOne) {
  std::int32_t state = -2147483647;
  EXPECT_EQ(ran1(state), 0.0F);
  EXPECT_EQ(state, 0);
  std::vector<float> after;
  for (int i = 0; i < 50; ++i) {
    after.push_back(ran1(state));
  }
  EXPECT_EQ(after, draws(-1, 50));
}

// The table's build makes each state as a product by a power of the
// multiplier: it gives the table, state and word of 40 steps of the chain
// (the last 32 states, the newest in entry 0) for seeds over the whole
// range, whose products reach the top of the folds, and for the seeds
// that start from 1.
TEST(Ran1, TableBuildEqualsFortyStepsOfTheChain) {
  std::vector<std::int32_t> seeds = {-1, -2, -16807, -2147483646, -2147483647, 0, INT32_MIN, 1};
  for (std::int64_t s = -2147483647; s < 0; s += 104729) {
    seeds.push_back(static_cast<std::int32_t>(s));
  }
  for (const std::int32_t seed : seeds) {
    deviates::Generator built{};
    built.state = seed;
    deviates::build_table(built);
    deviates::Generator chain{};
    std::int32_t x = seed < 0 && seed != INT32_MIN ? -seed : 1;
    for (int j = 39; j >= 0; --j) {
      x = minimal_standard_step(x);
      if (j < 32) {
        chain.entries[j] = x;
      }
    }
    chain.state = x;
    chain.word = chain.entries[0];
    ASSERT_TRUE(same_generator(built, chain)) << "seed " << seed;
  }
}

TEST(Ran1, LongRunStaysInsideTheOpenIntervalAndCapsAtTheTop) {
  // 3e7 draws meet the cap, which turns the two largest singles a scaled
  // table word can round to (1 and 1 - 2^-24) into 1 - 2^-23.
  std::int32_t state = -1;
  int capped = 0;
  for (int i = 0; i < 30000000; ++i) {
    const float u = ran1(state);
    ASSERT_GT(u, 0.0F);
    ASSERT_LE(u, 0.99999988F);
    ASSERT_NE(state, 2147483647);
    ASSERT_GT(state, 0);
    capped += u == 0.99999988F ? 1 : 0;
  }
  EXPECT_GT(capped, 0);
}

TEST(Ran1, GeneratorStepMeetsThePublishedCheck) {
  // After the table is built from the state 1 (40 steps), each draw is one
  // more step of the published generator.
  std::int32_t reference = 1;
  for (int i = 0; i < 40; ++i) {
    reference = minimal_standard_step(reference);
  }
  std::int32_t state = -1;
  for (int i = 0; i < 10000 - 40; ++i) {
    ran1(state);
    reference = minimal_standard_step(reference);
  }
  EXPECT_EQ(reference, 1043618065);
  EXPECT_EQ(state, 1043618065);
}

// The generator step as ran1 makes it (inline, from generator.h), against Schrage's factorisation
// in 32-bit arithmetic, for every state from 0 to 2^31 - 1.
TEST(Ran1, GeneratorStepEqualsSchragesFactorisationForEveryState) {
  // Unsigned 32-bit arithmetic, which for these non-negative states gives
  // the same words as the signed form and lets the loop vectorise.
  std::uint32_t differing = 0;
  for (std::uint32_t x = 0; x < 2147483648U; ++x) {
    const std::uint32_t k = x / 127773U;
    std::uint32_t schrage = 16807U * (x - k * 127773U) - 2836U * k;
    schrage += (schrage >> 31) * 2147483647U;
    differing += static_cast<std::uint32_t>(
                     deviates::generator_step(static_cast<std::int32_t>(x))) != schrage;
  }
  EXPECT_EQ(differing, 0U);
}

// The draws made ahead take their uniforms many at a time, with the cap as
// a minimum: the same bits as uniform_of for the words at the top, where
// the cap acts, and for words spread over the whole range.
TEST(Ran1, UniformsOfManyWordsAreTheUniformsOfEach) {
  std::vector<std::int32_t> words;
  for (std::int64_t w = 2147483647 - 4095; w <= 2147483647; ++w) {
    words.push_back(static_cast<std::int32_t>(w));
  }
  for (std::int64_t w = 0; w < 2147483647; w += 4099) {
    words.push_back(static_cast<std::int32_t>(w));
  }
  std::vector<float> uniforms(words.size());
  deviates::uniforms_of(words.data(), uniforms.data(), static_cast<int>(words.size()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    ASSERT_EQ(bits(uniforms[i]), bits(deviates::uniform_of(words[i]))) << "word " << words[i];
  }
}

// The direct method compares table words with words_below(p) instead of
// uniforms with p: the threshold must split the words exactly where the
// uniform reaches p.
TEST(Ran1, WordThresholdSplitsTheUniformsAtTheProbability) {
  std::vector<float> probabilities = {
      0.0F, -0.0F,       -0.2F,       std::nanf(""), 1e-12F, 4.656612875245797e-10F, 0.1F, 0.3F,
      0.5F, 1.0F - 0.7F, 0.99999988F, 1.0F,          1.5F};
  std::uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1664525U + 1013904223U;
    probabilities.push_back(static_cast<float>(x >> 8) * 0x1.0p-24F * 0.5F);  // [0, 0.5)
  }
  for (const float p : probabilities) {
    const std::uint32_t words = deviates::words_below(p);
    ASSERT_LE(words, 0x80000000U);
    // Every word in a window around the threshold falls on the right side.
    const std::int64_t from = std::max<std::int64_t>(0, static_cast<std::int64_t>(words) - 300);
    const std::int64_t to =
        std::min<std::int64_t>(2147483647, static_cast<std::int64_t>(words) + 300);
    for (std::int64_t w = from; w <= to; ++w) {
      ASSERT_EQ(deviates::uniform_of(static_cast<std::int32_t>(w)) < p, w < words)
          << "p = " << p << ", word " << w;
    }
  }
}

// A draw whose uniform equals p exactly is no success. Finds a draw whose
// word is the first of its uniform (so that the threshold is that very
// word) and gives the direct method that uniform as its probability, three
// times over so that the threshold path runs as well as the first one.
TEST(Bnldev, DirectMethodCountsNoSuccessForAUniformEqualToP) {
  for (std::int32_t seed = -1; seed > -10000; --seed) {
    deviates::Generator generator{};
    generator.state = seed;
    deviates::Draws draws(generator);
    for (std::int32_t k = 1; k <= 24; ++k) {
      const std::int32_t w = draws.next_word();
      const float u = deviates::uniform_of(w);
      if (w == 0 || u > 0.5F || !(deviates::uniform_of(w - 1) < u)) {
        continue;
      }
      ASSERT_EQ(deviates::words_below(u), static_cast<std::uint32_t>(w));
      std::int32_t state = seed;
      float expected = 0.0F;
      for (std::int32_t i = 0; i < k; ++i) {
        expected += ran1(state) < u ? 1.0F : 0.0F;
      }
      for (int repeat = 0; repeat < 3; ++repeat) {
        state = seed;
        EXPECT_EQ(deviates::binomial_deviate(u, k, &state), expected) << "repeat " << repeat;
      }
      return;
    }
  }
  FAIL() << "no draw found";
}

// A stream draws what one call per deviate draws: the same deviates, the
// same final state and the same shuffle table, for both sets of methods,
// from the seeds the generator treats specially and from a positive state
// that continues a table, over inputs that reach every method and the edges
// of the domain.
TEST(DeviateStream, DrawsWhatOneCallPerDeviateDraws) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float p;
    std::int32_t n;
  } inputs[] = {{0.3F, 10},      {0.7F, 24},        {0.01F, 50},         {0.3F, 100},  {0.5F, 1000},
                {0.9F, 1000},    {0.3F, 100},       {nan, 100},          {0.0F, 30},   {1.0F, 30},
                {-0.5F, 40},     {1.5F, 40},        {0.5F, -3},          {0.2F, 0},    {1e-3F, 500},
                {0.5F, 1 << 24}, {0.3F, 100000000}, {0.02F, 2000000000}, {0.5F, 1000}, {0.3F, 10}};
  const std::int32_t seeds[] = {-999, -1, -2147483647, 0, INT32_MIN, 12345};
  const auto calls = new_workspace();
  const auto streams = new_workspace();
  for (const bool accurate : {false, true}) {
    for (const std::int32_t seed : seeds) {
      // A positive state continues the table of the draw before it.
      deviates::Generator before = warm_generator(1);
      before.state = seed;
      calls->generator = before;
      std::vector<std::uint32_t> expected;
      for (int round = 0; round < 3; ++round) {
        for (const auto& input : inputs) {
          expected.push_back(bits(one_call(*calls, accurate, input.p, input.n)));
        }
      }

      streams->generator = before;
      deviates::DeviateStream stream(accurate, *streams);
      stream.start(seed);
      std::vector<std::uint32_t> streamed;
      for (int round = 0; round < 3; ++round) {
        for (const auto& input : inputs) {
          streamed.push_back(bits(stream.next(input.p, input.n)));
        }
      }
      EXPECT_EQ(stream.finish(), calls->generator.state)
          << "seed " << seed << ", accurate " << accurate;
      EXPECT_EQ(streamed, expected) << "seed " << seed << ", accurate " << accurate;
      EXPECT_TRUE(same_generator(streams->generator, calls->generator))
          << "seed " << seed << ", accurate " << accurate;
    }
  }
}

// Runs of one input are drawn in blocks, with draws made ahead and undone
// at the end of the run: runs of every length up to a few blocks and some
// long ones, ended by another input or by the end of the stream, give the
// deviates, the state and the table of one call per deviate. Inputs where
// a tenth to a third of the candidates fall out of range, and from a seed,
// whose first draw rebuilds the table, as well as from a running state.
TEST(DeviateStream, RunsOfOneInputDrawWhatOneCallPerDeviateDraws) {
  // Both rejection methods in both sets of methods: the single-precision
  // one below 2^24 trials in the default methods, the double-precision one
  // from there on and in the accurate methods.
  const struct {
    float p;
    std::int32_t n;
  } inputs[] = {{0.04F, 25},       {0.3F, 100},         {0.9F, 1000},
                {0.5F, 16777215},  {0.001F, 3000000},   {0.5F, 16777216},
                {0.3F, 100000000}, {1e-8F, 2000000000}, {0.97F, 2147483647}};
  std::vector<int> lengths;
  for (int length = 0; length <= 40; ++length) {
    lengths.push_back(length);
  }
  lengths.insert(lengths.end(), {97, 1000, 5000});
  const auto calls = new_workspace();
  const auto streams = new_workspace();
  for (const bool accurate : {false, true}) {
    for (const auto& input : inputs) {
      for (const int length : lengths) {
        for (const std::int32_t seed : {-999, 0}) {
          const deviates::Generator before = warm_generator(seed);
          calls->generator = before;
          std::vector<std::uint32_t> expected;
          for (int i = 0; i < length; ++i) {
            expected.push_back(bits(one_call(*calls, accurate, input.p, input.n)));
          }
          expected.push_back(bits(one_call(*calls, accurate, 0.5F, 30)));

          streams->generator = before;
          deviates::DeviateStream stream(accurate, *streams);
          stream.start(before.state);
          std::vector<std::uint32_t> streamed;
          for (int i = 0; i < length; ++i) {
            streamed.push_back(bits(stream.next(input.p, input.n)));
          }
          streamed.push_back(bits(stream.next(0.5F, 30)));
          const std::string where = "p " + std::to_string(input.p) + ", n " +
                                    std::to_string(input.n) + ", length " + std::to_string(length) +
                                    ", seed " + std::to_string(seed) +
                                    (accurate ? ", accurate" : "");
          EXPECT_EQ(stream.finish(), calls->generator.state) << where;
          ASSERT_EQ(streamed, expected) << where;
          ASSERT_TRUE(same_generator(streams->generator, calls->generator)) << where;
        }
      }
    }
  }
}

// One stream over the inputs against one call per deviate from the same
// generator, each in a workspace of its own: the same deviates, state and
// table. The calls' generator moves on as the calls move it, and the
// stream's starts from it.
testing::AssertionResult stream_matches_one_call_per_deviate(
    const std::vector<float>& ps, const std::vector<std::int32_t>& ns, bool accurate,
    deviates::Workspace& calls, deviates::Workspace& streams, const std::string& where) {
  streams.generator = calls.generator;
  std::vector<std::uint32_t> expected;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    expected.push_back(bits(one_call(calls, accurate, ps[i], ns[i])));
  }

  deviates::DeviateStream stream(accurate, streams);
  stream.start(streams.generator.state);
  std::vector<std::uint32_t> streamed;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    streamed.push_back(bits(stream.next(ps[i], ns[i])));
  }
  if (stream.finish() != calls.generator.state) {
    return testing::AssertionFailure() << where << ": the state differs";
  }
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (streamed[i] != expected[i]) {
      return testing::AssertionFailure()
             << where << ": deviate " << i << " (p " << ps[i] << ", n " << ns[i] << ") differs";
    }
  }
  if (!same_generator(streams.generator, calls.generator)) {
    return testing::AssertionFailure() << where << ": the shuffle table differs";
  }
  return testing::AssertionSuccess();
}

// Runs of one input that no rejection method takes are drawn one deviate at
// a time by the method that their first repeat finds, the waiting-time
// method's first two draws made together and the second kept or undone:
// runs of every length up to a few dozen and a long one, ended by another
// input, over the direct method (n from 24 down to negative), the waiting
// time (reflected, a mean just below 1 whose deviates often reach 2 and
// more, p 0 and 1 and outside [0, 1], n near 2^31) and what goes through
// the whole frame (NaN p, inversion in the accurate methods), give the
// deviates, the state and the table of one call per deviate. From a seed
// and from a running state; in the default methods also from 2^31 - 1,
// whose step gives 0 and so a rebuild on the next draw, and from a table
// holding a zero (as such a state leaves it), whose word rebuilds the table
// on the draw after it (one accurate call per deviate drops its start
// draws after such a rebuild, which a stream, started once, does not).
TEST(DeviateStream, RunsOfInputsNoRejectionMethodTakesDrawWhatOneCallPerDeviateDraws) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float p;
    std::int32_t n;
  } inputs[] = {{0.3F, 10},    {0.7F, 24},           {0.5F, 1},  {0.5F, -3},   {0.01F, 50},
                {0.0195F, 50}, {0.9805F, 50},        {0.0F, 30}, {1.0F, 30},   {1.5F, 40},
                {-0.5F, 40},   {4e-10F, 2000000000}, {nan, 100}, {0.001F, 500}};
  std::vector<int> lengths;
  for (int length = 0; length <= 40; ++length) {
    lengths.push_back(length);
  }
  lengths.push_back(300);
  deviates::Generator with_zero = warm_generator(2147483647);
  deviates::ran1(with_zero);
  ASSERT_EQ(with_zero.state, 0);
  with_zero.state = 12345;
  const deviates::Generator starts[] = {warm_generator(-999), warm_generator(0),
                                        warm_generator(2147483647), with_zero};
  const auto calls = new_workspace();
  const auto streams = new_workspace();
  for (const bool accurate : {false, true}) {
    for (const auto& input : inputs) {
      for (const int length : lengths) {
        for (std::size_t start = 0; start < sizeof starts / sizeof starts[0]; ++start) {
          if (accurate && start >= 2) {
            continue;
          }
          calls->generator = starts[start];
          std::vector<float> ps(static_cast<std::size_t>(length), input.p);
          std::vector<std::int32_t> ns(static_cast<std::size_t>(length), input.n);
          ps.push_back(0.5F);
          ns.push_back(30);
          ASSERT_TRUE(stream_matches_one_call_per_deviate(
              ps, ns, accurate, *calls, *streams,
              "p " + std::to_string(input.p) + ", n " + std::to_string(input.n) + ", length " +
                  std::to_string(length) + ", start " + std::to_string(start) +
                  (accurate ? ", accurate" : "")));
        }
      }
    }
  }
}

// Rows whose input changes on every row, as in data where each observation
// has its own n and p, across every method and the edges of the frame:
// direct (n up to 24, none, negative), waiting time (a mean below 1, p 0
// and 1, p outside [0, 1], reflected), single-precision rejection (m just
// above 1, reflected p, n up to 2^24 - 1), double-precision rejection and
// NaN p, picked at random, among them p uniform with n from 25 to 2000, with
// now and then a run of one input (which may go to the blocks and back).
// Streams of random length follow one another on one generator, as the
// plug-in's calls do, from a seed and from a running state, some long
// enough to fill the draws made ahead many times over: each gives the
// deviates, the state and the table of one call per deviate.
TEST(DeviateStream, RowsOfChangingInputsDrawWhatOneCallPerDeviateDraws) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float p;
    std::int32_t n;
  } inputs[] = {{0.3F, 10},
                {0.7F, 24},
                {0.5F, 1},
                {0.2F, 0},
                {0.5F, -3},
                {nan, 10},
                {0.01F, 50},
                {1e-3F, 500},
                {0.0F, 30},
                {1.0F, 30},
                {-0.5F, 40},
                {1.5F, 40},
                {0.9995F, 600},
                {2e-10F, 2000000000},
                {0.04F, 25},
                {0.041F, 25},
                {0.3F, 100},
                {0.1F, 100},
                {0.7F, 1000},
                {0.5F, 1000},
                {0.9F, 25},
                {0.5F, 16777215},
                {0.001F, 3000000},
                {0.5F, 2000},
                // Last, the inputs drawn one deviate at a time in any case.
                {0.5F, 16777216},
                {0.3F, 100000000},
                {nan, 100}};
  constexpr int input_count = sizeof inputs / sizeof inputs[0];
  std::mt19937 pick(20261219);
  std::uniform_int_distribution<int> which(-8, input_count - 1);
  std::uniform_int_distribution<int> which_in_rows(-8, input_count - 4);
  std::uniform_real_distribution<float> probability(0.0F, 1.0F);
  std::uniform_int_distribution<std::int32_t> trials(25, 2000);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> run_length(1, 40);
  const auto calls = new_workspace();
  const auto streams = new_workspace();
  for (const bool accurate : {false, true}) {
    for (const std::int32_t seed : {-999, 0}) {
      calls->generator = warm_generator(seed);
      for (int call = 0; call < 24; ++call) {
        // Every eighth call long and without a row that leaves the draws
        // made ahead, which it fills many times over.
        const bool long_call = call % 8 == 7;
        const int length =
            long_call ? 6000 : std::uniform_int_distribution<int>(0, call < 8 ? 12 : 400)(pick);
        std::vector<float> ps;
        std::vector<std::int32_t> ns;
        while (static_cast<int>(ps.size()) < length) {
          const int i = long_call ? which_in_rows(pick) : which(pick);
          const float p = i < 0 ? probability(pick) : inputs[i].p;
          const std::int32_t n = i < 0 ? trials(pick) : inputs[i].n;
          const int copies = !long_call && percent(pick) < 5 ? run_length(pick) : 1;
          for (int c = 0; c < copies; ++c) {
            ps.push_back(p);
            ns.push_back(n);
          }
        }
        ASSERT_TRUE(stream_matches_one_call_per_deviate(ps, ns, accurate, *calls, *streams,
                                                        "call " + std::to_string(call) + ", seed " +
                                                            std::to_string(seed) +
                                                            (accurate ? ", accurate" : "")));
      }
    }
  }
}

// A design that cycles through a few inputs, each met again every few rows:
// once met often enough, an input's rows find their candidates from its
// range thresholds.
TEST(DeviateStream, InputsMetAgainAndAgainDrawWhatOneCallPerDeviateDraws) {
  const float ps_cycled[] = {0.1F, 0.3F, 0.7F, 0.45F};
  const std::int32_t ns_cycled[] = {100, 1000, 30, 5000, 10};
  std::vector<float> ps;
  std::vector<std::int32_t> ns;
  for (int i = 0; i < 30000; ++i) {
    ps.push_back(ps_cycled[i % 4]);
    ns.push_back(ns_cycled[i % 5]);
  }
  const auto calls = new_workspace();
  const auto streams = new_workspace();
  calls->generator.state = -4321;
  deviates::default_deviate(*calls, 0.5F, 10);
  for (int call = 0; call < 3; ++call) {
    ASSERT_TRUE(stream_matches_one_call_per_deviate(ps, ns, false, *calls, *streams,
                                                    "call " + std::to_string(call)));
  }
}

// An input of the rejection methods, and each of its frames in turn: the
// single-precision method's where its domain holds the input (n below 2^24,
// a mean of at least 1), then the double-precision method's.
struct RejectionInput {
  float p;
  std::int32_t n;
};

template <std::size_t count, typename Body>
void for_each_rejection_frame(const RejectionInput (&inputs)[count], Body body) {
  for (const RejectionInput& input : inputs) {
    for (const bool double_precision : {false, true}) {
      const float m = static_cast<float>(input.n) * input.p;
      if (!double_precision && (input.n >= (1 << 24) || static_cast<double>(m) < 1.0)) {
        continue;
      }
      const auto single_state = std::make_unique<deviates::RejectionState>();
      const auto double_state = std::make_unique<deviates::RejectionDoubleState>();
      body(input, double_precision, deviates::rejection_frame(*single_state, input.p, input.n, m),
           deviates::rejection_double_frame(*double_state, input.p, input.n));
    }
  }
}

// The thresholds on the table word agree with each method's own range test
// on the words around them and on random words, across the methods'
// domains (m just at 1, small and large n, p at one half); the pole's word
// is the one the search finds for both angles.
TEST(RangeThresholds, AgreeWithTheRangeTestOfEveryWordChecked) {
  EXPECT_EQ(deviates::pole_word_single(), deviates::pole_word);
  EXPECT_EQ(deviates::pole_word_double(), deviates::pole_word);
  const RejectionInput inputs[] = {{0.04F, 25},       {1.0F / 30.0F, 30},  {0.5F, 25},
                                   {0.3F, 100},       {0.5F, 1000},        {0.001F, 3000000},
                                   {0.5F, 16777215},  {0.5F, 16777216},    {3e-8F, 40000000},
                                   {0.3F, 100000000}, {1e-9F, 2147483647}, {0.5F, 2147483647}};
  std::uint64_t seed = 99;
  for_each_rejection_frame(inputs, [&](const RejectionInput& input, bool double_precision,
                                       const deviates::RejectionFrame& single_frame,
                                       const deviates::RejectionDoubleFrame& double_frame) {
    const deviates::RangeThresholds thresholds = double_precision
                                                     ? deviates::range_thresholds(double_frame)
                                                     : deviates::range_thresholds(single_frame);
    const auto in_range = [&](std::int32_t word) {
      const float u = deviates::uniform_of(word);
      deviates::RangeCandidate single{};
      deviates::RangeCandidateDouble twin{};
      return double_precision
                 ? deviates::candidate_in_range_double(double_frame,
                                                       deviates::candidate_angle_double(u), twin)
                 : deviates::candidate_in_range(single_frame, deviates::candidate_angle(u), single);
    };
    std::vector<std::int32_t> words;
    for (const std::int64_t centre : {std::int64_t{thresholds.below}, std::int64_t{thresholds.from},
                                      std::int64_t{1}, std::int64_t{2147483646}}) {
      for (std::int32_t d = -300; d <= 300; ++d) {
        const std::int64_t word = static_cast<std::int64_t>(centre) + d;
        if (word >= 1 && word <= 2147483646) {
          words.push_back(static_cast<std::int32_t>(word));
        }
      }
    }
    for (int i = 0; i < 20000; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      words.push_back(static_cast<std::int32_t>(1 + (seed >> 33) % 2147483646U));
    }
    int wrong = 0;
    for (const std::int32_t word : words) {
      if (in_range(word) != thresholds.in_range(word) && ++wrong <= 5) {
        ADD_FAILURE() << "p " << input.p << ", n " << input.n << ", double " << double_precision
                      << ": word " << word << " (thresholds " << thresholds.below << ", "
                      << thresholds.from << ")";
      }
    }
    EXPECT_LE(thresholds.below, deviates::pole_word);
    EXPECT_GE(thresholds.from, deviates::pole_word);
  });
}

// Every candidate beyond the tail limits is rejected at the smallest
// uniform by the method's own acceptance test: the candidates of the words
// that put k just beyond each limit (k is monotonic in the word on each side
// of the pole), of the words at the ends of the range (the largest |y|), and
// of random words, across the methods' domains and their edges.
TEST(TailBound, CandidatesBeyondTheLimitsAreRejectedAtTheSmallestUniform) {
  const float u_min = deviates::uniform_of(1);
  ASSERT_EQ(u_min, 0x1p-31F);
  const RejectionInput inputs[] = {
      {0.04F, 25},       {0.5F, 25},          {1.0001F / 1000.0F, 1000}, {0.5F, 1000},
      {0.3F, 10000000},  {0.5F, 16777215},    {6e-8F, 16777215},         {0.5F, 16777216},
      {0.3F, 100000000}, {1e-9F, 2147483647}, {0.5F, 2147483647}};
  std::uint64_t seed = 7;
  for_each_rejection_frame(inputs, [&](const RejectionInput& input, bool double_precision,
                                       const deviates::RejectionFrame& single_frame,
                                       const deviates::RejectionDoubleFrame& double_frame) {
    const deviates::TailLimits limits = double_precision ? deviates::tail_limits_of(double_frame)
                                                         : deviates::tail_limits_of(single_frame);
    const deviates::RangeThresholds thresholds = double_precision
                                                     ? deviates::range_thresholds(double_frame)
                                                     : deviates::range_thresholds(single_frame);
    // The candidate of a word: false out of range; k and whether the test
    // at the smallest uniform accepts it.
    const auto candidate = [&](std::int32_t word, std::int64_t& k, bool& accepted) {
      const float u = deviates::uniform_of(word);
      if (double_precision) {
        deviates::RangeCandidateDouble c{};
        if (!deviates::candidate_in_range_double(double_frame, deviates::candidate_angle_double(u),
                                                 c)) {
          return false;
        }
        k = c.k;
        accepted = deviates::candidate_accepted_double(
            double_frame, c, deviates::acceptance_exponent_double(double_frame, c.k), u_min);
      } else {
        deviates::RangeCandidate c{};
        if (!deviates::candidate_in_range(single_frame, deviates::candidate_angle(u), c)) {
          return false;
        }
        k = c.k;
        accepted = deviates::candidate_accepted(
            single_frame, c, deviates::acceptance_exponent(single_frame, c.k), u_min);
      }
      return true;
    };
    const auto k_of = [&](std::int32_t word) {
      std::int64_t k = 0;
      bool accepted = false;
      candidate(word, k, accepted);
      return k;
    };
    // The first word below the pole whose k exceeds the upper limit, and
    // the first above it whose k reaches the lower one.
    const auto first_word = [&](std::int64_t low, std::int64_t high, auto past) {
      while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (past(k_of(static_cast<std::int32_t>(middle)))) {
          high = middle;
        } else {
          low = middle + 1;
        }
      }
      return low;
    };
    const std::int64_t above_high =
        first_word(1, thresholds.below - 1, [&](std::int64_t k) { return k > limits.high; });
    const std::int64_t reaching_low =
        first_word(thresholds.from, 2147483646, [&](std::int64_t k) { return k >= limits.low; });
    std::vector<std::int64_t> words;
    for (std::int64_t d = 0; d < 400; ++d) {
      words.push_back(above_high + d);
      words.push_back(reaching_low - 1 - d);
      words.push_back(thresholds.below - 1 - d);
      words.push_back(thresholds.from + d);
    }
    for (int i = 0; i < 20000; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      words.push_back(static_cast<std::int64_t>(1 + (seed >> 33) % 2147483646U));
    }
    int beyond = 0;
    int wrong = 0;
    for (const std::int64_t word : words) {
      std::int64_t k = 0;
      bool accepted = false;
      if (word < 1 || word > 2147483646 ||
          !candidate(static_cast<std::int32_t>(word), k, accepted) || !limits.beyond(k)) {
        continue;
      }
      ++beyond;
      if (accepted && ++wrong <= 5) {
        ADD_FAILURE() << "p " << input.p << ", n " << input.n << ", double " << double_precision
                      << ": k " << k << " beyond [" << limits.low << ", " << limits.high
                      << "] accepted at the smallest uniform";
      }
    }
    // Words just past each limit that has candidates beyond it were found.
    EXPECT_GE(beyond, limits.high < input.n ? 400 : 0)
        << "p " << input.p << ", n " << input.n << ", double " << double_precision;
    EXPECT_LE(limits.low, static_cast<std::int64_t>(single_frame.m));
    EXPECT_GE(limits.high, static_cast<std::int64_t>(single_frame.m));
  });
}

TEST(Gammaln, KnownValues) {
  EXPECT_NEAR(gammaln(1.0F), 0.0F, 1e-15);
  EXPECT_NEAR(gammaln(2.0F), 0.0F, 1e-15);
  EXPECT_EQ(gammaln(3.0F), static_cast<float>(0.69314718055994531));
  // ln(25!) = 58.0036052229805...
  EXPECT_EQ(gammaln(26.0F), static_cast<float>(58.003605222980519));
}

TEST(Gammaln, ValuesDecidedFromBracketsAreTheExactLogsValues) {
  // Whole arguments across the tables' range and random positive singles;
  // the zeros of ln Gamma at 1 and 2 are left to the exact logs.
  int decided = 0;
  int checked = 0;
  std::uint32_t bits_state = 12345;
  for (std::uint32_t i = 0; i < 200000; ++i) {
    bits_state = bits_state * 1664525U + 1013904223U;
    const float whole = static_cast<float>(1 + (i * 83U) % (1U << 24));
    const float random = deviates::bit_cast<float>(1 + bits_state % 0x4e7fffffU);
    for (const float x : {whole, random}) {
      float value = 0.0F;
      ++checked;
      if (deviates::gammaln_from_brackets(x, value)) {
        ++decided;
        ASSERT_EQ(bits(value), bits(static_cast<float>(deviates::gammaln_double(x)))) << x;
      }
    }
  }
  EXPECT_GT(decided, checked - checked / 1000);
  float value = 0.0F;
  for (const float x : {1.0F, 2.0F, 0.0F, -1.5F}) {
    EXPECT_FALSE(deviates::gammaln_from_brackets(x, value)) << x;
  }
}

TEST(Gammaln, CachedWholeArgumentsGiveTheSeriesValue) {
  // The caches hold one entry per slot, tagged with its argument:
  // arguments that share a slot, asked in turn, each get their own value,
  // and arguments the caches do not take (fractions, beyond their range)
  // are computed.
  const std::uint32_t stride = 1U << deviates::gammaln_table_bits;
  const auto single_table = std::make_unique<deviates::GammalnTable>();
  const auto double_table = std::make_unique<deviates::GammalnDoubleTable>();
  deviates::GammalnTable& table = *single_table;
  deviates::GammalnDoubleTable& table_double = *double_table;
  for (int round = 0; round < 2; ++round) {
    for (const float x : {1.0F, 2.0F, 26.0F, 26.0F + stride, 26.0F + 2 * stride, 16777216.0F,
                          16777216.0F - stride, 16777218.0F, 2.5F, 1e9F}) {
      EXPECT_EQ(bits(deviates::gammaln_whole(table, x)), bits(gammaln(x)))
          << x << " round " << round;
    }
    for (const double x :
         {1.0, 26.0, 26.0 + stride, 4294967295.0, 4294967295.0 - stride, 4294967296.0, 2.5}) {
      EXPECT_EQ(deviates::gammaln_whole_double(table_double, x), deviates::gammaln_double(x))
          << x << " round " << round;
    }
    // The rejection methods' upper side with a shift: arguments that meet
    // the lower side's in one slot, or that the shift wraps past the end of
    // the table, asked in turn on both sides.
    for (const std::uint32_t shift : {0U, 1U, stride / 2, stride - 1}) {
      for (const std::uint32_t k : {1U, 26U, 26U + stride - shift, 26U + stride, stride - 1U,
                                    16777216U, 16777216U - shift}) {
        const float single = gammaln(static_cast<float>(k));
        EXPECT_EQ(bits(deviates::gammaln_of_lower(table, k)), bits(single))
            << k << " shift " << shift;
        EXPECT_EQ(bits(deviates::gammaln_of_upper(table, k, shift)), bits(single))
            << k << " shift " << shift;
      }
      for (const std::uint32_t k :
           {1U, 26U, 26U + stride - shift, 4294967295U, 4294967295U - shift}) {
        const double value = deviates::gammaln_double(k);
        EXPECT_EQ(deviates::gammaln_of_lower_double(table_double, k), value)
            << k << " shift " << shift;
        EXPECT_EQ(deviates::gammaln_of_upper_double(table_double, k, shift), value)
            << k << " shift " << shift;
      }
    }
  }
}

TEST(LogFactorialWindow, GivesEachNItsOwnPartsAcrossAimsAndClears) {
  // A part stands for (n, k); each is computed once while the window stays
  // on its n, and a window re-aimed at another n, or moved far, answers for
  // the new one, whether few entries or many were filled before, and
  // whether the k lies in it or not. Parts of 0, whose bits are those of an
  // empty entry before the encoding, are kept too.
  using Window = deviates::LogFactorialWindow<double>;
  const auto window = std::make_unique<Window>();
  std::int64_t n = 0;
  int computed = 0;
  const auto part = [&](std::int64_t k) {
    ++computed;
    return k == 7 ? 0.0 : static_cast<double>(n) * 1e-3 + static_cast<double>(k);
  };
  const auto check = [&](std::int64_t centre, const std::vector<std::int64_t>& ks,
                         int expected_computed, const std::string& where) {
    window->aim(n, centre);
    computed = 0;
    for (const std::int64_t k : ks) {
      EXPECT_EQ(window->part(k, part), part(k)) << where << ", k " << k;
    }
    EXPECT_EQ(computed, static_cast<int>(ks.size()) + expected_computed) << where;
  };
  const std::vector<std::int64_t> few = {0, 1, 7, 30000, Window::size - 1};
  std::vector<std::int64_t> all;
  for (std::int64_t k = 0; k < Window::size; ++k) {
    all.push_back(k);
  }
  const std::int64_t beyond = Window::size + 5;
  n = 100000;
  check(0, few, 5, "first aim");
  check(0, few, 0, "aimed again");
  check(Window::size / 16, few, 0, "moved by a sixteenth");
  n = 100001;
  check(0, few, 5, "other n after few");
  check(0, all, static_cast<int>(Window::size) - 5, "every entry");
  check(0, all, 0, "every entry again");
  n = 100002;
  check(0, all, static_cast<int>(Window::size), "other n after every entry");
  check(0, {beyond, beyond}, 2, "k beyond the window");
  check(10 * Window::size, {10 * Window::size, 10 * Window::size - 6}, 2, "moved far");
  check(10 * Window::size, {10 * Window::size, 10 * Window::size - 6}, 0, "moved far, again");
}

}  // namespace

// --- gammaln against log-gamma in 200-bit arithmetic ---
// (Left out of cross builds, which have no MPFR for their target.)
#if BNLDEV_HAVE_MPFR

// The error of gammaln(x) in units in the last place of the single nearest
// the exact value, the exact value as a double, and whether gammaln gave
// that nearest single.
struct GammalnError {
  double ulps;
  double exact;
  bool correctly_rounded;
};

GammalnError gammaln_error(float x) {
  mpfr_t exact;
  mpfr_t argument;
  mpfr_init2(exact, 160);
  mpfr_init2(argument, 160);
  mpfr_set_flt(argument, x, MPFR_RNDN);
  mpfr_lngamma(exact, argument, MPFR_RNDN);
  const float nearest = mpfr_get_flt(exact, MPFR_RNDN);
  // The spacing of singles at the exact value: the gap above its nearest
  // single, or below where that single is the largest of its binade.
  const float ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
  mpfr_sub_d(exact, exact, static_cast<double>(gammaln(x)), MPFR_RNDN);
  const double error = std::fabs(mpfr_get_d(exact, MPFR_RNDN));
  mpfr_set_flt(argument, x, MPFR_RNDN);
  mpfr_lngamma(exact, argument, MPFR_RNDN);
  const double value = mpfr_get_d(exact, MPFR_RNDN);
  mpfr_clear(exact);
  mpfr_clear(argument);
  return {error / static_cast<double>(ulp), value, nearest == gammaln(x)};
}

TEST(Gammaln, WholeArgumentsGiveTheCorrectlyRoundedSingle) {
  // Every argument the rejection method passes: k + 1 for the whole numbers
  // k that a single holds, here all up to 10^5 and then a geometric sweep
  // to 2^24, plus the larger singles that arise from 2^24 trials on.
  // (A run over every whole argument to 10^5 gave the same largest error,
  // 0.5000 to four places.)
  std::vector<float> arguments;
  for (int x = 3; x <= 20000; ++x) {
    arguments.push_back(static_cast<float>(x));
  }
  for (double x = 20000; x < 16777216.0; x *= 1.002) {
    arguments.push_back(static_cast<float>(std::floor(x)));
  }
  for (const float x : {16777215.0F, 16777216.0F, 16777218.0F, 1e8F, 2147483648.0F}) {
    arguments.push_back(x);
  }
  double worst = 0.0;
  float worst_at = 0.0F;
  int misrounded = 0;
  for (const float x : arguments) {
    const GammalnError e = gammaln_error(x);
    misrounded += e.correctly_rounded ? 0 : 1;
    if (e.ulps > worst) {
      worst = e.ulps;
      worst_at = x;
    }
  }
  // The claim: the correctly rounded single every time, so within half a
  // unit. (The series' own error of about 1e-10 relative could misround an
  // exact value that close to a midpoint; none of these arguments has one.)
  std::printf(
      "gammaln, %zu whole arguments: largest error %.6f units of the single result, "
      "at %.0f; %d not correctly rounded\n",
      arguments.size(), worst, static_cast<double>(worst_at), misrounded);
  EXPECT_EQ(misrounded, 0);
  EXPECT_LT(worst, 0.5) << "at " << worst_at;
}

TEST(Gammaln, DoubleVariantAgreesWithExactLogGammaBeyondSingleCounts) {
  // From 2^24 trials on the rejection method takes ln(k!) in double: there
  // the series' relative error stays near 1e-16, a few units of the double.
  double worst = 0.0;
  double worst_at = 0.0;
  mpfr_t exact, argument;
  mpfr_init2(exact, 160);
  mpfr_init2(argument, 160);
  for (double x = 16777216.0; x < 4294967296.0; x = std::floor(x * 1.01)) {
    mpfr_set_d(argument, x, MPFR_RNDN);
    mpfr_lngamma(exact, argument, MPFR_RNDN);
    const double value = mpfr_get_d(exact, MPFR_RNDN);
    mpfr_sub_d(exact, exact, deviates::gammaln_double(x), MPFR_RNDN);
    const double relative = std::fabs(mpfr_get_d(exact, MPFR_RNDN) / value);
    if (relative > worst) {
      worst = relative;
      worst_at = x;
    }
  }
  mpfr_clear(exact);
  mpfr_clear(argument);
  std::printf("gammaln_double from 2^24 to 2^32: largest relative error %.3g at %.0f\n", worst,
              worst_at);
  EXPECT_LT(worst, 1e-15) << "at " << worst_at;
}

TEST(Gammaln, FractionalArgumentsGiveTheCorrectlyRoundedSingle) {
  // Fractional arguments from 2^-10 to 1000. Near the zeros of ln Gamma at
  // 1 and 2 the result itself goes to 0 and the units of the single shrink
  // with it, so there the absolute error is bounded instead (the series'
  // own, about 1e-11).
  double worst = 0.0;
  float worst_at = 0.0F;
  double worst_near_zero = 0.0;
  int count = 0;
  int misrounded = 0;
  for (double x = 1.0 / 1024; x < 1000.0; x *= 1.001) {
    const float xf = static_cast<float>(x);
    const GammalnError e = gammaln_error(xf);
    ++count;
    misrounded += e.correctly_rounded ? 0 : 1;
    if (std::fabs(e.exact) < 1e-3) {
      const double absolute = std::fabs(static_cast<double>(gammaln(xf)) - e.exact);
      worst_near_zero = std::max(worst_near_zero, absolute);
      continue;
    }
    if (e.ulps > worst) {
      worst = e.ulps;
      worst_at = xf;
    }
  }
  std::printf(
      "gammaln, %d fractional arguments: largest error %.6f units of the single result, "
      "at %.9g (%d not correctly rounded); within 1e-3 of a zero of ln Gamma the "
      "largest absolute error is %.3g\n",
      count, worst, static_cast<double>(worst_at), misrounded, worst_near_zero);
  // The correctly rounded single every time, near the zeros too.
  EXPECT_EQ(misrounded, 0);
  EXPECT_LT(worst, 0.5) << "at " << worst_at;
  EXPECT_LE(worst_near_zero, 1e-10);
}

#endif  // BNLDEV_HAVE_MPFR
