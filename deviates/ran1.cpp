// Minimal-standard multiplicative congruential generator (multiplier 16807,
// modulus 2^31 - 1) behind a 32-entry Bays-Durham shuffle table. The draw
// itself is in uniform.h, so that the deviate routines make it inline.
//
// Stability rule: the sequence of uniforms produced from a seed is frozen.
// No change here may alter a single bit of it.

#include <cstdint>

#include "internal.h"
#include "uniform.h"

namespace deviates {
namespace {

constexpr int warm_up_steps = 8;

}  // namespace

ShuffleTable shuffle_table;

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
    state = generator_step(state);
    if (j < table_size) {
      shuffle_table.entries[j] = state;
    }
  }
  shuffle_table.word = shuffle_table.entries[0];
}

__attribute__((cold)) Rebuilt rebuilt_table(std::int32_t state) {
  build_table(state);
  return {state, shuffle_table.word};
}

float ran1(std::int32_t& state) {
  Draws draws(state);
  const float r = draws.next();
  draws.finish(state);
  return r;
}

}  // namespace deviates
