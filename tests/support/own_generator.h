// One draw of the minimal-standard generator from a caller's state, as the
// tests draw reference uniforms: from a generator of the tests' own, whose
// shuffle table carries over from one draw to the next as the state does,
// and which no workspace of the deviate module shares.
#ifndef BNLDEV_TESTS_SUPPORT_OWN_GENERATOR_H
#define BNLDEV_TESTS_SUPPORT_OWN_GENERATOR_H

#include <cstdint>

#include "methods/generator.h"

namespace test_support {

inline float ran1(std::int32_t& state) {
  static deviates::Generator generator{};
  generator.state = state;
  const float u = deviates::ran1(generator);
  state = generator.state;
  return u;
}

}  // namespace test_support

#endif
