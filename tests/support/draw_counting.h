// The generator's states stepped on their own, without its uniforms: how the
// tests and tools count the uniform draws behind a deviate from the states
// before and after it.
#ifndef BNLDEV_TESTS_SUPPORT_DRAW_COUNTING_H
#define BNLDEV_TESTS_SUPPORT_DRAW_COUNTING_H

#include <cstdint>
#include <optional>

namespace draw_counting {

// One minimal-standard step by Schrage's factorisation.
inline void step(std::int32_t& x) {
  const std::int32_t k = x / 127773;
  x = 16807 * (x - k * 127773) - 2836 * k;
  if (x < 0) {
    x += 2147483647;
  }
}

// The state after one more draw: one step, after rebuilding the table
// (40 steps) from a non-positive state.
inline void advance_one_draw(std::int32_t& x) {
  if (x <= 0) {
    x = x < 0 && x != INT32_MIN ? -x : 1;
    for (int i = 0; i < 40; ++i) {
      step(x);
    }
  }
  step(x);
}

// The number of draws that lead from `before` to `after`; nothing when more
// than `limit`.
inline std::optional<std::int64_t> draws_between(std::int32_t before, std::int32_t after,
                                                 std::int64_t limit) {
  if (before == after) {
    return 0;
  }
  std::int32_t x = before;
  for (std::int64_t draws = 1; draws <= limit; ++draws) {
    advance_one_draw(x);
    if (x == after) {
      return draws;
    }
  }
  return std::nullopt;
}

}  // namespace draw_counting

#endif
