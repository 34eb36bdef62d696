// Which table words give a rejection method a candidate in range, for one
// (n, p), as two thresholds on the word.
//
// The candidate of a word w is floor(c), c = s y + m, y = tan(theta),
// theta = pi u, u = uniform_of(w), with the roundings of each method (to
// single at every step in the single-precision method, theta and y not
// rounded to single in the double-precision one): each step is
// non-decreasing in w, except tan, which is non-decreasing on each side of
// its pole at pi/2 and positive below it, negative above it. Below the pole
// c >= m > 0, so the candidate is in range exactly while c < n + 1: for the
// words below a threshold W1. Above the pole c <= m < n + 1, so it is in
// range exactly where c >= 0: for the words from a threshold W2 on. Both are
// found by binary search with the method's own decision, so they are the
// exact path's thresholds.
#ifndef BNLDEV_DEVIATES_RANGE_THRESHOLDS_H
#define BNLDEV_DEVIATES_RANGE_THRESHOLDS_H

#include <cstdint>

#include "rejection_method.h"
#include "rejection_method_double.h"
#include "uniform.h"

namespace deviates {

struct RangeThresholds {
  std::int32_t below;  // W1: words below it are in range, below the pole
  std::int32_t from;   // W2: words from it on are in range, above the pole
  bool in_range(std::int32_t word) const { return word < below || word >= from; }
};

// The first word whose angle lies above pi/2, by binary search: the angle
// grows with the word.
template <typename Angle>
std::int32_t first_word_past_pole(Angle angle) {
  std::int32_t low = 1;
  std::int32_t high = modulus;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (static_cast<double>(angle(uniform_of(middle))) > 1.5707963267948966) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The value of first_word_past_pole for the single-precision angle
// single(pi u) and for the double-precision one pi u alike (the uniforms
// on either side of it are singles a unit apart, and both angles of the
// one lie below pi/2, both of the other above it), the same for every n
// and p; the tests check it against the search.
constexpr std::int32_t word_past_pole = 1073741792;

// The thresholds from the pole's word and the method's range test of a
// word, on the method's domain (s >= 1 and m >= 1).
template <typename InRange>
RangeThresholds range_thresholds(std::int32_t pole, InRange in_range) {
  // W1: the first word below the pole out of range (the pole if none).
  std::int32_t low = 1;
  std::int32_t high = pole;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (in_range(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const std::int32_t below = low;
  // W2: the first word from the pole on in range (2^31 - 1, past the last
  // word, if none).
  low = pole;
  high = modulus;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (in_range(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {below, low};
}

inline RangeThresholds range_thresholds(const RejectionFrame& frame) {
  return range_thresholds(word_past_pole, [&frame](std::int32_t word) {
    RangeCandidate candidate{};
    return candidate_in_range(frame, candidate_angle(uniform_of(word)), candidate);
  });
}

inline RangeThresholds range_thresholds(const RejectionDoubleFrame& frame) {
  return range_thresholds(word_past_pole, [&frame](std::int32_t word) {
    RangeCandidateDouble candidate{};
    return candidate_in_range_double(frame, candidate_angle_double(uniform_of(word)), candidate);
  });
}

}  // namespace deviates

#endif
