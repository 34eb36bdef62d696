// Rounding decisions of the maths functions: whether an approximation with a
// known error bound determines the correctly rounded double, and which one.
#ifndef BNLDEV_DEVIATES_MATHS_ROUNDING_H
#define BNLDEV_DEVIATES_MATHS_ROUNDING_H

#include <cstdint>

#include "bits.h"
#include "double_double.h"
#include "triple_double.h"

namespace deviates::maths::detail {

// The error bound every accurate stage passes to its rounding test, relative
// to the result: the triple-double evaluations are proven to stay below
// kAccurateProvenError (EXACT_MATHS.md; the worst measured is 2^-155.6), and
// the test allows 2^8 times that. The hardest cases of exp, log and tan in
// double need about 2^-120, so the accurate stage decides every argument.
constexpr double kAccurateProvenError = 0x1p-148;
constexpr double kAccurateError = 0x1p-140;
static_assert(kAccurateError > kAccurateProvenError);

// Fast-stage test. The exact value y lies within err of hi + lo, where
// |lo| <= 2^-52 |hi| and err already exceeds the true bound by more than
// 2^-53 |lo + err|. Then fl(lo + err) >= lo + (true bound), and round to
// nearest being monotonic, up = fl(hi + fl(lo + err)) >= RN(y) >= down. If
// they agree, that is RN(y).
inline bool decide(double hi, double lo, double err, double& out) {
  double up = hi + (lo + err);
  double down = hi + (lo - err);
  out = up;
  return up == down;
}

// Accurate-stage test for a normal result h + m + l (renormalised, so
// RN(h + m) == h), exact value within err of it. The result is h unless
// m + l passes the midpoint between h and its neighbour on the side of m, at
// distance g from h (half an ulp, or a quarter when h is a power of two and
// m points towards zero). When |m| >= g/2, d = g - |m| is exact (Sterbenz)
// and the question is the sign of l' - d, l' the component of l along m.
inline bool decide_td(const td& y, double err, double& out) {
  out = y.h;
  if (y.m == 0.0) return true;
  std::uint64_t hb = to_bits(y.h) & 0x7fffffffffffffffULL;
  int biased = static_cast<int>(hb >> 52);
  double half = from_bits(static_cast<std::uint64_t>(biased - 53) << 52);  // ulp(h)/2
  bool outward = (y.m > 0.0) == (y.h > 0.0);
  bool power = (hb & 0x000fffffffffffffULL) == 0;
  double g = (!outward && power) ? 0.5 * half : half;
  double am = y.m > 0.0 ? y.m : -y.m;
  if (am <= 0.5 * g) return true;
  double d = g - am;
  double lp = y.m > 0.0 ? y.l : -y.l;
  double diff = lp - d;
  double tol = 1.0625 * err;
  double step = y.m > 0.0 ? 2.0 * g : -2.0 * g;
  if (diff > tol) {
    out = y.h + step;  // the neighbour, exactly
    return true;
  }
  if (diff < -tol) return true;
  if (diff > 0.0) out = y.h + step;  // undecidable within err: best guess
  return false;
}

// Rounding of 2^e (h + m + l) when it lies below 2^-1021, where doubles are
// spaced 2^-1074 apart whatever the exponent: scale so that the spacing is
// 1 (all exact: h is near 1, e >= -1076) and round to an integer.
// Requires 1/2 < h < 2 and e <= -1022; err is absolute, in units of 2^e.
inline bool decide_tiny(const td& y, int e, double err, double& out) {
  int s = e + 1074;  // -2 <= s <= 52
  double sc = from_bits(static_cast<std::uint64_t>(s + 1023) << 52);
  double wh = y.h * sc, wm = y.m * sc, wl = y.l * sc;
  double n0 = wh < 0x1p52 ? (wh + 0x1p52) - 0x1p52 : wh;  // nearest integer to wh
  double f = wh - n0;                                     // exact, |f| <= 1/2
  double u, v;
  two_sum(f, wm, u, v);
  double n1 = (u + kRound) - kRound;
  double g = u - n1;  // exact, |g| <= 1/2
  double z = v + wl;  // |z| <= 2^-52, rounding error <= 2^-105
  double tol = 1.0625 * (err * sc) + 0x1p-100;
  double adj = 0.0;
  bool sure = true;
  double ag = g > 0.0 ? g : -g;
  if (ag > 0.25) {
    double d = 0.5 - ag;  // exact
    double diff = (g > 0.0 ? z : -z) - d;
    double step = g > 0.0 ? 1.0 : -1.0;
    if (diff > tol) {
      adj = step;
    } else if (!(diff < -tol)) {
      sure = false;
      if (diff > 0.0) adj = step;
    }
  }
  out = ((n0 + n1) + adj) * 0x1p-1074;  // an integer below 2^53 times 2^-1074: exact
  return sure;
}

// r 2^e for a correctly rounded r in [1/2, 2) and -1021 <= e <= 1024: exact,
// or +inf when the rounded result overflows.
inline double scale(double r, int e) {
  if (e > 1023) return (r * 0x1p1023) * 2.0;
  return r * pow2(e);
}

}  // namespace deviates::maths::detail

#endif
