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

}  // namespace

// Fills the shuffle table from a fresh state. The negation of a negative
// seed starts the generator; a zero seed, INT32_MIN (whose negation does not
// fit) and a positive state met before any table exists start it from 1.
void build_table(Generator& generator) {
  std::int32_t state = generator.state;
  if (state < 0 && state != INT32_MIN) {
    state = -state;
  } else {
    state = 1;
  }
  for (int j = table_size + warm_up_steps - 1; j >= 0; --j) {
    state = generator_step(state);
    if (j < table_size) {
      generator.entries[j] = state;
    }
  }
  generator.state = state;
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
