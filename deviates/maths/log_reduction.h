// The argument reduction that log (log.cpp) and its bracket (log_bracket.h)
// share: x = 2^E m with m in [0.7068, 1.4136) and the index i of m's
// interval in the tables kLogC and kLogT (log_tables.h).
#ifndef BNLDEV_DEVIATES_MATHS_LOG_REDUCTION_H
#define BNLDEV_DEVIATES_MATHS_LOG_REDUCTION_H

#include <cstdint>

#include "bits.h"

namespace deviates::maths::detail {

// The bit pattern of 0x1.69ep-1 = 0.70679..., the lower end of the range of
// m and of interval 0 of the tables kLogC and kLogT.
constexpr std::uint64_t kLogOff = 0x3fe69e0000000000ULL;

struct log_reduced {
  int E, i;
  double m;
};

// For a positive finite x. The bit pattern of x less kLogOff gives E in its
// top bits and i in the next ten; m is x's mantissa moved into the range.
inline log_reduced log_reduce(double x) {
  std::uint64_t ix = to_bits(x);
  int adj = 0;
  if (ix < 0x0010000000000000ULL) {  // subnormal: make it normal, exactly
    ix = to_bits(x * 0x1p64);
    adj = -64;
  }
  std::uint64_t t = ix + (2048ULL << 52) - kLogOff;  // kept positive, no shift of negatives
  log_reduced red;
  red.E = static_cast<int>(t >> 52) - 2048 + adj;
  red.i = static_cast<int>((t >> 42) & 1023);
  red.m = from_bits((t & 0x000fffffffffffffULL) + kLogOff);
  return red;
}

}  // namespace deviates::maths::detail

#endif
