// Minimal-standard multiplicative congruential generator (multiplier 16807,
// modulus 2^31 - 1) behind a 32-entry Bays-Durham shuffle table. The draw
// itself is in generator.h, so that the deviate routines make it inline.
//
// Stability rule: the sequence of uniforms produced from a seed is frozen.
// No change here may alter a single bit of it.

#include <cstdint>

#include "methods/generator.h"
#include "methods/log_gamma.h"

namespace deviates {
namespace {

constexpr int warm_up_steps = 8;
constexpr int build_steps = table_size + warm_up_steps;

// x a mod (2^31 - 1) for 0 <= x <= 2^31 - 1 and 0 <= a <= 2^31 - 2, the
// residue in [0, 2^31 - 2], as generator_step makes it for a = 16807: the
// product's part above bit 31 is at most 2^31 - 3, so with its low 31 bits
// it sums to less than 2 (2^31 - 1), and one conditional subtraction
// completes the reduction (2^31 = 1 modulo 2^31 - 1).
constexpr std::int32_t times_modulo(std::int32_t x, std::uint32_t a) {
  const std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * a;
  std::uint32_t r =
      static_cast<std::uint32_t>(product & 0x7fffffffU) + static_cast<std::uint32_t>(product >> 31);
  if (r >= static_cast<std::uint32_t>(modulus)) {
    r -= static_cast<std::uint32_t>(modulus);
  }
  return static_cast<std::int32_t>(r);
}

// 16807^k mod (2^31 - 1) for k from 0 to the steps of a build: k steps of
// the generator from x give x 16807^k mod (2^31 - 1), exactly.
struct StepPowers {
  std::uint32_t of[build_steps + 1];
  constexpr StepPowers() : of() {
    std::int32_t power = 1;
    for (int k = 0; k <= build_steps; ++k) {
      of[k] = static_cast<std::uint32_t>(power);
      power = times_modulo(power, 16807U);
    }
  }
};

constexpr StepPowers step_powers{};

}  // namespace

// Fills the shuffle table from a fresh state. The negation of a negative
// seed starts the generator; a zero seed, INT32_MIN (whose negation does not
// fit) and a positive state met before any table exists start it from 1.
// The build steps the generator 40 times and keeps the last 32 states,
// the newest in entry 0; each state is made here as one product of the
// starting state by a power of the multiplier, so that the states do not
// wait for each other as the steps of one chain would (about 80 ns of the
// call's start; the same states, bit for bit).
void build_table(Generator& generator) {
  std::int32_t state = generator.state;
  if (state < 0 && state != INT32_MIN) {
    state = -state;
  } else {
    state = 1;
  }
  for (int j = 0; j < table_size; ++j) {
    generator.entries[j] = times_modulo(state, step_powers.of[build_steps - j]);
  }
  generator.state = generator.entries[0];
  generator.word = generator.entries[0];
}

__attribute__((cold)) Rebuilt rebuilt_table(Generator& generator, std::int32_t state) {
  generator.state = state;
  build_table(generator);
  return {generator.state, generator.word};
}

float ran1(Generator& generator) {
  Draws draws(generator);
  const float r = draws.next();
  draws.finish();
  return r;
}

}  // namespace deviates
