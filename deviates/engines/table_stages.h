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
// candidate beyond the tail limits is rejected, as in BlockStages, without
// a lookup. So every decision is the method's own, bit for bit
// (docs/maths.md, The acceptance test in the acceptance word).
#ifndef BNLDEV_DEVIATES_TABLE_STAGES_H
#define BNLDEV_DEVIATES_TABLE_STAGES_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engines/acceptance_table.h"
#include "engines/log_factorial_window.h"
#include "engines/rejection_blocks.h"
#include "methods/decision_counts.h"
#include "methods/rejection_method.h"

namespace deviates {

class TableStages : public SingleStages {
 public:
  void start(const Frame& frame) {
    SingleStages::start(frame);
    table_.aim(frame, tail_centre_);
  }

  // As BlockStages::evaluate: the block of the `found` candidates at
  // `positions`, drawing up to `ahead` words beside the work.
  template <typename Ahead>
  void evaluate(const Frame& frame, Ahead& draws, int ahead, const int* positions, int found,
                float* deviates, BlockOutcome* outcomes, Window& window) {
    typename Ahead::Cursor cursor = draws.cursor(ahead);
    untabled_ = 0;
    bracket_block(frame, draws, cursor, positions, found);
#if defined(__SSE2__)
    // Four at a time: the lanes past the block take the positions left from
    // earlier blocks, words of the buffer; their outcomes are not read and
    // none of them is tested by candidate_accepted.
    in_fours(draws, cursor, found,
             [&](int i) { table_test_four(frame, draws, positions, i, found, outcomes); });
#else
    for (int i = 0; i < found; ++i) {
      draws.step(cursor);
      table_test_one(frame, draws, positions, i, outcomes);
    }
#endif
    if (untabled_ != 0) {
      test_untabled(frame, draws, positions, outcomes, window);
    }
    draws.done(cursor);
    for (int i = 0; i < found; ++i) {
      deviates[i] = deviate_of(ks_[i]);
    }
  }

 private:
#if defined(__SSE2__)
  // The tests of the four candidates from i on, in the lanes of SSE2
  // registers, their outcomes written as four bytes: rejected (0) or
  // accepted (1) for a known candidate, undecided (2) for the others,
  // which the engine redoes whole (decide_whole). The known candidates in
  // range of the block whose entry is not made are listed for
  // test_untabled. The words are at most 2^31 - 2 and the thresholds at
  // most 2^31 - 1, so the signed comparisons are those of the numbers.
  template <typename Ahead>
  void table_test_four(const Frame& frame, const Ahead& draws, const int* positions, int i,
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
  // The test of candidate i alone, as table_test_four makes it in lanes.
  template <typename Ahead>
  void table_test_one(const Frame& frame, const Ahead& draws, const int* positions, int i,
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
  template <typename Ahead>
  __attribute__((noinline)) void test_untabled(const Frame& frame, const Ahead& draws,
                                               const int* positions, BlockOutcome* outcomes,
                                               Window& window) {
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

}  // namespace deviates

#endif
