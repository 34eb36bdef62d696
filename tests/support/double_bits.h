// Bit patterns of doubles and singles, and doubles written exactly (hex
// floats), for the tests that compare results to the bit. The doubles' are
// the maths functions' own (deviates/maths/bits.h).
#ifndef BNLDEV_TESTS_SUPPORT_DOUBLE_BITS_H
#define BNLDEV_TESTS_SUPPORT_DOUBLE_BITS_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "bit_cast.h"
#include "maths/bits.h"

namespace test_support {

inline std::uint64_t bits(double x) { return deviates::maths::detail::to_bits(x); }
using deviates::maths::detail::from_bits;

inline float float_from_bits(std::uint32_t u) { return deviates::bit_cast<float>(u); }

inline std::string hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

}  // namespace test_support

#endif
