// The single-precision method's stages for a run of one input, with the
// acceptance test decided from the acceptance word by the run's acceptance
// table (acceptance_table.h).
//
// The candidates' y and k come from the loose bracket of tan as in
// SingleStages. Then each known candidate's test looks up the entry of its
// k: its acceptance word below the entry's first threshold accepts, from
// the second on rejects, and in between the bound t is made from y and the
// entry's exp(e) as the method's exact form makes it. Neither the exponent
// nor a bracket of exp is taken. A candidate whose k has no entry yet (met
// fewer than fill_at times, or outside the table) is tested by
// candidate_accepted with its exponent, and counts towards the entry. A
// candidate beyond the tail limits is rejected, as in SingleStages, without
// a lookup. So every decision is the method's own, bit for bit
// (docs/maths.md, The acceptance test in the acceptance word).
#ifndef BNLDEV_DEVIATES_TABLE_STAGES_H
#define BNLDEV_DEVIATES_TABLE_STAGES_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "acceptance_table.h"
#include "decision_counts.h"
#include "draws_ahead.h"
#include "log_factorial_window.h"
#include "rejection_blocks.h"
#include "rejection_method.h"
#include "rejection_method_double.h"

namespace deviates {

class TableStages : public SingleStages {
 public:
  void start(const Frame& frame) {
    SingleStages::start(frame);
    table_.aim(frame, tail_centre_);
  }

  // Draws up to `ahead` words beside the work, for the blocks to come.
  void evaluate(const Frame& frame, DrawsAhead& draws, int ahead, const int* positions, int found,
                float* deviates, BlockOutcome* outcomes) {
    DrawsAhead::Cursor cursor = draws.cursor(ahead);
    untabled_ = 0;
#if defined(__SSE2__)
    // Four at a time: the lanes past the block take the positions left from
    // earlier blocks, words of the buffer; their outcomes are not read and
    // none of them is tested by candidate_accepted.
    for (int i = 0; i < found; i += 4) {
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      bracket_four(frame, i,
                   _mm_setr_ps(draws.uniform(positions[i]), draws.uniform(positions[i + 1]),
                               draws.uniform(positions[i + 2]), draws.uniform(positions[i + 3])));
    }
    for (int i = 0; i < found; i += 4) {
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      draws.step(cursor);
      test_four(frame, draws, positions, i, found, outcomes);
    }
#else
    const int last = found - 1;
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      draws.step(cursor);
      draws.step(cursor);
      bracket_two(frame, i, second, draws.uniform(positions[i]), draws.uniform(positions[second]));
    }
    for (int i = 0; i < found; ++i) {
      draws.step(cursor);
      test_one(frame, draws, positions, i, outcomes);
    }
#endif
    if (untabled_ != 0) {
      test_untabled(frame, draws, positions, outcomes);
    }
    draws.done(cursor);
    for (int i = 0; i < found; ++i) {
      deviates[i] = static_cast<float>(ks_[i]);
    }
  }

