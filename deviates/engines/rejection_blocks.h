// The rejection methods for a run of observations with the same (n, p),
// evaluated many candidates at a time.
//
// Drawn one deviate at a time, each candidate waits for the last: its tan,
// log-gamma lookups, exp and unpredictable acceptance branch form one chain
// that the processor cannot overlap with the next candidate's. But which
// draws are candidates does not depend on those results. A candidate out of
// range is followed by the next candidate; one in range by its acceptance
// uniform, and then, accepted or not, by the next candidate, whether of the
// same deviate or of the next observation's. So over draws made ahead
// (draws_ahead.h) the candidates are found from the range test alone, and
// the range test is two integer comparisons on the table word
// (range_thresholds.h). The candidates found are then evaluated in stages,
// each a loop without a dependency from one candidate to the next, making
// the operations of the loose brackets' paths of rejection_method.h and
// rejection_method_double.h in the same order (a candidate beyond the tail
// limits of tail_bound.h rejected whatever its exponent, as there); what a
// loose bracket leaves undecided is redone whole by those methods' own
// functions. So every decision is the one the deviate-at-a-time method
// takes; the accepted candidates are the run's deviates, in order. What the
// last deviate served did not take is undone exactly.
#ifndef BNLDEV_DEVIATES_REJECTION_BLOCKS_H
#define BNLDEV_DEVIATES_REJECTION_BLOCKS_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engines/draws_ahead.h"
#include "engines/log_factorial_window.h"
#include "engines/range_thresholds.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "methods/rejection_method_double.h"

namespace deviates {

// What the loose brackets tell of a candidate and its acceptance test.
enum class BlockOutcome : std::uint8_t { rejected, accepted, undecided };

// A test known to accept or reject, or not known: combined without
// branches, which the uniforms would make unpredictable.
inline BlockOutcome block_outcome(bool known, bool accepts) {
  const int undecided = static_cast<int>(BlockOutcome::undecided);
  return static_cast<BlockOutcome>(undecided - static_cast<int>(known) * (undecided - accepts));
}

// Candidates per block: few for a run just begun, which may end at the next
// observation, more as the run goes on.
constexpr int first_block = 4;
constexpr int largest_block = 256;

// What the stages of both methods share: the run's tail limits, each
// candidate's k, whether its loose bracket of tan decided it (known) and
// whether it lies beyond the tail limits, the exponents, and the order in
// which a block goes through the stages: the bracket of tan and k, the
// exponent, the acceptance test with the loose bracket of exp (the first
// and last in the method's own precision and lanes, Derived's
// bracket_block and test_block), the rejection of the candidates beyond
// the tail limits and the deviates. What they leave undecided the engine
// redoes whole (decide_whole).
template <typename Derived, typename Frame_, typename K_, typename Real>
class BlockStages {
 public:
  using Frame = Frame_;
  using K = K_;
  using Window = LogFactorialWindow<Real>;

  // The run's tail limits (tail_bound.h), found once at its start from 2^16
  // trials on.
  void start(const Frame& frame) {
    tail_ = frame.n >= tail_smallest_n;
    tail_centre_ = static_cast<K>(frame.m);
    if (tail_) {
      const TailLimits limits = tail_limits_of(frame);
      tail_low_ = static_cast<K>(limits.low);
      tail_high_ = static_cast<K>(limits.high);
    }
  }

