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
// deviates/maths/range_proof.cpp, which checks it): every step is
// non-decreasing in w on each side of the word where theta passes pi/2;
// below it y > 0 and c >= m > 0, so only c >= en + 1 rejects, and above it
// y < 0 and c <= m < en + 1, so only c < 0 does.
//
// Each threshold is found by a binary search over words, each probe decided
// as the method decides a candidate: from the loose bracket of tan, then the
// tight one, then the exact tan. About 62 probes, a few microseconds; a pure
// function of its arguments.
#ifndef BNLDEV_DEVIATES_RANGE_THRESHOLDS_H
#define BNLDEV_DEVIATES_RANGE_THRESHOLDS_H

#include <cstdint>

#include "maths/exact_maths.h"
#include "maths/tan_bracket.h"
#include "method_common.h"
#include "uniform.h"

namespace deviates {

// A candidate from word w is in range iff w < below or w >= from; 1 <=
// below <= from <= 2^31 - 1 (from = 2^31 - 1: no word above the pole is in
// range, which the domains of the methods never give).
struct RangeThresholds {
  std::uint32_t below;
  std::uint32_t from;
};

namespace range_detail {

// The words a draw can take out of the shuffle table.
constexpr std::uint32_t first_word = 1;
constexpr std::uint32_t last_word = 2147483646;  // 2^31 - 2
// The largest double below pi/2: a single or double theta lies above pi/2
// exactly when it lies above this (pi/2 is no double, and singles are
// doubles).
constexpr double below_half_pi = 0x1.921fb54442d18p+0;

inline float theta_single(std::uint32_t word) {
  return static_cast<float>(pi * uniform_of(static_cast<std::int32_t>(word)));
}

inline double theta_double(std::uint32_t word) {
  return pi * uniform_of(static_cast<std::int32_t>(word));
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

// The first word whose theta lies above pi/2, for each method: a constant
// (the theta of a word depends on nothing else).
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

// Whether the single-precision method takes the candidate of theta as in
// range, decided as rejection_method.h decides it.
inline bool in_range_single(float theta, float s, float m, double upper) {
  float y = 0.0F;
  maths::Bracket tan_theta{};
  if (maths::tan_cheap_bracket(theta, tan_theta)) {
    float y_low = static_cast<float>(tan_theta.lo);
    float y_high = static_cast<float>(tan_theta.hi);
    if (y_low != y_high) {
      std::int32_t k = 0;
      const Candidate cheap = candidate_from(y_low, y_high, s, m, upper, k);
      if (cheap != Candidate::undecided) {
        return cheap == Candidate::taken;
      }
      maths::tan_bracket(theta, tan_theta);
      y_low = static_cast<float>(tan_theta.lo);
      y_high = static_cast<float>(tan_theta.hi);
      if (y_low != y_high) {
        const Candidate tight = candidate_from(y_low, y_high, s, m, upper, k);
        if (tight != Candidate::undecided) {
          return tight == Candidate::taken;
        }
        y_low = static_cast<float>(maths::tan(theta));
      }
    }
    y = y_low;
  } else {
    y = static_cast<float>(maths::tan(theta));
  }
  const float sy = s * y;
  const float c = sy + m;
  return !(c < 0.0F || static_cast<double>(c) >= upper);
}

// The same for the double-precision method (rejection_method_double.h).
inline bool in_range_double(double theta, double s, double m, double upper) {
  maths::Bracket tan_theta{};
  if (maths::tan_cheap_bracket(theta, tan_theta)) {
    std::int64_t k = 0;
    const Candidate cheap = candidate_from_double(tan_theta.lo, tan_theta.hi, s, m, upper, k);
    if (cheap != Candidate::undecided) {
      return cheap == Candidate::taken;
    }
    maths::tan_bracket(theta, tan_theta);
    const Candidate tight = candidate_from_double(tan_theta.lo, tan_theta.hi, s, m, upper, k);
    if (tight != Candidate::undecided) {
      return tight == Candidate::taken;
    }
  }
  const double y = maths::tan(theta);
  const double sy = s * y;
  const double c = sy + m;
  return !(c < 0.0 || c >= upper);
}

// The thresholds of the single-precision method for its s, m and
// upper = en + 1 (rejection_method.h: s >= 1, 1 <= m < upper).
inline RangeThresholds range_thresholds(float s, float m, double upper) {
  using range_detail::first_word_where;
  using range_detail::theta_single;
  const std::uint32_t pole = pole_word_single();
  // Below the pole a candidate is in range up to the first that is not;
  // above it, from the first that is.
  const std::uint32_t below = first_word_where(
      range_detail::first_word, pole,
      [&](std::uint32_t w) { return !in_range_single(theta_single(w), s, m, upper); });
  const std::uint32_t from = first_word_where(
      pole, range_detail::last_word + 1,
      [&](std::uint32_t w) { return in_range_single(theta_single(w), s, m, upper); });
  return {below, from};
}

// The thresholds of the double-precision method for its s, m and
// upper = en + 1 (rejection_method_double.h: s > 0, 0 < m < upper).
inline RangeThresholds range_thresholds_double(double s, double m, double upper) {
  using range_detail::first_word_where;
  using range_detail::theta_double;
  const std::uint32_t pole = pole_word_double();
  const std::uint32_t below = first_word_where(
      range_detail::first_word, pole,
      [&](std::uint32_t w) { return !in_range_double(theta_double(w), s, m, upper); });
  const std::uint32_t from = first_word_where(
      pole, range_detail::last_word + 1,
      [&](std::uint32_t w) { return in_range_double(theta_double(w), s, m, upper); });
  return {below, from};
}

}  // namespace deviates

#endif
