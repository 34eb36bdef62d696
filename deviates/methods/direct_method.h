// The direct method, for fewer than 25 trials: one uniform per trial.
#ifndef BNLDEV_DEVIATES_DIRECT_METHOD_H
#define BNLDEV_DEVIATES_DIRECT_METHOD_H

#include <cstdint>

#include "methods/generator.h"
#include "methods/rejection_shared.h"

namespace deviates {

// The direct method's state: thresholds (see words_below) for the
// probabilities met more than once, in a small table indexed by a hash of
// the bits of p. A probability met for the first time is only noted, and
// its deviate drawn with the uniforms themselves, so that inputs whose
// probability changes on every observation pay no search. The thresholds
// are pure functions of p.
struct DirectState {
  struct Entry {
    std::uint32_t p_bits;
    std::uint32_t words;
    bool known;  // false: p_bits was met once, words not yet searched
  };
  static constexpr unsigned table_bits = 4;
  Entry thresholds[1U << table_bits] = {};
};

// n draws, one success for each uniform below p. The successes are counted
// in an integer and converted once: adding 1.0 to a single up to 24 times
// is exact, so the count is the same single.
template <typename Words>
inline float direct_method(DirectState& state, float p, std::int32_t n, Words& draws) {
  std::int32_t successes = 0;
  const std::uint32_t p_bits = bits_of(p);
  DirectState::Entry& entry =
      state.thresholds[(p_bits * 0x9e3779b1U) >> (32 - DirectState::table_bits)];
  if (entry.p_bits != p_bits) {
    entry = {p_bits, 0, false};
    for (std::int32_t trial = 1; trial <= n; ++trial) {
      successes += draws.next() < p ? 1 : 0;
    }
    return static_cast<float>(successes);
  }
  if (!entry.known) {
    entry.words = words_below(p);
    entry.known = true;
  }
  const std::uint32_t words = entry.words;
  for (std::int32_t trial = 1; trial <= n; ++trial) {
    successes += static_cast<std::uint32_t>(draws.next_word()) < words ? 1 : 0;
  }
  return static_cast<float>(successes);
}

}  // namespace deviates

#endif
