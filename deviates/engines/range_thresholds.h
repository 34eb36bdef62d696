// The range test of the rejection methods' candidates as two thresholds on
// the table word the candidate's uniform comes from.
//
// A candidate of the single-precision method comes from a table word w
// (1 <= w <= 2^31 - 2) by u = uniform_of(w), theta = single(pi u),
// y = single(tan theta), c = single(single(s y) + m), and is out of range
// when c < 0 or c >= en + 1; the double-precision method's is the same with
// theta = pi u, y = tan theta and c = s y + m in double. For fixed (n, p)
// the words of candidates in range are exactly those with w < below or
// w >= from (docs/maths.md, The range test in the table word, and
// deviates/proofs/range_proof.cpp, which checks it): every step is
// non-decreasing in w on each side of the word where theta passes pi/2;
// below it y > 0 and c >= m > 0, so only c >= en + 1 rejects, and above it
// y < 0 and c <= m < en + 1, so only c < 0 does.
//
// Each threshold is found by a binary search over words, each probe decided
// by the method's own range test (candidate_in_range and
// candidate_in_range_double): from the loose bracket of tan, then the tight
// one, then the exact tan. About 62 probes, a microsecond or two; a pure
// function of its arguments.
#ifndef BNLDEV_DEVIATES_RANGE_THRESHOLDS_H
#define BNLDEV_DEVIATES_RANGE_THRESHOLDS_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "methods/rejection_method_double.h"

namespace deviates {

// A candidate from word w is in range iff w < below or w >= from; 1 <=
// below <= from <= 2^31 - 1 (from = 2^31 - 1: no word above the pole is in
// range, which the domains of the methods never give).
struct RangeThresholds {
  std::uint32_t below;
  std::uint32_t from;
  // As one comparison, w - below >= from - below in unsigned arithmetic (the
  // words from below to from - 1 are those that subtraction leaves below
  // from - below), so that no compiler makes it two branches, which the
  // words would make unpredictable.
  bool in_range(std::int32_t word) const {
    const auto w = static_cast<std::uint32_t>(word);
    return w - below >= from - below;
  }
};

#if defined(__SSE2__)
// RangeThresholds::in_range of four words at a time in the lanes of an SSE2
// register, for the engines that take the words drawn ahead: w - below >=
// from - below unsigned, as a signed comparison of both sides with the sign
// bit flipped.
class RangeLanes {
 public:
  explicit RangeLanes(const RangeThresholds& thresholds)
      : sign_(_mm_set1_epi32(static_cast<std::int32_t>(0x80000000U))),
        below_(_mm_set1_epi32(static_cast<std::int32_t>(thresholds.below))),
        width_(_mm_xor_si128(
            _mm_set1_epi32(static_cast<std::int32_t>(thresholds.from - thresholds.below)), sign_)) {
  }

  // The four words from `words` on that are out of range, as bits 0 to 3.
  int out_of_range(const std::int32_t* words) const {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
    const __m128i out = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(w, below_), sign_), width_);
    return _mm_movemask_ps(_mm_castsi128_ps(out));
  }

 private:
  __m128i sign_;
  __m128i below_;
  __m128i width_;
};
#endif

namespace range_detail {

// The words a draw can take out of the shuffle table.
constexpr std::uint32_t first_word = 1;
constexpr std::uint32_t last_word = 2147483646;  // 2^31 - 2
// The largest double below pi/2: a single or double theta lies above pi/2
// exactly when it lies above this (pi/2 is no double, and singles are
// doubles).
constexpr double below_half_pi = 0x1.921fb54442d18p+0;

inline float theta_single(std::uint32_t word) {
  return candidate_angle(uniform_of(static_cast<std::int32_t>(word)));
}

inline double theta_double(std::uint32_t word) {
  return candidate_angle_double(uniform_of(static_cast<std::int32_t>(word)));
}

// The first word of [low, high) at which test holds, high if none, for a
// test that is false and then true across the interval.
template <class Test>
inline std::uint32_t first_word_where(std::uint32_t low, std::uint32_t high, Test test) {
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (test(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace range_detail

// The first word whose theta lies above pi/2, for each method, by search.
inline std::uint32_t pole_word_single() {
  return range_detail::first_word_where(
      range_detail::first_word, range_detail::last_word + 1, [](std::uint32_t w) {
        return static_cast<double>(range_detail::theta_single(w)) > range_detail::below_half_pi;
      });
}

inline std::uint32_t pole_word_double() {
  return range_detail::first_word_where(
      range_detail::first_word, range_detail::last_word + 1,
      [](std::uint32_t w) { return range_detail::theta_double(w) > range_detail::below_half_pi; });
}

// Their value, the same for both (the uniforms on either side of it are
// singles a unit apart, and both angles of the one lie below pi/2, both of
// the other above it), and the same for every n and p; the tests check it
// against the searches.
constexpr std::uint32_t pole_word = 1073741792;

// The thresholds from the method's range test of a word.
template <typename InRange>
RangeThresholds thresholds_by(InRange in_range) {
  using range_detail::first_word_where;
  // Below the pole a candidate is in range up to the first that is not;
  // above it, from the first that is.
  const std::uint32_t below = first_word_where(range_detail::first_word, pole_word,
                                               [&](std::uint32_t w) { return !in_range(w); });
  const std::uint32_t from = first_word_where(pole_word, range_detail::last_word + 1, in_range);
  return {below, from};
}

// The thresholds of the single-precision method's frame (its s, m and
// upper = en + 1 are all the range test reads: s >= 1, 1 <= m < upper).
inline RangeThresholds range_thresholds(const RejectionFrame& frame) {
  return thresholds_by([&frame](std::uint32_t w) {
    RangeCandidate candidate{};
    return candidate_in_range(frame, range_detail::theta_single(w), candidate);
  });
}

// The same for the double-precision method's (s > 0, 0 < m < upper).
inline RangeThresholds range_thresholds(const RejectionDoubleFrame& frame) {
  return thresholds_by([&frame](std::uint32_t w) {
    RangeCandidateDouble candidate{};
    return candidate_in_range_double(frame, range_detail::theta_double(w), candidate);
  });
}

// The same from s, m and upper alone.
inline RangeThresholds range_thresholds(float s, float m, double upper) {
  RejectionFrame frame{};
  frame.s = s;
  frame.m = m;
  frame.upper = upper;
  return range_thresholds(frame);
}

inline RangeThresholds range_thresholds_double(double s, double m, double upper) {
  RejectionDoubleFrame frame{};
  frame.s = s;
  frame.m = m;
  frame.upper = upper;
  return range_thresholds(frame);
}

}  // namespace deviates

#endif