 private:
#if defined(__SSE2__)
  // The tests of the four candidates from i on, in the lanes of SSE2
  // registers, their outcomes written as four bytes: rejected (0) or
  // accepted (1) for a known candidate, undecided (2) for the others,
  // which decide() redoes whole. The known candidates in range of the block
  // whose entry is not made are listed for test_untabled. The words are at
  // most 2^31 - 2 and the thresholds at most 2^31 - 1, so the signed
  // comparisons are those of the numbers.
  void test_four(const Frame& frame, const DrawsAhead& draws, const int* positions, int i,
                 int found, BlockOutcome* outcomes) {
    const AcceptanceEntry& e0 = table_.entry(ks_[i]);
    const AcceptanceEntry& e1 = table_.entry(ks_[i + 1]);
    const AcceptanceEntry& e2 = table_.entry(ks_[i + 2]);
    const AcceptanceEntry& e3 = table_.entry(ks_[i + 3]);
    const __m128i words = _mm_setr_epi32(draws[positions[i] + 1], draws[positions[i + 1] + 1],
                                         draws[positions[i + 2] + 1], draws[positions[i + 3] + 1]);
    const __m128i accept_below = _mm_setr_epi32(
        static_cast<std::int32_t>(e0.accept_below), static_cast<std::int32_t>(e1.accept_below),
        static_cast<std::int32_t>(e2.accept_below), static_cast<std::int32_t>(e3.accept_below));
    const __m128i reject_from = _mm_sub_epi32(
        _mm_set1_epi32(static_cast<std::int32_t>(acceptance_detail::words_end)),
        _mm_setr_epi32(
            static_cast<std::int32_t>(e0.reject_span), static_cast<std::int32_t>(e1.reject_span),
            static_cast<std::int32_t>(e2.reject_span), static_cast<std::int32_t>(e3.reject_span)));
    const __m128 accepts = _mm_castsi128_ps(_mm_cmplt_epi32(words, accept_below));
    const __m128 before_reject = _mm_castsi128_ps(_mm_cmplt_epi32(words, reject_from));
    const int between = _mm_movemask_ps(_mm_andnot_ps(accepts, before_reject));
    int accepted = _mm_movemask_ps(accepts);
    // exp(e) = 0 with words between: the entry is not made.
    const __m128d exp_first = _mm_setr_pd(e0.exp_e, e1.exp_e);
    const __m128d exp_second = _mm_setr_pd(e2.exp_e, e3.exp_e);
    const int unmade = _mm_movemask_pd(_mm_cmpeq_pd(exp_first, _mm_setzero_pd())) |
                       (_mm_movemask_pd(_mm_cmpeq_pd(exp_second, _mm_setzero_pd())) << 2);
    const int exact = between & ~unmade;
    if (exact != 0) {
      // t from y and exp(e), as acceptance_bound makes it.
      const __m128d spread = _mm_set1_pd(frame.spread);
      const __m128d one = _mm_set1_pd(1.0);
      const __m128 ys = _mm_loadu_ps(&ys_[i]);
      const __m128 yy = _mm_mul_ps(ys, ys);
      const __m128 t_first = _mm_cvtpd_ps(
          _mm_mul_pd(_mm_mul_pd(spread, _mm_add_pd(one, _mm_cvtps_pd(yy))), exp_first));
      const __m128 t_second = _mm_cvtpd_ps(_mm_mul_pd(
          _mm_mul_pd(spread, _mm_add_pd(one, _mm_cvtps_pd(_mm_movehl_ps(yy, yy)))), exp_second));
      const __m128 uniforms =
          _mm_setr_ps(draws.uniform(positions[i] + 1), draws.uniform(positions[i + 1] + 1),
                      draws.uniform(positions[i + 2] + 1), draws.uniform(positions[i + 3] + 1));
      accepted |=
          exact & _mm_movemask_ps(_mm_cmpngt_ps(uniforms, _mm_movelh_ps(t_first, t_second)));
    }
    const int lanes = found - i < 4 ? (1 << (found - i)) - 1 : 0xf;
    const int known =
        (static_cast<int>(known_[i]) | (static_cast<int>(known_[i + 1]) << 1) |
         (static_cast<int>(known_[i + 2]) << 2) | (static_cast<int>(known_[i + 3]) << 3)) &
        lanes;
    int beyond = 0;
    if (tail_) {
      const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ks_[i]));
      beyond = _mm_movemask_ps(
          _mm_castsi128_ps(_mm_or_si128(_mm_cmplt_epi32(k, _mm_set1_epi32(tail_low_)),
                                        _mm_cmpgt_epi32(k, _mm_set1_epi32(tail_high_)))));
    }
    int untabled = between & unmade & known & ~beyond;
#if defined(BNLDEV_DECISION_COUNTS)
    const int tested = known & ~beyond;
    decision_counts.single_block_tests += __builtin_popcount(tested);
    decision_counts.single_table_tests += __builtin_popcount(tested & ~untabled);
    decision_counts.single_table_between += __builtin_popcount(tested & exact);
