// The default methods for observations whose input changes from one row to
// the next, over draws made ahead.
//
// A row's first draw is the one after the last draw of the row before, so
// no block of candidates spans two rows, as the blocks of
// rejection_blocks.h span the observations of one input. What a row can
// still have at hand is the draws themselves: the generator's words are
// drawn ahead into a buffer (draws_ahead.h), a few stretches at a time, with
// their uniforms, in a loop that is only the generator's chain. The
// rejection and the direct methods' rows take their uniforms from there;
// the waiting-time method's, whose length has no bound, take the words left
// and then draw on the spot, as its own loop does, and hand the generator
// back to the buffer.
//
// The rejection method looks at windows of eight words from the row's
// current position at once. Which of them are candidates follows from the
// range test alone: a candidate in range is followed by its acceptance
// uniform, one out of range by the next candidate. So the loose bracket of
// tan (tan_bracket.h) is made for the words of the window, the range test
// and k for all eight, and a table on the mask of words in range gives the
// up to four candidates in range and where the window's candidates end.
// Their exponents, the loose bracket of exp and their acceptance tests are
// then made together, and the first candidate that is accepted, or that the
// loose bracket leaves undecided, is the one that counts: accepted, it is
// the row's deviate; undecided, the method's own test (candidate_accepted)
// decides it, and the row goes on after it where that rejects. A window with a word whose
// bracket of tan does not round to one single goes one candidate at a time
// through candidate_in_range. Every operation is the one that the
// deviate-at-a-time method makes on its loose brackets' path, in the same
// order, so every decision is that method's.
//
// The brackets of tan depend on the word alone, not on the row's (n, p):
// they are made once for each stretch of sixteen words that a rejection
// row looks at and kept for the rows after it. Stretches that only direct
// and waiting-time rows take are never bracketed.
//
// The buffer is never dropped from: when it is full, the words not taken
// are undone and the draws start again from the state reached, and when a
// row has taken every word and drawn on, they start from where it stopped;
// so its words lie in one piece from its start and a window is one load.
#ifndef BNLDEV_DEVIATES_ROW_ENGINE_H
#define BNLDEV_DEVIATES_ROW_ENGINE_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "engines/draws_ahead.h"
#include "engines/range_thresholds.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"

namespace deviates {

namespace row_detail {

// The candidates of a window of eight words, from the mask of the words
// whose candidate would be in range: from offset 0, a word in range is a
// candidate followed by its acceptance uniform, and a word out of range a
// candidate rejected. count: the candidates in range (at most 4), at the
// offsets given (the unused slots repeat the first, so that every slot
// names a candidate in range); next: the offset of the candidate after the
// window (8, or 9 where the last word is a candidate in range).
struct Window {
  std::uint8_t count;
  std::uint8_t next;
  std::uint8_t offsets[4];
};

struct WindowTable {
  Window entries[256];
  constexpr WindowTable() : entries() {
    for (unsigned mask = 0; mask < 256; ++mask) {
      Window w{};
      unsigned i = 0;
      while (i < 8) {
        if ((mask >> i) & 1U) {
          w.offsets[w.count] = static_cast<std::uint8_t>(i);
          ++w.count;
          i += 2;
        } else {
          i += 1;
        }
      }
      for (unsigned j = w.count; j < 4; ++j) {
        w.offsets[j] = w.offsets[0];
      }
      w.next = static_cast<std::uint8_t>(i);
      entries[mask] = w;
    }
  }
};

constexpr WindowTable window_table{};

}  // namespace row_detail

// Over a source of words: the Generator, or a test's words (generator.h).
template <typename Source = Generator>
class RowEngine {
 public:
  static constexpr int window = 8;
  static constexpr int stretch = 16;
  // Drawn ahead at a time, a multiple of the stretch.
  static constexpr int fill_step = 16;
  // The words held before the draws start again: few enough for the
  // buffer's words, uniforms and brackets to stay in the first-level cache.
  static constexpr int span = 512;
  static_assert(span % fill_step == 0 && span <= DrawsAhead<Source>::capacity,
                "the span fits the buffer");

