// Binomial deviates: the reflection frame, the direct method for few trials,
// the waiting-time method for means below one, and the rejection method with
// a Lorentzian comparison function for everything else. Beside them, the
// accurate methods: the same frame and direct method, inversion for means
// below one and the rejection method in double precision for the rest.
//
// Stability rule: every deviate of both sets of methods is frozen, and so is
// the number and order of the uniform draws behind it, since they fix the
// generator position for all later observations. The precision of each
// operation is written out in the types and casts (docs/maths.md, Strict
// arithmetic).

#include "bnldev.h"

#include <cstdint>

#include "decision_counts.h"
#include "direct_method.h"
#include "inversion_method.h"
#include "rejection_method.h"
#include "rejection_method_double.h"
#include "uniform.h"
#include "waiting_time_method.h"

namespace deviates {

#if defined(BNLDEV_DECISION_COUNTS)
DecisionCounts decision_counts;
#endif

namespace {

constexpr std::int32_t direct_method_limit = 25;  // n below this: direct method
// From 2^24 trials on a single no longer counts them (en + 1 rounds back to
// en), so the rejection method runs in double precision there.
constexpr std::int32_t double_precision_limit = 1 << 24;

// The state of each method, kept across calls: caches of pure functions of
// the inputs, which never change a result.
DirectState direct_state;
WaitingTimeState waiting_time_state;
InversionState inversion_state;
RejectionState rejection_state;
RejectionDoubleState rejection_double_state;

// The default methods' frame: the reflection and the choice of method.
inline float default_deviate(float pp, std::int32_t n, Draws& draws) {
  // Work with a probability of at most one half and reflect the result back.
  // A NaN probability takes the reflected branch.
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = direct_method(direct_state, p, n, draws);
  } else if (static_cast<double>(m) < 1.0) {
    b = waiting_time_method(waiting_time_state, m, n, draws);
  } else if (n < double_precision_limit) {
    b = rejection_method(rejection_state, p, n, m, draws);
  } else {
    b = rejection_method_double(rejection_double_state, p, n, draws);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

// The accurate methods' frame.
inline float accurate_deviate(float pp, std::int32_t n, Draws& draws) {
  // The same reflection as above.
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  // The mean in double, as the double-precision rejection method forms it;
  // a NaN p takes the rejection method, whose result is that NaN.
  const double m = static_cast<double>(n) * static_cast<double>(p);
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = direct_method(direct_state, p, n, draws);
  } else if (m < 1.0) {
    b = inversion_method(inversion_state, p, n, draws);
  } else {
    b = rejection_method_double(rejection_double_state, p, n, draws);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

}  // namespace
}  // namespace deviates

float deviates::binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  Draws draws(*state);
  const float b = default_deviate(pp, n, draws);
  draws.finish(*state);
  return b;
}

float deviates::accurate_binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  Draws draws(*state);
  const float b = accurate_deviate(pp, n, draws);
  draws.finish(*state);
  return b;
}

void deviates::DeviateStream::start(std::int32_t state) {
  state_ = state;
  word_ = shuffle_table.word;
}

namespace deviates {
namespace {

// One deviate of a stream. The two sets of methods in functions of their
// own: both inlined into one, the direct method's loop came out slower.
template <float (*frame)(float, std::int32_t, Draws&)>
__attribute__((noinline)) float stream_deviate(float pp, std::int32_t n, std::int32_t& state,
                                               std::int32_t& word) {
  Draws draws(state, word);
  const float b = frame(pp, n, draws);
  draws.finish(state, word);
  return b;
}

}  // namespace
}  // namespace deviates

float deviates::DeviateStream::next(float pp, std::int32_t n) {
  return accurate_ ? stream_deviate<accurate_deviate>(pp, n, state_, word_)
                   : stream_deviate<default_deviate>(pp, n, state_, word_);
}

std::int32_t deviates::DeviateStream::finish() {
  shuffle_table.word = word_;
  return state_;
}