#endif
    while (untabled != 0) {
      untabled_at_[untabled_] = i + __builtin_ctz(static_cast<unsigned>(untabled));
      ++untabled_;
      untabled &= untabled - 1;
    }
    // Bit j of a four-bit mask to bit 0 of byte j: the four shifted copies
    // of the mask, at 0, 7, 14 and 21, overlap nowhere.
    const auto bytes = [](int mask) {
      return (static_cast<std::uint32_t>(mask) * 0x204081U) & 0x01010101U;
    };
    static_assert(static_cast<int>(BlockOutcome::rejected) == 0 &&
                      static_cast<int>(BlockOutcome::accepted) == 1 &&
                      static_cast<int>(BlockOutcome::undecided) == 2,
                  "the outcomes as bytes");
    const std::uint32_t four = bytes(known & accepted & ~beyond) | (bytes(~known & 0xf) << 1);
    __builtin_memcpy(&outcomes[i], &four, sizeof four);
  }
#else
  // The test of candidate i alone, as test_four makes it in lanes.
  void test_one(const Frame& frame, const DrawsAhead& draws, const int* positions, int i,
                BlockOutcome* outcomes) {
    if (!known_[i]) {
      outcomes[i] = BlockOutcome::undecided;
      return;
    }
    const std::int32_t k = ks_[i];
    if (tail_ && (k < tail_low_ || k > tail_high_)) {
      outcomes[i] = BlockOutcome::rejected;
      return;
    }
    const AcceptanceEntry& entry = table_.entry(k);
    const auto w = static_cast<std::uint32_t>(draws[positions[i] + 1]);
    const auto reject_from =
        static_cast<std::uint32_t>(acceptance_detail::words_end) - entry.reject_span;
    bool accepts = w < entry.accept_below;
    if (!accepts && w < reject_from) {
      if (entry.exp_e == 0.0) {
        untabled_at_[untabled_] = i;
        ++untabled_;
        return;
      }
      accepts = !(draws.uniform(positions[i] + 1) > acceptance_bound(frame, ys_[i], entry.exp_e));
    }
    outcomes[i] = accepts ? BlockOutcome::accepted : BlockOutcome::rejected;
  }
#endif

  // The known candidates whose entry is not made: their exponent, the
  // method's own test, and a count towards the entry.
  __attribute__((noinline)) void test_untabled(const Frame& frame, const DrawsAhead& draws,
                                               const int* positions, BlockOutcome* outcomes) {
    LogFactorialWindow<float>& window = log_factorial_window;
    window.aim(frame.n, tail_centre_);
    const auto part = [&frame](std::int64_t k) {
      return log_factorial_part(frame, static_cast<std::int32_t>(k));
    };
    for (int j = 0; j < untabled_; ++j) {
      const int i = untabled_at_[j];
      const std::int32_t k = ks_[i];
      const float e = acceptance_exponent(frame, k, window.part(k, part));
      table_.visit(frame, k, e);
      RangeCandidate candidate{};
      candidate.y_low = candidate.y_high = ys_[i];
      candidate.y_exact = true;
      candidate.k = k;
      outcomes[i] = candidate_accepted(frame, candidate, e, draws.uniform(positions[i] + 1))
                        ? BlockOutcome::accepted
                        : BlockOutcome::rejected;
    }
  }

  AcceptanceTable table_;
  int untabled_at_[largest_block] = {};
  int untabled_ = 0;
};

// The same for the double-precision method (DoubleStages), whose y is not
// rounded: a candidate is known where both ends of its bracket of y give
// one k, and a word between the thresholds is decided from t at both ends
// of that bracket with the entry's exp(e), as candidate_accepted_double
// takes t from a bracket (t is non-decreasing in |y|), or left undecided
// for decide() where the uniform falls between them. A candidate whose k
// has no entry yet takes the loose bracket of exp as in DoubleStages.
class DoubleTableStages : public DoubleStages {
 public:
  void start(const Frame& frame) {
    DoubleStages::start(frame);
    table_.aim(frame, tail_centre_);
  }

