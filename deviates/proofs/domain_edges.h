// The low edges of the rejection methods' domains, for the proofs that
// check inputs there.
#ifndef BNLDEV_DEVIATES_PROOFS_DOMAIN_EDGES_H
#define BNLDEV_DEVIATES_PROOFS_DOMAIN_EDGES_H

#include <cmath>
#include <cstdint>

// The smallest p whose single-precision mean single(single(n) p) is at
// least 1, and the smallest whose double mean n p is: the low edges of the
// domains.
inline float smallest_p_single(std::int32_t n) {
  const float en = static_cast<float>(n);
  float p = static_cast<float>(1.0 / n);
  while (en * std::nextafter(p, 0.0F) >= 1.0F) {
    p = std::nextafter(p, 0.0F);
  }
  while (en * p < 1.0F) {
    p = std::nextafter(p, 1.0F);
  }
  return p;
}

inline float smallest_p_double(std::int32_t n) {
  float p = static_cast<float>(1.0 / n);
  while (static_cast<double>(n) * std::nextafter(p, 0.0F) >= 1.0) {
    p = std::nextafter(p, 0.0F);
  }
  while (static_cast<double>(n) * p < 1.0) {
    p = std::nextafter(p, 1.0F);
  }
  return p;
}

#endif