  bool active() const { return active_; }

  // Takes over the generator; false, with nothing taken, where draws_ahead.h
  // refuses it.
  bool start(Source& generator) {
    if (!draws_.start(generator)) {
      return false;
    }
    active_ = true;
    position_ = 0;
    next_generation();
    return true;
  }

  // Lets go of a generator that a stream left unfinished, without undoing.
  void forget() { active_ = false; }

  // Undoes the draws that no row has taken and hands the generator back.
  void finish() {
    draws_.finish(position_);
    active_ = false;
  }

  // The direct method's count of successes: n uniforms, one success for
  // each below p (direct_method.h; its thresholds on the words give the
  // same count), from the buffer.
  float direct(float p, std::int32_t n) {
    ensure(n);
    const float* u = draws_.uniforms_from(position_);
    std::int32_t successes = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      successes += u[i] < p ? 1 : 0;
    }
    position_ += n > 0 ? n : 0;
    return static_cast<float>(successes);
  }

  // The waiting-time method (waiting_time_method.h) for a mean whose
  // exp(-m) is g, with n >= 0: the words held first, then words drawn on
  // the spot.
  float waiting_time(float g, std::int32_t n) {
    float t = 1.0F;
    std::int64_t j = 0;
    const int held = draws_.count() - position_;
    const float* u = draws_.uniforms_from(position_);
    for (int i = 0; i < held; ++i) {
      t *= u[i];
      if (t < g) {
        position_ += i + 1;
        return static_cast<float>(j);
      }
      if (++j > n) {
        position_ += i + 1;
        return static_cast<float>(n);
      }
    }
    DrawsFrom<Source> draws = take_all();
    for (; j <= n; ++j) {
      t *= draws.next();
      if (t < g) {
        break;
      }
    }
    resume(draws);
    return static_cast<float>(j <= n ? j : n);
  }

  // The single-precision rejection method (rejection_method.h) for a frame
  // with a number s (p not NaN) and n below 2^24.
  float rejection(const RejectionFrame& frame) {
    const __m128 s = _mm_set1_ps(frame.s);
    const __m128 m = _mm_set1_ps(frame.m);
    // upper = en + 1 <= 2^24 is a whole single, so double(c) < upper
    // exactly where c < single(upper).
    const __m128 upper = _mm_set1_ps(static_cast<float>(frame.upper));
    for (;;) {
      ensure(stretch);
      bracket_window();
      const float* y_low = y_low_ + position_;
      const __m128 low_0 = _mm_loadu_ps(y_low);
      const __m128 low_1 = _mm_loadu_ps(y_low + 4);
      const __m128 high_0 = _mm_loadu_ps(y_high_ + position_);
      const __m128 high_1 = _mm_loadu_ps(y_high_ + position_ + 4);
      const int exact = _mm_movemask_ps(_mm_cmpeq_ps(low_0, high_0)) |
                        (_mm_movemask_ps(_mm_cmpeq_ps(low_1, high_1)) << 4);
      if (exact != 0xff) {
        float k = 0.0F;
        if (scalar_candidate(frame, k)) {
          return k;
        }
        continue;
      }
      const __m128 c_0 = _mm_add_ps(_mm_mul_ps(s, low_0), m);
      const __m128 c_1 = _mm_add_ps(_mm_mul_ps(s, low_1), m);
      const __m128 zero = _mm_setzero_ps();
      const __m128 in_0 = _mm_and_ps(_mm_cmpge_ps(c_0, zero), _mm_cmplt_ps(c_0, upper));
      const __m128 in_1 = _mm_and_ps(_mm_cmpge_ps(c_1, zero), _mm_cmplt_ps(c_1, upper));
      const int in_range = _mm_movemask_ps(in_0) | (_mm_movemask_ps(in_1) << 4);
      const row_detail::Window& w = row_detail::window_table.entries[in_range];
      if (w.count == 0) {
        position_ += w.next;
        continue;
      }
      // In range, c lies in [0, en + 1): its truncation is its floor.
      _mm_store_si128(reinterpret_cast<__m128i*>(window_ks_), _mm_cvttps_epi32(c_0));
      _mm_store_si128(reinterpret_cast<__m128i*>(window_ks_ + 4), _mm_cvttps_epi32(c_1));
      for (int j = 0; j < 4; ++j) {
        candidates_.ks[j] = window_ks_[w.offsets[j]];
        candidates_.ys[j] = y_low[w.offsets[j]];
      }
      float k = 0.0F;
      if (decide_window(frame, w, k)) {
        return k;
      }
    }
  }