  // The block of the `found` candidates at `positions`, each followed by
  // its acceptance uniform: the deviate of each and what the loose brackets
  // tell of it. Draws up to `ahead` words beside the work, for the blocks
  // to come.
  template <typename Ahead>
  void evaluate(const Frame& frame, Ahead& draws, int ahead, const int* positions, int found,
                float* deviates, BlockOutcome* outcomes, Window& window) {
    typename Ahead::Cursor cursor = draws.cursor(ahead);
    derived().bracket_block(frame, draws, cursor, positions, found);
    // Aimed for every block: nothing else draws while a block is evaluated.
    window.aim(frame.n, tail_centre_);
    const auto part = [&frame](std::int64_t k) {
      return log_factorial_part(frame, static_cast<K>(k));
    };
    if (tail_) {
      // A candidate beyond the tail limits looks up the mean's entries,
      // which are in the tables, and is rejected whatever its exponent.
      for (int i = 0; i < found; ++i) {
        const K k = ks_[i];
        const K beyond = static_cast<K>(k < tail_low_) | (k > tail_high_);
        beyond_[i] = beyond != 0;
        const K looked_up = k ^ ((k ^ tail_centre_) & -beyond);
        exponents_[i] = acceptance_exponent(frame, looked_up, window.part(looked_up, part));
      }
    } else {
      for (int i = 0; i < found; ++i) {
        exponents_[i] = acceptance_exponent(frame, ks_[i], window.part(ks_[i], part));
      }
    }
    derived().test_block(frame, draws, cursor, positions, found, outcomes);
    draws.done(cursor);
    if (tail_) {
      reject_beyond(found, outcomes);
    }
    for (int i = 0; i < found; ++i) {
      deviates[i] = deviate_of(ks_[i]);
    }
  }

 protected:
  // Calls each(i, second) for the block's candidates two at a time (an odd
  // block's last one in both lanes), and each(i) four at a time, after as
  // many draws of the cursor. These, and each method's bracket_block and
  // test_block, are always inlined: called, they take the cursor, or a
  // closure wider than two registers (arm64), by the address of a local,
  // and clang's stack protector then guards the caller with symbols of the
  // C library, which the macOS plug-in does not link.
  template <typename Ahead, typename Each>
  __attribute__((always_inline)) static void in_twos(Ahead& draws, typename Ahead::Cursor& cursor,
                                                     int found, Each each) {
    const int last = found - 1;
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      draws.step(cursor);
      draws.step(cursor);
      each(i, second);
    }
  }

  template <typename Ahead, typename Each>
  __attribute__((always_inline)) static void in_fours(Ahead& draws, typename Ahead::Cursor& cursor,
                                                      int found, Each each) {
    for (int i = 0; i < found; i += 4) {
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      each(i);
    }
  }

  K ks_[largest_block] = {};
  bool known_[largest_block] = {};
  bool beyond_[largest_block] = {};
  Real exponents_[largest_block] = {};

 protected:
  Derived& derived() { return static_cast<Derived&>(*this); }

  // A known candidate beyond the tail limits is rejected, whatever its test
  // gave; a candidate not known is decided whole.
  void reject_beyond(int found, BlockOutcome* outcomes) const {
    static_assert(static_cast<int>(BlockOutcome::rejected) == 0, "rejected is 0");
    for (int i = 0; i < found; ++i) {
      const int keep = 1 - (static_cast<int>(known_[i]) & static_cast<int>(beyond_[i]));
      outcomes[i] = static_cast<BlockOutcome>(static_cast<int>(outcomes[i]) * keep);
    }
  }

  bool tail_ = false;
  K tail_low_ = 0;
  K tail_high_ = 0;
  K tail_centre_ = 0;
};

// The stages of the single-precision method: with SSE2 four candidates at
// a time, elsewhere two.
class SingleStages : public BlockStages<SingleStages, RejectionFrame, std::int32_t, float> {
  friend BlockStages;

 protected:
  template <typename Ahead>
  __attribute__((always_inline)) void bracket_block(const Frame& frame, Ahead& draws,
                                                    typename Ahead::Cursor& cursor,
                                                    const int* positions, int found) {
#if defined(__SSE2__)
    // Four at a time, here and in the tests: the lanes past the block take
    // the positions left from earlier blocks, words of the buffer, and
    // their results are not read.
    static_assert(largest_block % 4 == 0, "the blocks' arrays hold whole fours");
    in_fours(
        draws, cursor, found, [&](int i) __attribute__((always_inline)) {
          bracket_four(
              frame, i,
              _mm_setr_ps(draws.uniform(positions[i]), draws.uniform(positions[i + 1]),
                          draws.uniform(positions[i + 2]), draws.uniform(positions[i + 3])));
        });
#else
    in_twos(
        draws, cursor, found, [&](int i, int second) __attribute__((always_inline)) {
          bracket_two(frame, i, second, draws.uniform(positions[i]),
                      draws.uniform(positions[second]));
        });
#endif
  }

