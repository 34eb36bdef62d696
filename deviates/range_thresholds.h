// Which table words give the single-precision rejection method a candidate
// in range, for one (n, p), as two thresholds on the word.
//
// The candidate of a word w is floor(c), c = single(single(s y) + m),
// y = single(tan(theta)), theta = single(pi u), u = uniform_of(w): each step
// is non-decreasing in w, except tan, which is non-decreasing on each side
// of its pole at pi/2 and positive below it, negative above it. Below the
// pole c >= m > 0, so the candidate is in range exactly while c < n + 1:
// for the words below a threshold W1. Above the pole c <= m < n + 1, so it
// is in range exactly where c >= 0: for the words from a threshold W2 on.
// Both are found by binary search with the method's own decision
// (candidate_in_range), so they are the exact path's thresholds.
#ifndef BNLDEV_DEVIATES_RANGE_THRESHOLDS_H
#define BNLDEV_DEVIATES_RANGE_THRESHOLDS_H

#include <cstdint>

#include "rejection_method.h"
#include "uniform.h"

namespace deviates {

struct RangeThresholds {
  std::int32_t below;  // W1: words below it are in range, below the pole
  std::int32_t from;   // W2: words from it on are in range, above the pole
  bool in_range(std::int32_t word) const { return word < below || word >= from; }
};

// The first word whose angle lies above pi/2 (the same for every n and p),
// found by binary search, and its value, which the tests check against it.
constexpr std::int32_t word_past_pole = 1073741792;

inline std::int32_t first_word_past_pole() {
  std::int32_t low = 1;
  std::int32_t high = modulus;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (static_cast<double>(candidate_angle(uniform_of(middle))) > 1.5707963267948966) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

inline bool word_in_range(const RejectionFrame& frame, std::int32_t word) {
  RangeCandidate candidate{};
  return candidate_in_range(frame, candidate_angle(uniform_of(word)), candidate);
}

// The thresholds of a frame whose s is a number (s >= 1 and m >= 1 on the
// method's domain).
inline RangeThresholds range_thresholds(const RejectionFrame& frame) {
  constexpr std::int32_t pole = word_past_pole;
  // W1: the first word below the pole out of range (the pole if none).
  std::int32_t low = 1;
  std::int32_t high = pole;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (word_in_range(frame, middle)) {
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
    if (word_in_range(frame, middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {below, low};
}

}  // namespace deviates

#endif