  // The same for a frame whose range thresholds are known: which words of a
  // window are in range follows from the words alone (range_thresholds.h),
  // and the loose bracket of tan is made for the candidates in range only,
  // two at a time, rather than for every word a row looks at.
  float rejection(const RejectionFrame& frame, const RangeThresholds& thresholds) {
    const RangeLanes lanes(thresholds);
    for (;;) {
      ensure(stretch);
      const std::int32_t* words = draws_.words_from(position_);
      const int in_range =
          ~(lanes.out_of_range(words) | (lanes.out_of_range(words + 4) << 4)) & 0xff;
      const row_detail::Window& w = row_detail::window_table.entries[in_range];
      if (w.count == 0) {
        position_ += w.next;
        continue;
      }
      const float* u = draws_.uniforms_from(position_);
      if (!bracket_candidates(frame, w, u, candidates_)) {
        // A bracket of tan that does not round to one single, or (never
        // met on the method's domain) a candidate the thresholds put in
        // range that is not: the next candidate by the method's own steps.
        float k = 0.0F;
        if (scalar_candidate(frame, k)) {
          return k;
        }
        continue;
      }
      float k = 0.0F;
      if (decide_window(frame, w, k)) {
        return k;
      }
    }
  }

 private:
  // The candidates in range of a window, in its table entry's slots: k and
  // y (the loose bracket's single, one value at both ends).
  struct Candidates {
    std::int32_t ks[4];
    float ys[4];
  };

  // y and k of a window's candidates in range from the loose bracket of
  // tan, as candidate_in_range makes them on that path: false where a
  // bracket does not round to one single or a candidate is out of range.
  static bool bracket_candidates(const RejectionFrame& frame, const row_detail::Window& w,
                                 const float* u, Candidates& out) {
    const LooseCandidates four = loose_candidates_four(
        frame, _mm_setr_ps(u[w.offsets[0]], u[w.offsets[1]], u[w.offsets[2]], u[w.offsets[3]]));
    const int good =
        _mm_movemask_ps(_mm_and_ps(four.in_range, _mm_cmpeq_ps(four.y_low, four.y_high)));
    const int slots = (1 << w.count) - 1;
    if ((good & slots) != slots) {
      return false;
    }
    // In range, c lies in [0, en + 1): its truncation is its floor.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.ks), _mm_cvttps_epi32(four.c));
    _mm_storeu_ps(out.ys, four.y_low);
    return true;
  }

  // The acceptance tests of a window's candidates in range, together; the
  // first that is accepted, or that the loose bracket of exp leaves
  // undecided, decides the row: true with its deviate k where it is
  // accepted (by the method's own test where undecided), else the row goes
  // on after it, or after the window where none decides.
  bool decide_window(const RejectionFrame& frame, const row_detail::Window& w, float& k) {
    const Candidates& c = candidates_;
    const float* u = draws_.uniforms_from(position_);
    const float e0 = acceptance_exponent(frame, c.ks[0]);
    const float e1 = acceptance_exponent(frame, c.ks[1]);
    const float e2 = acceptance_exponent(frame, c.ks[2]);
    const float e3 = acceptance_exponent(frame, c.ks[3]);
    const LaneTests tests =
        acceptance_tests_four(frame, _mm_setr_ps(e0, e1, e2, e3), _mm_loadu_ps(c.ys),
                              _mm_setr_ps(u[w.offsets[0] + 1], u[w.offsets[1] + 1],
                                          u[w.offsets[2] + 1], u[w.offsets[3] + 1]));
    const int decided = tests.decided;
    const int accepted = tests.accepts & decided;
    const int slots = (1 << w.count) - 1;
    // Accepted, or left undecided: the first such candidate decides.
    const int deciding = (accepted | ~decided) & slots;
    if (deciding == 0) {
      position_ += w.next;
      return false;
    }
    const int first = __builtin_ctz(static_cast<unsigned>(deciding));
    const int offset = w.offsets[first];
    position_ += offset + 2;
    k = static_cast<float>(c.ks[first]);
    if ((decided >> first) & 1) {
      return true;
    }
    // Undecided by the loose bracket of exp: the method's own test.
    const float e = first == 0 ? e0 : first == 1 ? e1 : first == 2 ? e2 : e3;
    const RangeCandidate candidate{candidate_angle(u[offset]), c.ys[first], c.ys[first], true,
                                   c.ks[first]};
    return candidate_accepted(frame, candidate, e, u[offset + 1]);
  }