  void evaluate(const Frame& frame, DrawsAhead& draws, int ahead, const int* positions, int found,
                float* deviates, BlockOutcome* outcomes) {
    DrawsAhead::Cursor cursor = draws.cursor(ahead);
    untabled_ = 0;
    const int last = found - 1;
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      draws.step(cursor);
      draws.step(cursor);
      bracket_two(frame, i, second, draws.uniform(positions[i]), draws.uniform(positions[second]));
    }
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      draws.step(cursor);
      draws.step(cursor);
      test_pair(frame, draws, positions, i, second, outcomes);
    }
    if (untabled_ != 0) {
      test_untabled(frame, draws, positions, outcomes);
    }
    draws.done(cursor);
    for (int i = 0; i < found; ++i) {
      deviates[i] = static_cast<float>(static_cast<double>(ks_[i]));
    }
  }

 private:
  // The tests of candidates i and second (the same for a lone last one) by
  // their entries; a known candidate beyond the tail limits is rejected,
  // one whose entry is not made is listed for test_untabled.
  void test_pair(const Frame& frame, const DrawsAhead& draws, const int* positions, int i,
                 int second, BlockOutcome* outcomes) {
    const AcceptanceEntry& first_entry = table_.entry(ks_[i]);
    const AcceptanceEntry& second_entry = table_.entry(ks_[second]);
    const auto w_first = static_cast<std::uint32_t>(draws[positions[i] + 1]);
    const auto w_second = static_cast<std::uint32_t>(draws[positions[second] + 1]);
    const auto end = static_cast<std::uint32_t>(acceptance_detail::words_end);
    const int below = static_cast<int>(w_first < first_entry.accept_below) |
                      (static_cast<int>(w_second < second_entry.accept_below) << 1);
    const int before_reject = static_cast<int>(w_first < end - first_entry.reject_span) |
                              (static_cast<int>(w_second < end - second_entry.reject_span) << 1);
    const int between = before_reject & ~below;
#if defined(__SSE2__)
    const __m128d exp_e = _mm_set_pd(second_entry.exp_e, first_entry.exp_e);
    const int made = _mm_movemask_pd(_mm_cmpneq_pd(exp_e, _mm_setzero_pd()));
    // t at both ends of the bracket of y, as acceptance_tests_two_double
    // forms them, with exp(e) from the entry.
    const __m128d sign_bit = _mm_set1_pd(-0.0);
    const __m128d y_low = _mm_set_pd(y_lows_[second], y_lows_[i]);
    const __m128d y_high = _mm_set_pd(y_highs_[second], y_highs_[i]);
    const __m128d abs_low =
        _mm_max_pd(_mm_max_pd(y_low, _mm_xor_pd(y_high, sign_bit)), _mm_setzero_pd());
    const __m128d abs_high = _mm_max_pd(y_high, _mm_xor_pd(y_low, sign_bit));
    const __m128d spread = _mm_set1_pd(frame.spread);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d t_low =
        _mm_mul_pd(_mm_mul_pd(spread, _mm_add_pd(one, _mm_mul_pd(abs_low, abs_low))), exp_e);
    const __m128d t_high =
        _mm_mul_pd(_mm_mul_pd(spread, _mm_add_pd(one, _mm_mul_pd(abs_high, abs_high))), exp_e);
    const __m128d u = _mm_set_pd(static_cast<double>(draws.uniform(positions[second] + 1)),
                                 static_cast<double>(draws.uniform(positions[i] + 1)));
    const int accepts_between = _mm_movemask_pd(_mm_cmpngt_pd(u, t_low));
    const int rejects_between = _mm_movemask_pd(_mm_cmpgt_pd(u, t_high));
#else
    const int made = static_cast<int>(first_entry.exp_e != 0.0) |
                     (static_cast<int>(second_entry.exp_e != 0.0) << 1);
    // Each lane as the SSE2 lanes make it: t at both ends of the bracket.
    const auto lane = [&](int c, double exp_e, int& accepts, int& rejects) {
      const double u = static_cast<double>(draws.uniform(positions[c] + 1));
      const double t_low = (frame.spread * (1.0 + squares_low(y_lows_[c], y_highs_[c]))) * exp_e;
      const double t_high = (frame.spread * (1.0 + squares_high(y_lows_[c], y_highs_[c]))) * exp_e;
      accepts = static_cast<int>(!(u > t_low));
      rejects = static_cast<int>(u > t_high);
    };
    int accepts_first = 0;
    int rejects_first = 0;
    int accepts_second = 0;
    int rejects_second = 0;
    lane(i, first_entry.exp_e, accepts_first, rejects_first);
    lane(second, second_entry.exp_e, accepts_second, rejects_second);
    const int accepts_between = accepts_first | (accepts_second << 1);
    const int rejects_between = rejects_first | (rejects_second << 1);
#endif
    const int decided = ~between | (made & (accepts_between | rejects_between));
    const int accepted = below | (between & accepts_between);
    int beyond = 0;
    if (tail_) {
      beyond = static_cast<int>((ks_[i] < tail_low_) | (ks_[i] > tail_high_)) |
               (static_cast<int>((ks_[second] < tail_low_) | (ks_[second] > tail_high_)) << 1);
    }
    const int known = static_cast<int>(known_[i]) | (static_cast<int>(known_[second]) << 1);
    const int untabled = known & between & ~made & ~beyond;
#if defined(BNLDEV_DECISION_COUNTS)
    const int tested = known & ~beyond & (second != i ? 3 : 1);
    decision_counts.double_block_tests += __builtin_popcount(static_cast<unsigned>(tested));
    decision_counts.double_table_tests +=
        __builtin_popcount(static_cast<unsigned>(tested & ~untabled));
    decision_counts.double_table_between +=
        __builtin_popcount(static_cast<unsigned>(tested & between & made));
#endif
    if (untabled != 0) {
      // A lone last candidate is listed once.
      if ((untabled & 1) != 0) {
        untabled_at_[untabled_++] = i;
      }
      if ((untabled & 2) != 0 && second != i) {
        untabled_at_[untabled_++] = second;
      }
    }
    // The second's first, so that a lone candidate keeps the first's.
    outcomes[second] =
        block_outcome(((known & (decided | beyond)) >> 1) & 1, ((accepted & ~beyond) >> 1) & 1);
    outcomes[i] = block_outcome(known & (decided | beyond) & 1, accepted & ~beyond & 1);
  }

  // The known candidates whose entry is not made: their exponents, a count
  // towards the entry, and the test as DoubleStages takes it, two at a
  // time, from the loose bracket of exp; what that leaves undecided
  // decide() redoes whole.
  __attribute__((noinline)) void test_untabled(const Frame& frame, const DrawsAhead& draws,
                                               const int* positions, BlockOutcome* outcomes) {
    LogFactorialWindow<double>& window = log_factorial_window_double;
    window.aim(frame.n, tail_centre_);
    const auto part = [&frame](std::int64_t k) { return log_factorial_part_double(frame, k); };
    for (int j = 0; j < untabled_; ++j) {
      const int i = untabled_at_[j];
      const std::int64_t k = ks_[i];
      exponents_[i] = acceptance_exponent_double(frame, k, window.part(k, part));
      table_.visit(frame, k, exponents_[i]);
    }
    const int last = untabled_ - 1;
    for (int j = 0; j < untabled_; j += 2) {
      const int i = untabled_at_[j];
      const int second = untabled_at_[j < last ? j + 1 : j];
      test_two(frame, i, second, draws.uniform(positions[i] + 1),
               draws.uniform(positions[second] + 1), outcomes);
    }
  }

  AcceptanceTableDouble table_;
  int untabled_at_[largest_block] = {};
  int untabled_ = 0;
};

}  // namespace deviates

#endif
