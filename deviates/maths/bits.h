// Bit patterns of doubles, for the maths functions: reading and writing them,
// and the few constants made from them. Integer work only; no rounding.
#ifndef BNLDEV_DEVIATES_MATHS_BITS_H
#define BNLDEV_DEVIATES_MATHS_BITS_H

#include <cstdint>

#include "bit_cast.h"

namespace deviates::maths::detail {

inline std::uint64_t to_bits(double x) { return bit_cast<std::uint64_t>(x); }

inline double from_bits(std::uint64_t u) { return bit_cast<double>(u); }

// 2^e for -1022 <= e <= 1023.
inline double pow2(int e) { return from_bits(static_cast<std::uint64_t>(e + 1023) << 52); }

// The quiet NaN every invalid operation returns, the same bits everywhere.
inline double quiet_nan() { return from_bits(0x7ff8000000000000ULL); }
inline double infinity() { return from_bits(0x7ff0000000000000ULL); }

// 1.5 2^52: (x + kRound) - kRound is x rounded to the nearest integer (ties
// to even) for |x| < 2^51, both operations exact but the first rounding.
constexpr double kRound = 0x1.8p52;

}  // namespace deviates::maths::detail

#endif
