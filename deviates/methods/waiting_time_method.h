// The waiting-time method of the default methods, for means below 1.
#ifndef BNLDEV_DEVIATES_WAITING_TIME_METHOD_H
#define BNLDEV_DEVIATES_WAITING_TIME_METHOD_H

#include <cstdint>

#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/rejection_shared.h"

namespace deviates {

// The waiting-time method's state: exp(-m) for the last mean, keyed by the
// bits of m complemented, so that the key of zero, where nothing has been
// kept yet, is that of the NaN of all bits set, which no mean below 1 is.
struct WaitingTimeState {
  std::uint32_t m_key = 0;
  float g = 0.0F;
};

// exp(-m) in single, the method's limit on the running product.
inline float waiting_time_limit(WaitingTimeState& state, float m) {
  if (~bits_of(m) != state.m_key) {
    state.g = static_cast<float>(maths::exp(-static_cast<double>(m)));
    state.m_key = ~bits_of(m);
  }
  return state.g;
}

// Counts the uniforms whose running product stays above exp(-m): the number
// of events of a Poisson process of rate m in unit time, capped at n.
template <typename Words>
inline float waiting_time_method(WaitingTimeState& state, float m, std::int32_t n, Words& draws) {
  const float g = waiting_time_limit(state, m);
  float t = 1.0F;
  // 64-bit so that j can step past n = 2^31 - 1.
  std::int64_t j = 0;
  for (; j <= n; ++j) {
    t *= draws.next();
    if (t < g) {
      break;
    }
  }
  return static_cast<float>(j <= n ? j : n);
}

}  // namespace deviates

#endif
