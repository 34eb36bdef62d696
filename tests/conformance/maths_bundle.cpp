// The maths routines of a macOS build, exported from a bundle of their own
// so that maths_digest (built for Linux) can hash the doubles that the
// macOS compilation of exp.cpp, log.cpp and tan.cpp computes: the plug-in exports only
// its four names. Loaded with the Mach-O loader of the tests, never shipped.
#include "maths/exact_maths.h"

#define BNLDEV_MATHS_EXPORT __attribute__((visibility("default")))

extern "C" {

BNLDEV_MATHS_EXPORT double bnldev_maths_exp(double x) { return deviates::maths::exp(x); }
BNLDEV_MATHS_EXPORT double bnldev_maths_log(double x) { return deviates::maths::log(x); }
BNLDEV_MATHS_EXPORT double bnldev_maths_tan(double x) { return deviates::maths::tan(x); }
BNLDEV_MATHS_EXPORT double bnldev_maths_exp_accurate(double x) {
  return deviates::maths::detail::exp_accurate(x);
}
BNLDEV_MATHS_EXPORT double bnldev_maths_log_accurate(double x) {
  return deviates::maths::detail::log_accurate(x);
}
BNLDEV_MATHS_EXPORT double bnldev_maths_tan_accurate(double x) {
  return deviates::maths::detail::tan_accurate(x);
}

}  // extern "C"