  // The generator after every word held, for draws made on the spot, and
  // back from them.
  DrawsFrom<Source> take_all() {
    draws_.take_all();
    return DrawsFrom<Source>(draws_.generator());
  }

  void resume(const DrawsFrom<Source>& draws) {
    draws.finish();
    draws_.resume();
    position_ = 0;
    next_generation();
  }

  // Draws ahead so that at least `words` words lie from the position on,
  // starting the draws again where the buffer would overflow.
  void ensure(int words) {
    const int wanted = position_ + words;
    if (wanted <= draws_.count()) {
      return;
    }
    if (wanted > span) {
      draws_.finish(position_);
      // From a generator that start took once, every state and every word
      // stays valid: this start never refuses.
      draws_.start(draws_.generator());
      position_ = 0;
      next_generation();
    }
    const int total = (position_ + words + fill_step - 1) / fill_step * fill_step;
    draws_.fill(total < span ? total : span);
  }

  // The brackets of the stretches that the window from the position
  // reaches into, where not yet made since the last start.
  void bracket_window() {
    const int first = position_ / stretch;
    const int last = (position_ + window - 1) / stretch;
    if (bracketed_[first] != generation_) {
      bracket_stretch(first);
    }
    if (bracketed_[last] != generation_) {
      bracket_stretch(last);
    }
  }

  // y_low and y_high, the loose bracket of y rounded to single at both
  // ends (loose_ys_four), for the words of one stretch.
  void bracket_stretch(int index) {
    const float* u = draws_.uniforms_from(index * stretch);
    for (int i = 0; i < stretch; i += 4) {
      const LooseYs four = loose_ys_four(_mm_loadu_ps(u + i));
      _mm_storeu_ps(y_low_ + index * stretch + i, four.y_low);
      _mm_storeu_ps(y_high_ + index * stretch + i, four.y_high);
    }
    bracketed_[index] = generation_;
  }

  // The next candidate by the method's scalar steps, for a window whose
  // brackets are not all one single: true, with the deviate k, where it is
  // in range and accepted.
  bool scalar_candidate(const RejectionFrame& frame, float& k) {
    const float* u = draws_.uniforms_from(position_);
    std::int32_t candidate = 0;
    bool accepted = false;
    if (!decide_whole(frame, u[0], u[1], candidate, accepted)) {
      position_ += 1;
      return false;
    }
    position_ += 2;
    k = deviate_of(candidate);
    return accepted;
  }

  void next_generation() {
    if (++generation_ == 0) {
      for (std::uint32_t& g : bracketed_) {
        g = 0;
      }
      generation_ = 1;
    }
  }

  DrawsAhead<Source> draws_{};
  bool active_ = false;
  int position_ = 0;  // the words taken by the rows served
  // The stretches bracketed since the last start carry its generation.
  std::uint32_t generation_ = 0;
  std::uint32_t bracketed_[span / stretch] = {};
  float y_low_[span] = {};
  float y_high_[span] = {};
  // The window's k and its candidates', kept here rather than in arrays on
  // the stack, which would bring the stack protector.
  alignas(16) std::int32_t window_ks_[window] = {};
  Candidates candidates_{};
};

}  // namespace deviates

#endif  // __SSE2__

#endif
