// exp(x), correctly rounded for every double.
//
// x = (64 j1 + j2 + 4096 e) ln2/4096 + r with |r| <= ln2/8192 (< 2^-13.5),
// so exp(x) = 2^e 2^(j1/64) 2^(j2/4096) exp(r).
//
// Reduction: k = nearest integer to x 4096/ln2, |k| < 2^23 on the domain
// left after the overflow and underflow cuts. ln2/4096 is split into words
// kLn2Over4096_1..4 of at most 30 bits, so each product k kLn2Over4096_i is
// exact, and a last full word kLn2Over4096_5; the remainder after it is
// 2^-202. x - k kLn2Over4096_1 is exact: the two are within a factor 2 of
// each other whenever k != 0 (Sterbenz).
#include <cstdint>

#include "bits.h"
#include "double_double.h"
#include "exact_maths.h"
#include "exp_tables.h"
#include "rounding.h"
#include "triple_double.h"

namespace deviates::maths {

using namespace detail;
using namespace tables;

namespace {

// Relative error of the fast stage: proven below kExpFastProvenError in the
// comments of exp() below (worst measured 2^-93.5); the rounding test is
// given 2^4 times that, which also covers the 2^-53 |lo + err| margin that
// decide() asks of it.
constexpr double kExpFastProvenError = 0x1p-93;
constexpr double kExpFastError = 0x1p-89;
static_assert(kExpFastError > kExpFastProvenError);

// Shared cuts. Returns true with the result in out when x needs no work.
inline bool exp_edge(double x, double& out) {
  if (!(x == x)) {
    out = x;
    return true;
  }
  if (x > 709.8) {  // exp(709.79) already exceeds the largest double
    out = infinity();
    return true;
  }
  if (x < -745.2) {  // exp(-745.14) is below 2^-1075, half the least subnormal
    out = 0.0;
    return true;
  }
  double ax = x < 0.0 ? -x : x;
  if (ax < 0x1p-54) {  // 1 - 2^-54 < exp(x) < 1 + 2^-53: rounds to 1
    out = 1.0;
    return true;
  }
  return false;
}

struct exp_reduced {
  double kd;
  int j1, j2, e;
};

inline exp_reduced exp_reduce(double x) {
  exp_reduced red;
  red.kd = (x * k4096OverLn2 + kRound) - kRound;
  int k = static_cast<int>(red.kd);
  int j = k & 4095;
  red.j1 = j >> 6;
  red.j2 = j & 63;
  red.e = static_cast<int>(static_cast<unsigned>(k + (1 << 24)) >> 12) - 4096;  // floor(k / 4096)
  return red;
}

double exp_slow(double x) {
  exp_reduced red = exp_reduce(x);
  double kd = red.kd;
  // r to about 2^-165 absolute: every term but the last is exact and td_add
  // loses 2^-155 of operands below 2^-12.
  td r = {x - kd * kLn2Over4096_1, 0.0, 0.0};
  r = td_add(r, -kd * kLn2Over4096_2);
  r = td_add(r, -kd * kLn2Over4096_3);
  r = td_add(r, -kd * kLn2Over4096_4);
  r = td_add(r, -kd * kLn2Over4096_5);
  // exp(r) - 1 by Taylor to degree 9: the first term left out is below
  // 2^-157 for |r| < 2^-13.4.
  td acc = row(kInvFact[9]);
  for (int n = 8; n >= 1; --n) acc = td_add(row(kInvFact[n]), td_mul(r, acc));
  td p = td_mul(r, acc);
  td t = td_mul(row(kExpT1[red.j1]), row(kExpT2[red.j2]));
  td y = td_add(t, td_mul(t, p));
  double err = kAccurateError * y.h;
  double out;
  if (red.e >= -1021) {
    decide_td(y, err, out);
    return scale(out, red.e);
  }
  decide_tiny(y, red.e, err, out);
  return out;
}

}  // namespace

double detail::exp_accurate(double x) {
  double out;
  if (exp_edge(x, out)) return out;
  return exp_slow(x);
}

double exp(double x) {
  double out;
  if (exp_edge(x, out)) return out;
  exp_reduced red = exp_reduce(x);
  double kd = red.kd;

  // r = rh + rl to 2^-102 absolute: s and the two_sum are exact, lo (below
  // 2^-54) is rounded once or twice, and k times the words left out is below
  // 2^-110.
  double s = x - kd * kLn2Over4096_1;
  double s2, e2;
  two_sum(s, -kd * kLn2Over4096_2, s2, e2);
  double lo = (e2 - kd * kLn2Over4096_3) - kd * kLn2Over4096_4;
  double rh, rl;
  two_sum(s2, lo, rh, rl);

  // p = exp(r) - 1 = r + r^2/2 + r^3 (1/6 + r/24 + r^2/120 + r^3/720).
  // With |r| < 2^-13.4 the first term left out, r^7/5040, is below 2^-106,
  // r^2/2 is taken exactly from two_prod, and the cubic tail (below 2^-43)
  // in plain double costs under 2^-94. p = ph + pl to within 2^-93.9.
  double qh, ql;
  two_prod(rh, rh, qh, ql);
  double tail =
      rh * qh *
          (kInvFact[3][0] + rh * (kInvFact[4][0] + rh * (kInvFact[5][0] + rh * kInvFact[6][0]))) +
      0.5 * qh * rl;
  double ph, pl;
  fast_two_sum(rh, 0.5 * qh, ph, pl);
  pl += (rl + (0.5 * ql + rh * rl)) + tail;

  // 2^(j1/64 + j2/4096) as a double-double product, to 2^-103.
  const double* a = kExpT1[red.j1];
  const double* b = kExpT2[red.j2];
  double th, tl;
  two_prod(a[0], b[0], th, tl);
  tl += a[0] * b[1] + a[1] * b[0];

  // y = t + t p: |t p| < 2^-13 |t|, so the product needs only the leading
  // two_prod to stay far below 2^-93 relative.
  double mh, ml;
  two_prod(th, ph, mh, ml);
  ml += th * pl + tl * ph;
  double yh, yl;
  fast_two_sum(th, mh, yh, yl);
  yl += tl + ml;

  // Total: 2^-93.9 from p, 2^-103 from t, a few 2^-106 from the sums; below
  // 2^-93 relative to y (which exceeds 0.9999).
  double err = kExpFastError * yh;
  if (red.e >= -1021) {
    if (decide(yh, yl, err, out)) return scale(out, red.e);
  } else if (decide_tiny(td{yh, yl, 0.0}, red.e, err, out)) {
    return out;
  }
  return exp_slow(x);
}

}  // namespace deviates::maths