  template <typename Ahead>
  __attribute__((always_inline)) void test_block(const Frame& frame, Ahead& draws,
                                                 typename Ahead::Cursor& cursor,
                                                 const int* positions, int found,
                                                 BlockOutcome* outcomes) {
#if defined(__SSE2__)
    in_fours(
        draws, cursor, found, [&](int i) __attribute__((always_inline)) {
          test_four(
              frame, i,
              _mm_setr_ps(draws.uniform(positions[i] + 1), draws.uniform(positions[i + 1] + 1),
                          draws.uniform(positions[i + 2] + 1), draws.uniform(positions[i + 3] + 1)),
              outcomes);
        });
#else
    in_twos(
        draws, cursor, found, [&](int i, int second) __attribute__((always_inline)) {
          test_two(frame, i, second, draws.uniform(positions[i] + 1),
                   draws.uniform(positions[second] + 1), outcomes);
        });
#endif
  }

  // y and k where the loose bracket of tan rounds to one single y, as
  // candidate_in_range decides them then: with SSE2 for four candidates
  // from i on in the lanes of two registers, elsewhere for the candidates
  // i and second with the uniforms u and v. The angle lies in (0, 3.1416),
  // the bracket's domain: the uniform is positive and at most 1 - 2^-23.
  // Out of range, which the thresholds rule out, k is left at 0 and the
  // candidate to decide_whole().
  //
  // The acceptance test as candidate_accepted takes it with the loose
  // bracket of exp (with y known, both ends of y y are y y), for the
  // candidates i and second with the uniforms u and v. Below -650 the
  // bracket is [0, the upper end of exp(-650)'s]; above 650, which the
  // exponent of a binomial probability never reaches, the test is left
  // undecided.
  //
  // With SSE2 the candidates in the lanes of registers, each lane making
  // the operations of the scalar form below in the same order.
#if defined(__SSE2__)
  // Four candidates from i on (loose_candidates_four).
  void bracket_four(const Frame& frame, int i, __m128 uniforms) {
    const LooseCandidates four = loose_candidates_four(frame, uniforms);
    const int known =
        _mm_movemask_ps(_mm_and_ps(four.in_range, _mm_cmpeq_ps(four.y_low, four.y_high)));
    _mm_storeu_ps(&ys_[i], four.y_low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&ks_[i]),
                     _mm_cvttps_epi32(_mm_and_ps(four.c, four.in_range)));
    known_[i] = known & 1;
    known_[i + 1] = (known >> 1) & 1;
    known_[i + 2] = (known >> 2) & 1;
    known_[i + 3] = (known >> 3) & 1;
  }

  void test_four(const Frame& frame, int i, __m128 uniforms, BlockOutcome* outcomes) {
    const LaneTests tests =
        acceptance_tests_four(frame, _mm_loadu_ps(&exponents_[i]), _mm_loadu_ps(&ys_[i]), uniforms);
    for (int j = 0; j < 4; ++j) {
      outcomes[i + j] =
          block_outcome(known_[i + j] & ((tests.decided >> j) & 1), (tests.accepts >> j) & 1);
    }
  }
