// The engines over words a test chooses, for the decision paths that the
// generator's words reach too seldom for the streamed tests to meet: the
// row engine's waiting-time row capped inside the words it holds, and the
// blocks' buffer filled without a block of candidates. Each script is drawn
// by the engine and by the deviate-at-a-time methods, which must give the
// same deviates and take the same words.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engines/range_thresholds.h"
#include "engines/rejection_blocks.h"
#include "engines/row_engine.h"
#include "maths/exact_maths.h"
#include "maths/tan_bracket.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "methods/waiting_time_method.h"

namespace {

// A source of words that hands out a script, in the Generator's shape
// (generator.h): the state is the position of the next word, and a word given
// back leaves nothing to restore. drawn counts the words drawn, which the
// engines draw ahead of the ones they take.
struct ScriptedWords {
  std::int32_t state;
  std::int32_t word;
  const std::vector<std::int32_t>* words;
  int drawn;

  std::int32_t step(std::int32_t& s, std::int32_t& w) {
    w = words->at(static_cast<std::size_t>(s));
    ++s;
    ++drawn;
    return w;
  }
  void give_back(std::int32_t, std::int32_t) {}
  static bool rebuilds(std::int32_t, std::int32_t) { return false; }
  void rebuild(std::int32_t&, std::int32_t&) {}
  bool never_rebuilds() const { return true; }
};

ScriptedWords script(const std::vector<std::int32_t>& words) { return {0, 1, &words, 0}; }

// The first word from the one whose uniform is about u for which `wanted`
// holds.
template <typename Wanted>
std::int32_t word_from(double u, Wanted wanted) {
  for (auto w = static_cast<std::int32_t>(u * 2147483647.0);; ++w) {
    if (wanted(w)) {
      return w;
    }
  }
}

// Whether the loose bracket of the candidate's y rounds to one single, so
// that the row engine decides its window from the brackets.
bool loose_y_exact(std::int32_t w) {
  const float theta = deviates::candidate_angle(deviates::uniform_of(w));
  deviates::maths::Bracket y{};
  return deviates::maths::tan_cheap_bracket(static_cast<double>(theta), y) &&
         static_cast<float>(y.lo) == static_cast<float>(y.hi);
}

struct Rejection {
  float p;
  std::int32_t n;
  float m;
  std::unique_ptr<deviates::RejectionState> state{new deviates::RejectionState()};
  deviates::RejectionFrame frame;
  Rejection(float p_, std::int32_t n_)
      : p(p_),
        n(n_),
        m(static_cast<float>(n_) * p_),
        frame(deviates::rejection_frame(*state, p, n, m)) {}

