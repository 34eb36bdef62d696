// The inversion method of the accurate methods, for means below 1.
#ifndef BNLDEV_DEVIATES_INVERSION_METHOD_H
#define BNLDEV_DEVIATES_INVERSION_METHOD_H

#include <cstdint>

#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/rejection_shared.h"

namespace deviates {

// The inversion method's state: (1 - p)^n and p / (1 - p) for the last
// trial count and probability. The initial key (n = 0) matches no input:
// the method takes 25 trials or more.
struct InversionState {
  std::int32_t n = 0;
  std::uint32_t p_bits = 0;
  double zero = 0.0;
  double odds = 0.0;
};

// ln(1 - p) for 0 < p <= 1/2, to within an ulp. From 2^-30 on the last bit
// of p weighs at least 2^-53, so 1 - p is a double exactly and the
// correctly rounded log of it is the correctly rounded ln(1 - p). Below
// 2^-30 the difference would round most of p away, and the series
// -(p + p^2/2 + p^3/3) is used instead: the next term is below 2^-92 of p,
// p^2 is exact in double (two 24-bit significands), and p^2/2 + p^3/3,
// itself below 2^-31 of p, is rounded before it is added to p, so the
// result is within half an ulp of ln(1 - p) and a few units of 2^-84 of p.
inline double log_one_minus(float p) {
  const double x = static_cast<double>(p);
  if (x >= 0x1p-30) {
    return maths::log(1.0 - x);
  }
  const double square = x * x;
  const double half_square = square * 0.5;
  const double cube = square * x;
  const double third_cube = cube / 3.0;
  const double higher = half_square + third_cube;
  return -(x + higher);
}

// Inversion of the binomial law by sequential search from the top: one
// uniform u, and the deviate is the number of k >= 1 whose upper tail
// P(X >= k) exceeds u. The tails are those of the law itself, built from
// P(X = 0) = (1 - p)^n = exp(n ln(1 - p)) by the ratio of neighbouring
// probabilities, P(X = k) = P(X = k - 1) (n - k + 1) p / ((1 - p) k), and
// subtracted from P(X >= 1) = 1 - P(X = 0) one by one. Comparing u with
// upper tails (rather than with the lower sums, which lie near 1) keeps the
// uniform's finest spacing, 2^-31 near zero, where the rare values are
// decided. With a mean below 1 (so p < 1/25 and P(X = 0) > 1/3) the search
// takes 1 + mean steps on average, and the tails carry an absolute error of
// a few units of 2^-53, far below the uniform's spacing. Exactly one draw.
template <typename Words>
inline float inversion_method(InversionState& state, float p, std::int32_t n, Words& draws) {
  const float u = draws.next();
  if (!(p > 0.0F)) {
    // p = 0, or below 0 (the reflection of a probability above 1): no trial
    // succeeds.
    return 0.0F;
  }
  if (n != state.n || bits_of(p) != state.p_bits) {
    const double log_q = log_one_minus(p);
    const double exponent = static_cast<double>(n) * log_q;
    state.zero = maths::exp(exponent);
    const double q = 1.0 - static_cast<double>(p);
    state.odds = static_cast<double>(p) / q;
    state.n = n;
    state.p_bits = bits_of(p);
  }
  const double odds = state.odds;
  const double uniform = static_cast<double>(u);
  double mass = state.zero;  // P(X = k)
  double tail = 1.0 - mass;  // P(X > k)
  std::int32_t k = 0;
  while (k < n && uniform < tail) {
    ++k;
    const double factor = static_cast<double>(n - k + 1) * odds;
    const double scaled = mass * factor;
    mass = scaled / static_cast<double>(k);
    tail = tail - mass;
    if (mass == 0.0) {
      // Every further probability is below the smallest double; what is
      // left of the tail is rounding. (Only a uniform of 0, which the
      // generator returns just once, as the first draw from the state
      // -2147483647, comes this far.)
      break;
    }
  }
  return static_cast<float>(k);
}

}  // namespace deviates

#endif