#else
  void bracket_two(const Frame& frame, int i, int second, float u, float v) {
    const maths::TwoDoubles tan_theta = maths::tan_cheap_approximation_pair(
        static_cast<double>(candidate_angle(u)), static_cast<double>(candidate_angle(v)));
    bracket(frame, second, tan_theta.second);
    bracket(frame, i, tan_theta.first);
  }

  void bracket(const Frame& frame, int i, double tan_theta) {
    const maths::Bracket y = maths::bracket_around(tan_theta, maths::tan_cheap_bound);
    const float y_low = static_cast<float>(y.lo);
    const float y_high = static_cast<float>(y.hi);
    const float sy = frame.s * y_low;
    const float c = sy + frame.m;
    const bool in_range = (c >= 0.0F) & (static_cast<double>(c) < frame.upper);
    ys_[i] = y_low;
    ks_[i] = static_cast<std::int32_t>(in_range ? c : 0.0F);
    known_[i] = (y_low == y_high) & in_range;
  }

  void test_two(const Frame& frame, int i, int second, float u, float v, BlockOutcome* outcomes) {
    const double e_first = static_cast<double>(exponents_[i]);
    const double e_second = static_cast<double>(exponents_[second]);
    const maths::TwoExps exp_e = maths::exp_cheap_approximation_pair(
        e_first < -650.0 ? -650.0 : e_first, e_second < -650.0 ? -650.0 : e_second);
    test(frame, second, e_second, exp_e.second, v, outcomes);
    test(frame, i, e_first, exp_e.first, u, outcomes);
  }

  void test(const Frame& frame, int i, double e, double exp_e, float u, BlockOutcome* outcomes) {
    const float y = ys_[i];
    const float yy = y * y;
    const double lorentz = frame.spread * (1.0 + static_cast<double>(yy));
    const maths::Bracket bracket = maths::bracket_around(exp_e, maths::exp_cheap_bound);
    const double exp_low = e < -650.0 ? 0.0 : bracket.lo;
    const bool rejects = u > static_cast<float>(lorentz * bracket.hi);
    const bool accepts = !(u > static_cast<float>(lorentz * exp_low));
    outcomes[i] = block_outcome(known_[i] & (e <= 650.0) & (rejects | accepts), accepts);
  }
#endif

  float ys_[largest_block] = {};
};

// The same stages for the double-precision method, where y is not rounded:
// a candidate is known where both ends of its bracket give the same k, and
// its test takes both ends of y y. Two candidates at a time.
class DoubleStages : public BlockStages<DoubleStages, RejectionDoubleFrame, std::int64_t, double> {
  friend BlockStages;

  template <typename Ahead>
  __attribute__((always_inline)) void bracket_block(const Frame& frame, Ahead& draws,
                                                    typename Ahead::Cursor& cursor,
                                                    const int* positions, int found) {
    in_twos(
        draws, cursor, found, [&](int i, int second) __attribute__((always_inline)) {
          bracket_two(frame, i, second, draws.uniform(positions[i]),
                      draws.uniform(positions[second]));
        });
  }

  template <typename Ahead>
  __attribute__((always_inline)) void test_block(const Frame& frame, Ahead& draws,
                                                 typename Ahead::Cursor& cursor,
                                                 const int* positions, int found,
                                                 BlockOutcome* outcomes) {
    in_twos(
        draws, cursor, found, [&](int i, int second) __attribute__((always_inline)) {
          test_two(frame, i, second, draws.uniform(positions[i] + 1),
                   draws.uniform(positions[second] + 1), outcomes);
        });
  }

  // y's loose bracket and k where both its ends give it, as
  // candidate_from_double decides it, for the candidates i and second with
  // the uniforms u and v; the angle lies in (0, 3.1416). Out of range,
  // which the thresholds rule out, k is left at 0 and the candidate to
  // decide_whole().
  //
  // The acceptance test as candidate_accepted_double takes it with the loose
  // bracket of exp.
#if defined(__SSE2__)
  // In the two lanes of SSE2 registers. A k in range lies in [0, 2^31 - 1],
  // which the 32-bit truncation holds.
  void bracket_two(const Frame& frame, int i, int second, float u, float v) {
    const __m128d tan_theta = maths::tan_cheap_approximation_lanes(
        _mm_set_pd(candidate_angle_double(v), candidate_angle_double(u)));
    const __m128d margin = _mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), tan_theta),
                                      _mm_set1_pd(maths::tan_cheap_bound));
    const __m128d y_low = _mm_sub_pd(tan_theta, margin);
    const __m128d y_high = _mm_add_pd(tan_theta, margin);
    const __m128d s = _mm_set1_pd(frame.s);
    const __m128d m = _mm_set1_pd(frame.m);
    const __m128d c_low = _mm_add_pd(_mm_mul_pd(s, y_low), m);
    const __m128d c_high = _mm_add_pd(_mm_mul_pd(s, y_high), m);
    const __m128d in_range = _mm_and_pd(_mm_cmpge_pd(c_low, _mm_setzero_pd()),
                                        _mm_cmplt_pd(c_high, _mm_set1_pd(frame.upper)));
    const __m128i k_low = _mm_cvttpd_epi32(_mm_and_pd(c_low, in_range));
    const __m128i k_high = _mm_cvttpd_epi32(_mm_and_pd(c_high, in_range));
    const int known = _mm_movemask_pd(in_range) &
                      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(k_low, k_high)));
    // The second lane's first, so that a lone candidate keeps the first's.
    _mm_storeh_pd(&y_lows_[second], y_low);
    _mm_storeh_pd(&y_highs_[second], y_high);
    ks_[second] = _mm_cvtsi128_si32(_mm_shuffle_epi32(k_low, 0x55));
    known_[second] = (known >> 1) & 1;
    _mm_storel_pd(&y_lows_[i], y_low);
    _mm_storel_pd(&y_highs_[i], y_high);
    ks_[i] = _mm_cvtsi128_si32(k_low);
    known_[i] = known & 1;
  }

  void test_two(const Frame& frame, int i, int second, float u, float v, BlockOutcome* outcomes) {
    const LaneTests tests = acceptance_tests_two_double(
        frame, _mm_set_pd(exponents_[second], exponents_[i]),
        _mm_set_pd(y_lows_[second], y_lows_[i]), _mm_set_pd(y_highs_[second], y_highs_[i]),
        _mm_set_pd(static_cast<double>(v), static_cast<double>(u)));
    outcomes[second] =
        block_outcome(known_[second] & ((tests.decided >> 1) & 1), (tests.accepts >> 1) & 1);
    outcomes[i] = block_outcome(known_[i] & (tests.decided & 1), tests.accepts & 1);
  }
