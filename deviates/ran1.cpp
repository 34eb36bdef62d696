// Minimal-standard multiplicative congruential generator (multiplier 16807,
// modulus 2^31 - 1) behind a 32-entry Bays-Durham shuffle table.
//
// Stability rule: the sequence of uniforms produced from a seed is frozen.
// No change here may alter a single bit of it.

#include <cstdint>

#include "internal.h"

namespace deviates {
namespace {

constexpr std::int32_t multiplier = 16807;
constexpr std::int32_t modulus = 2147483647;
constexpr std::int32_t schrage_quotient = 127773;  // modulus / multiplier
constexpr std::int32_t schrage_remainder = 2836;   // modulus % multiplier
constexpr int table_size = 32;
constexpr std::int32_t slot_divisor = 1 + (modulus - 1) / table_size;
constexpr int warm_up_steps = 8;
constexpr double scale = 1.0 / modulus;        // the double nearest 1/(2^31 - 1)
constexpr double cap_threshold = 0.99999988;   // 1 - 1.2e-7
constexpr float capped_result = 0.99999988F;   // 1 - 2^-23, the largest single below 1

std::int32_t iy = 0;
std::int32_t iv[table_size];

// x <- 16807 x mod (2^31 - 1) by Schrage's factorisation: for 1 <= x < 2^31
// neither product exceeds 2^31 - 1, so 32-bit arithmetic suffices.
inline void generator_step(std::int32_t& x) {
  const std::int32_t k = x / schrage_quotient;
  x = multiplier * (x - k * schrage_quotient) - schrage_remainder * k;
  if (x < 0) {
    x += modulus;
  }
}

// Fills the shuffle table from a fresh state. The negation of a negative
// seed starts the generator; a zero seed, INT32_MIN (whose negation does not
// fit) and a positive state met before any table exists start it from 1.
void build_table(std::int32_t& state) {
  if (state < 0 && state != INT32_MIN) {
    state = -state;
  } else {
    state = 1;
  }
  for (int j = table_size + warm_up_steps - 1; j >= 0; --j) {
    generator_step(state);
    if (j < table_size) {
      iv[j] = state;
    }
  }
  iy = iv[0];
}

}  // namespace

float ran1(std::int32_t& state) {
  if (state <= 0 || iy == 0) {
    build_table(state);
  }
  generator_step(state);
  const int slot = iy / slot_divisor;
  iy = iv[slot];
  iv[slot] = state;
  const float r = static_cast<float>(scale * iy);
  if (static_cast<double>(r) > cap_threshold) {
    return capped_result;
  }
  return r;
}

}  // namespace deviates