  // A word whose candidate is out of range, or in range with k in [low,
  // high], with a loose bracket of y that rounds to one single.
  std::int32_t out_of_range(double u) const {
    return word_from(u, [&](std::int32_t w) {
      deviates::RangeCandidate c{};
      return loose_y_exact(w) && !deviates::candidate_in_range(
                                     frame, deviates::candidate_angle(deviates::uniform_of(w)), c);
    });
  }
  std::int32_t in_range(double u, std::int32_t low, std::int32_t high) const {
    return word_from(u, [&](std::int32_t w) {
      deviates::RangeCandidate c{};
      return loose_y_exact(w) &&
             deviates::candidate_in_range(frame, deviates::candidate_angle(deviates::uniform_of(w)),
                                          c) &&
             c.k >= low && c.k <= high;
    });
  }
};

// Acceptance uniforms that accept any candidate near the mean and reject
// any far in the tail.
const std::int32_t accepting = 1;
const std::int32_t rejecting = 2147483000;

#if defined(__SSE2__)
// A waiting-time row after a rejection row that leaves 29 words held (its
// last window starts one word past a stretch of 16, where the engine fills
// to the end of the next stretch, and takes two words there): with n = 25
// and uniforms near 1, the row's 26 draws fit in the held words and the
// count is capped at n there, with no word drawn on the spot. The script
// ends with the last word held, so a row that drew on would run out of it.
TEST(ScriptedWords, WaitingTimeRowCappedInsideTheHeldWords) {
  const Rejection r(0.3F, 100);
  const std::int32_t out = r.out_of_range(0.52);
  std::vector<std::int32_t> words;
  // Window at 0: seven words out of range, then a candidate in the far tail
  // rejected by the word after it, so the next window starts at 9.
  words.insert(words.end(), 7, out);
  words.push_back(r.in_range(0.57, 0, 2));
  words.push_back(rejecting);
  // Window at 9: eight words out of range.
  words.insert(words.end(), 8, out);
  // Window at 17: a candidate at the mode, accepted.
  words.push_back(r.in_range(0.02, 29, 31));
  words.push_back(accepting);
  // What the fill at 17 draws up to 48: the waiting-time row's uniforms.
  words.resize(48, 2145000000);
  const float g = static_cast<float>(deviates::maths::exp(-0.5));

  ScriptedWords by_method = script(words);
  deviates::DrawsFrom<ScriptedWords> draws(by_method);
  deviates::WaitingTimeState waiting{};
  const float expected_k = deviates::rejection_method(*r.state, r.p, r.n, r.m, draws);
  const float expected_count = deviates::waiting_time_method(waiting, 0.5F, 25, draws);
  draws.finish();
  ASSERT_EQ(expected_count, 25.0F);
  ASSERT_EQ(by_method.state, 19 + 26);
  ASSERT_EQ(deviates::waiting_time_limit(waiting, 0.5F), g);

  ScriptedWords by_rows = script(words);
  const auto rows = std::make_unique<deviates::RowEngine<ScriptedWords>>();
  ASSERT_TRUE(rows->start(by_rows));
  EXPECT_EQ(rows->rejection(r.frame), expected_k);
  EXPECT_EQ(rows->waiting_time(g, 25), expected_count);
  rows->finish();
  EXPECT_EQ(by_rows.state, by_method.state) << "words taken";
  EXPECT_EQ(by_rows.drawn, 48) << "words drawn";
}
#endif

// Runs whose words hold no candidate in range for longer than the blocks'
// buffer (4096 words), as the default methods' runs of about 10^7 trials
// meet (up to 16,368 draws for one deviate, docs/maths.md): the buffer
// fills with no candidate found, whose words are forgotten, and, where a
// few candidates in range were found before it filled, those are evaluated
// first. Each run gives the deviates and takes the words of the method.
TEST(ScriptedWords, BlocksWhoseBufferFillsBeforeABlockOfCandidates) {
  const Rejection r(0.3F, 100);
  const deviates::RangeThresholds thresholds = deviates::range_thresholds(r.frame);
  const std::int32_t out = r.out_of_range(0.52);
  const std::int32_t mode = r.in_range(0.02, 29, 31);
  // Out of range up to the buffer's last word, whose candidate is the first
  // the run meets after the words before it are forgotten; and out of
  // range up to two candidates accepted just before the buffer's end, then
  // out of range again past it.
  std::vector<std::vector<std::int32_t>> scripts(2);
  scripts[0].assign(4095, out);
  scripts[1].assign(4090, out);
  scripts[1].insert(scripts[1].end(), {mode, accepting, mode, accepting});
  scripts[1].insert(scripts[1].end(), 3000, out);
  for (std::vector<std::int32_t>& words : scripts) {
    for (int i = 0; i < 600; ++i) {
      words.insert(words.end(), {mode, accepting});
    }
    words.resize(words.size() + 4096, out);
  }
  for (std::size_t s = 0; s < scripts.size(); ++s) {
    const std::vector<std::int32_t>& words = scripts[s];
    ScriptedWords by_method = script(words);
    deviates::DrawsFrom<ScriptedWords> draws(by_method);
    std::vector<float> expected;
    for (int i = 0; i < 300; ++i) {
      expected.push_back(deviates::rejection_method(*r.state, r.p, r.n, r.m, draws));
    }
    draws.finish();

    ScriptedWords by_blocks = script(words);
    const auto blocks =
        std::make_unique<deviates::RejectionBlocks<deviates::SingleStages, ScriptedWords>>();
    ASSERT_TRUE(blocks->start(r.frame, false, r.n, thresholds, by_blocks));
    std::vector<float> got;
    for (int i = 0; i < 300; ++i) {
      got.push_back(blocks->next());
    }
    blocks->finish();
    EXPECT_EQ(got, expected) << "script " << s;
    EXPECT_EQ(by_blocks.state, by_method.state) << "script " << s << ": words taken";
  }
}

}  // namespace