#else
  void bracket_two(const Frame& frame, int i, int second, float u, float v) {
    const maths::TwoDoubles tan_theta =
        maths::tan_cheap_approximation_pair(candidate_angle_double(u), candidate_angle_double(v));
    bracket(frame, second, tan_theta.second);
    bracket(frame, i, tan_theta.first);
  }

  void bracket(const Frame& frame, int i, double tan_theta) {
    const maths::Bracket y = maths::bracket_around(tan_theta, maths::tan_cheap_bound);
    const double sy_low = frame.s * y.lo;
    const double c_low = sy_low + frame.m;
    const double sy_high = frame.s * y.hi;
    const double c_high = sy_high + frame.m;
    const bool in_range = (c_low >= 0.0) & (c_high < frame.upper);
    const auto k_low = static_cast<std::int64_t>(in_range ? c_low : 0.0);
    const auto k_high = static_cast<std::int64_t>(in_range ? c_high : 0.0);
    y_lows_[i] = y.lo;
    y_highs_[i] = y.hi;
    ks_[i] = k_low;
    known_[i] = in_range & (k_low == k_high);
  }

  void test_two(const Frame& frame, int i, int second, float u, float v, BlockOutcome* outcomes) {
    const double e_first = exponents_[i];
    const double e_second = exponents_[second];
    const maths::TwoExps exp_e = maths::exp_cheap_approximation_pair(
        e_first < -650.0 ? -650.0 : e_first, e_second < -650.0 ? -650.0 : e_second);
    test(frame, second, e_second, exp_e.second, v, outcomes);
    test(frame, i, e_first, exp_e.first, u, outcomes);
  }

  void test(const Frame& frame, int i, double e, double exp_e, float u, BlockOutcome* outcomes) {
    const double yy_low = squares_low(y_lows_[i], y_highs_[i]);
    const double yy_high = squares_high(y_lows_[i], y_highs_[i]);
    const double lorentz_low = frame.spread * (1.0 + yy_low);
    const double lorentz_high = frame.spread * (1.0 + yy_high);
    const maths::Bracket bracket = maths::bracket_around(exp_e, maths::exp_cheap_bound);
    const double exp_low = e < -650.0 ? 0.0 : bracket.lo;
    const double v = static_cast<double>(u);
    const bool rejects = v > lorentz_high * bracket.hi;
    const bool accepts = !(v > lorentz_low * exp_low);
    outcomes[i] = block_outcome(known_[i] & (e <= 650.0) & (rejects | accepts), accepts);
  }
#endif

  double y_lows_[largest_block] = {};
  double y_highs_[largest_block] = {};
};

