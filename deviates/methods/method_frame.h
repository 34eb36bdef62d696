// The frame of both sets of methods: which method and precision an input
// takes, with the reflection of its probability. The choice is frozen with
// the methods: it decides which draws an input's deviate makes.
#ifndef BNLDEV_DEVIATES_METHOD_FRAME_H
#define BNLDEV_DEVIATES_METHOD_FRAME_H

#include <cstdint>

namespace deviates {

constexpr std::int32_t direct_method_limit = 25;  // n below this: direct method
// From 2^24 trials on a single no longer counts them (en + 1 rounds back to
// en), so the rejection method runs in double precision there.
constexpr std::int32_t double_precision_limit = 1 << 24;

// The methods an input can take, in either set.
enum class Method { direct, waiting_time, inversion, rejection, rejection_double };

// Which method and precision an input takes, with the probability it is
// drawn with: the reflected p, at most one half, the deviate being n less
// the method's where p differs from pp (a NaN pp takes the reflected
// branch), and for the default methods their mean n p in single.
struct MethodChoice {
  Method method;
  float p;
  float m;
};

// The one choice of method, for both sets: the direct method below 25
// trials; for a mean below 1 the waiting time (default, the mean in
// single) or inversion (accurate, the mean in double); else the rejection
// method, in single precision below 2^24 trials in the default methods
// and in double precision from there and in the accurate methods. A NaN p
// fails every comparison and takes a rejection method, whose result is
// that NaN.
template <bool accurate>
inline MethodChoice choose_method(float pp, std::int32_t n) {
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  if (n < direct_method_limit) {
    return {Method::direct, p, m};
  }
  if (accurate) {
    return {static_cast<double>(n) * static_cast<double>(p) < 1.0 ? Method::inversion
                                                                  : Method::rejection_double,
            p, m};
  }
  if (static_cast<double>(m) < 1.0) {
    return {Method::waiting_time, p, m};
  }
  return {n < double_precision_limit ? Method::rejection : Method::rejection_double, p, m};
}

// The frame of both sets of methods: the choice of method and the
// reflection, for the methods of `methods`, which draw one deviate at a
// time (DrawnMethods) or from the draws made ahead for rows of changing
// inputs (RowMethods, default methods only).
template <bool accurate, typename Methods>
inline float method_frame(float pp, std::int32_t n, Methods& methods) {
  const MethodChoice choice = choose_method<accurate>(pp, n);
  const float p = choice.p;
  float b = 0.0F;
  switch (choice.method) {
    case Method::direct:
      b = methods.direct(p, n);
      break;
    case Method::waiting_time:
      b = methods.waiting_time(choice.m, n);
      break;
    case Method::inversion:
      b = methods.inversion(p, n);
      break;
    case Method::rejection:
      b = methods.rejection(p, n, choice.m);
      break;
    case Method::rejection_double:
      b = methods.rejection_double(p, n);
      break;
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

}  // namespace deviates

#endif
