// Products and powers modulo the generator's modulus 2^31 - 1, exact in
// 128-bit intermediates: the jumps between streams (a seed times 16807 to
// the power of the steps) for the tools that measure them.
#ifndef BNLDEV_VALIDATE_MODULAR_ARITHMETIC_H
#define BNLDEV_VALIDATE_MODULAR_ARITHMETIC_H

#include <cstdint>

namespace modular {

using i64 = std::int64_t;
constexpr i64 modulus = 2147483647;

inline i64 mulmod(i64 a, i64 b) { return static_cast<i64>(static_cast<__int128>(a) * b % modulus); }

// a^e modulo the modulus, by repeated squaring.
inline i64 powmod(i64 a, i64 e) {
  i64 r = 1;
  while (e > 0) {
    if (e & 1) {
      r = mulmod(r, a);
    }
    a = mulmod(a, a);
    e >>= 1;
  }
  return r;
}

}  // namespace modular

#endif