template <typename Stages, typename Source = Generator>
class RejectionBlocks {
 public:
  // Takes over the generator for a run of one input, whose reflected p the
  // frame holds (reflected: the deviates are n less k). False, with nothing
  // taken, where the draws cannot be made ahead (draws_ahead.h).
  bool start(const typename Stages::Frame& frame, bool reflected, std::int32_t n,
             const RangeThresholds& thresholds, Source& generator) {
    if (!draws_.start(generator)) {
      return false;
    }
    frame_ = frame;
    stages_.start(frame);
    thresholds_ = thresholds;
    reflected_ = reflected;
    en_ = static_cast<float>(n);
    taken_ = 0;
    next_candidate_ = 0;
    head_ = tail_ = 0;
    block_ = first_block;
    return true;
  }

  // The next observation's deviate.
  float next() {
    if (head_ == tail_) {
      evaluate_block();
    }
    const float k = deviates_[head_];
    taken_ = ends_[head_];
    ++head_;
    return reflected_ ? en_ - k : k;
  }

  // Ends the run: the draws after the last deviate served are undone.
  void finish() { draws_.finish(taken_); }

 private:
  // Finds the next block of candidates, evaluates them and queues the
  // deviates of those accepted. Called with the queue empty.
  __attribute__((noinline)) void evaluate_block() {
    // The words before the last deviate served are taken for good.
    draws_.drop(taken_);
    next_candidate_ -= taken_;
    taken_ = 0;
    head_ = tail_ = 0;
    while (tail_ == 0) {
      int found = find_candidates();
      // The next block's words, about two for each of its candidates,
      // drawn beside this one's work.
      const int next_block = block_ < largest_block ? block_ + block_ : block_;
      const int ahead = next_candidate_ + 2 * next_block + 1 - draws_.count();
      stages_.evaluate(frame_, draws_, ahead, positions_, found, values_, outcomes_, window_);
      // What the loose brackets left undecided (a few in 10^4).
      for (int i = 0; i < found; ++i) {
        if (outcomes_[i] == BlockOutcome::undecided) {
          bool accepted = false;
          typename Stages::K k = 0;
          if (!decide_whole(frame_, draws_.uniform(positions_[i]),
                            draws_.uniform(positions_[i] + 1), k, accepted)) {
            // Not met on the method's domain (range_thresholds.h), but
            // should a word put in range be out of it, the candidates
            // found before it stand and the next one starts after it.
            found = i;
            next_candidate_ = positions_[i] + 1;
            break;
          }
          values_[i] = deviate_of(k);
          outcomes_[i] = accepted ? BlockOutcome::accepted : BlockOutcome::rejected;
        }
      }
      // The queue's end in a local: kept in the member, it would be
      // reloaded after every store to the queue.
      int tail = 0;
      for (int i = 0; i < found; ++i) {
        deviates_[tail] = values_[i];
        ends_[tail] = positions_[i] + 2;
        tail += outcomes_[i] == BlockOutcome::accepted ? 1 : 0;
      }
      tail_ = tail;
      if (block_ < largest_block) {
        block_ += block_;
      }
    }
  }

