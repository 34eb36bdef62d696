// Error-free transformations, the building blocks of the double-double
// (hi + lo) and triple-double (h + m + l) arithmetic of the maths functions.
// Each returns the rounded result of one operation together with its exact
// rounding error, using nothing but IEEE double +, -, * in the order written
// (round to nearest, no contraction into fused operations, no extended
// precision):
//   two_sum(a, b)       s + e == a + b exactly, s = fl(a + b) (Knuth).
//   fast_two_sum(a, b)  the same when the exponent of a is at least that of
//                       b, or a == 0 (Dekker).
//   two_prod(a, b)      p + e == a * b exactly, p = fl(a * b), by Veltkamp's
//                       split of each factor into two 26-bit halves (multiply
//                       by 2^27 + 1): the four partial products are exact,
//                       and so is Dekker's sum of them. Valid while the
//                       factors stay below 2^995 and the product above
//                       2^-969, which holds for every product the maths
//                       functions form.
#ifndef BNLDEV_DEVIATES_MATHS_DOUBLE_DOUBLE_H
#define BNLDEV_DEVIATES_MATHS_DOUBLE_DOUBLE_H

#include <cfloat>

#if defined(__FAST_MATH__)
#error "the maths functions need strict IEEE arithmetic: do not build them with -ffast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "the maths functions need double evaluated in double (on 32-bit x86: -msse2 -mfpmath=sse)"
#endif

namespace deviates::maths::detail {

inline void two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

inline void fast_two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  e = b - (s - a);
}

// Veltkamp's split: hi holds the leading 26 bits of a, lo = a - hi the rest
// (also at most 26 bits with its sign), both exact.
inline void split(double a, double& hi, double& lo) {
  double c = 0x1.0000002p27 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

inline void two_prod(double a, double b, double& p, double& e) {
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

}  // namespace deviates::maths::detail

#endif