  // Lists the positions of the next block_ candidates, drawing ahead as
  // needed: a candidate in range takes two words, one out of range one.
  //
  // Word j is a candidate unless word j - 1 is a candidate in range, whose
  // acceptance uniform it then is. So after a word out of range the next is
  // a candidate, and within a stretch of words in range that begins with a
  // candidate the candidates are those at even offsets from its start. The
  // words are taken up to 64 at a time: a mask of those in range (integer
  // comparisons without a dependency from one word to the next), and from it
  // the mask of candidates in range by a carry through each stretch, in
  // place of a walk from each word to the next.
  int find_candidates() {
    int found = 0;
    while (found < block_) {
      // Enough words for every candidate still wanted to be in range, and
      // one more so that the last candidate has its uniform.
      const int wanted = next_candidate_ + 2 * (block_ - found) + 1;
      draws_.fill(wanted < DrawsAhead<Source>::capacity ? wanted : DrawsAhead<Source>::capacity);
      // Candidates lie before the last word held, so that each has its
      // uniform; the word at next_candidate_ is a candidate.
      const int last = draws_.count() - 1;
      while (found < block_ && next_candidate_ < last) {
        const int first = next_candidate_;
        const int span = last - first < 64 ? last - first : 64;
        const std::uint64_t candidates = candidates_in_range(first, span);
        std::uint64_t left = candidates;
        while (left != 0 && found < block_) {
          positions_[found] = first + __builtin_ctzll(left);
          ++found;
          left &= left - 1;
        }
        if (left != 0 || found == block_) {
          // The block is full: its last candidate's uniform follows it.
          next_candidate_ = positions_[found - 1] + 2;
        } else {
          // Every word of the span taken: the word after it is a candidate
          // unless the span's last word is a candidate in range.
          next_candidate_ = first + span + static_cast<int>((candidates >> (span - 1)) & 1U);
        }
      }
      if (draws_.count() == DrawsAhead<Source>::capacity && found < block_) {
        // The buffer is full: evaluate what there is, or, where it holds
        // nothing but candidates out of range, which the observation now
        // drawn rejects in any case, forget them. Runs meet it where one
        // deviate takes more draws than the buffer holds, as the default
        // methods' deviates of about 10^7 trials do (up to 16,368 draws).
        if (found > 0) {
          break;
        }
        draws_.drop(next_candidate_);
        next_candidate_ = 0;
      }
    }
    return found;
  }

  // The candidates in range among the span words (1 to 64) from position
  // first, a candidate, as bits from bit 0.
  std::uint64_t candidates_in_range(int first, int span) const {
    std::uint64_t in_range = 0;
#if defined(__SSE2__)
    if (draws_.in_one_piece_from(first) >= 64) {
      // Four words to a comparison; the entries past the span, read with
      // the rest, are masked off.
      in_range = in_range_of_64(draws_.words_from(first));
      in_range &= span == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << span) - 1;
    } else
#endif
    {
      for (int b = 0; b < span; ++b) {
        in_range |= static_cast<std::uint64_t>(thresholds_.in_range(draws_[first + b])) << b;
      }
    }
    // The first word of each stretch in range is a candidate (the word
    // before it is out of range, or it is the word at first). Adding a
    // stretch's first bit carries through the stretch and clears it, so the
    // bits that change and were set are the stretches that begin at an even
    // bit; in those the candidates are the even bits, in the others the odd
    // ones.
    constexpr std::uint64_t even_bits = 0x5555555555555555ULL;
    const std::uint64_t starts = in_range & ~(in_range << 1);
    const std::uint64_t from_even = ((in_range + (starts & even_bits)) ^ in_range) & in_range;
    return (from_even & even_bits) | (in_range & ~from_even & ~even_bits);
  }

#if defined(__SSE2__)
  // thresholds_.in_range of 64 words as bits from bit 0.
  std::uint64_t in_range_of_64(const std::int32_t* words) const {
    const RangeLanes lanes(thresholds_);
    std::uint64_t out = 0;
    for (int j = 0; j < 16; ++j) {
      out |= static_cast<std::uint64_t>(lanes.out_of_range(words + 4 * j)) << (4 * j);
    }
    return ~out;
  }
#endif

  // Every member starts at zero, so that a static instance lies in
  // zero-filled storage; start sets what a run starts from.
  DrawsAhead<Source> draws_{};
  Stages stages_{};
  typename Stages::Frame frame_{};
  RangeThresholds thresholds_{};
  bool reflected_ = false;
  float en_ = 0.0F;
  int taken_ = 0;           // words taken by the deviates served
  int next_candidate_ = 0;  // position of the next candidate's word
  int block_ = 0;           // first_block from start
  int positions_[largest_block] = {};
  float values_[largest_block] = {};
  BlockOutcome outcomes_[largest_block] = {};
  // The queue of deviates found and not yet served, with the position after
  // each one's last word.
  float deviates_[largest_block] = {};
  int ends_[largest_block] = {};
  int head_ = 0;
  int tail_ = 0;
  // Last, past every array that a block goes through: the log-factorial
  // window of the runs (log_factorial_window.h).
  typename Stages::Window window_{};
};

}  // namespace deviates

#endif
