// tan(x), correctly rounded on [-3.1416, 3.1416].
//
// Reduction: k = nearest integer to |x| 2/pi, y = |x| - k pi/2, |y| <= pi/4;
// tan|x| = tan y for even k and -1/tan y for odd k. pi/2 is split into five
// words of at most 33 bits (exact products with k < 2^21) and a full sixth;
// the remainder is 2^-231. The closest doubles to pi/2 and pi lie 2^-53.9
// and 2^-52.9 away, so on [0, 3.1416] |y| >= 2^-54 for k != 0, and y must be
// good to about 2^-150 absolute; the reductions below keep every step exact
// until the last few words.
//
// Then y = a + t with a = j/128, |t| <= 1/256, tan a from a table, and
//   tan y = (tan a + tan t) / (1 - tan a tan t),
// with numerator and denominator swapped for odd k. tan a >= 2 |tan t| for
// j >= 1, so the numerator cancels by at most a factor 2, and the
// denominator not at all.
#include <cstdint>

#include "bits.h"
#include "double_double.h"
#include "exact_maths.h"
#include "rounding.h"
#include "tan_tables.h"
#include "triple_double.h"

namespace deviates::maths {

using namespace detail;
using namespace tables;

namespace {

// Relative error of the fast stage: proven below kTanFastProvenError in the
// comments of tan() below (worst measured 2^-102.9); the rounding test is
// given 2^6 times that, which also covers the 2^-53 |lo + err| margin that
// decide() asks of it.
constexpr double kTanFastProvenError = 0x1p-95;
constexpr double kTanFastError = 0x1p-89;
static_assert(kTanFastError > kTanFastProvenError);

// y = |x| - k pi/2 as a triple-double, for 1 <= k < 2^21. |x| - k kPiOver2_1 is
// exact (Sterbenz), so is the first two_sum; each td_add then loses 2^-155 of
// its larger operand, and while |y| is large these are relative to y, while
// when y is small the larger operand is k kPiOver2_i itself, below 2^-48.
td tan_reduce_td(double ax, double kd) {
  double a1 = ax - kd * kPiOver2_1;
  double b, eb;
  two_sum(a1, -kd * kPiOver2_2, b, eb);
  td y = {b, eb, 0.0};
  y = td_add(y, -kd * kPiOver2_3);
  y = td_add(y, -kd * kPiOver2_4);
  y = td_add(y, -kd * kPiOver2_5);
  y = td_add(y, -kd * kPiOver2_6);
  return y;
}

// Returns true with the result in out when x needs no reduction.
inline bool tan_edge(double x, double ax, double& out) {
  if (!(ax <= 0x1p20)) {
    out = (x == x) ? quiet_nan() : x;
    return true;
  }
  if (ax < 0x1p-27) {  // tan x = x (1 + x^2/3 + ...), x^2/3 < 2^-55.5: rounds to x
    out = x;
    return true;
  }
  return false;
}

double tan_slow(double x, double ax) {
  double kd = (ax * kTwoOverPi + kRound) - kRound;
  int k = static_cast<int>(kd);
  td y = k == 0 ? td{ax, 0.0, 0.0} : tan_reduce_td(ax, kd);
  bool negative = x < 0.0;
  if (y.h < 0.0) {
    y = td_neg(y);
    negative = !negative;
  }
  bool odd = (k & 1) != 0;
  if (odd) negative = !negative;
  double jd = (y.h * 128.0 + kRound) - kRound;
  int j = static_cast<int>(jd);
  td t = td_add(y, -jd * 0x1p-7);
  // tan t by Taylor in z = t^2 up to t^19; the first term left out is below
  // 2^-173 |t|.
  td z = td_mul(t, t);
  td acc = row(kTanCoef[9]);
  for (int n = 8; n >= 0; --n) acc = td_add(row(kTanCoef[n]), td_mul(z, acc));
  td tau = td_mul(t, acc);
  td ta = row(kTanT[j]);
  td num = td_add(ta, tau);
  td den = td_add(td{1.0, 0.0, 0.0}, td_neg(td_mul(ta, tau)));
  td q = odd ? td_div(den, num) : td_div(num, den);
  double out;
  decide_td(q, kAccurateError * q.h, out);
  return negative ? -out : out;
}

}  // namespace

double detail::tan_accurate(double x) {
  double ax = from_bits(to_bits(x) & 0x7fffffffffffffffULL);
  double out;
  if (tan_edge(x, ax, out)) return out;
  return tan_slow(x, ax);
}

double tan(double x) {
  double ax = from_bits(to_bits(x) & 0x7fffffffffffffffULL);
  double out;
  if (tan_edge(x, ax, out)) return out;
  double kd = (ax * kTwoOverPi + kRound) - kRound;
  int k = static_cast<int>(kd);

  double yh, yl;
  if (k == 0) {
    yh = ax;
    yl = 0.0;
  } else if (k <= 2) {
    // The products are exact. a1 is a multiple of 2^-53 and k kPiOver2_2 of
    // 2^-66, so b is exact whenever |b| < 2^-13 (then eb == 0); likewise h
    // whenever |h| < 2^-44. What is left, the last words and the error terms,
    // is rounded in double: at most 2^-155 absolute when y is small, 2^-106
    // relative when it is not; with |y| >= 2^-54, below 2^-101 relative.
    double a1 = ax - kd * kPiOver2_1;
    double b, eb, h, l;
    two_sum(a1, -kd * kPiOver2_2, b, eb);
    two_sum(b, -kd * kPiOver2_3, h, l);
    l += (eb - kd * kPiOver2_4) - kd * kPiOver2_5;
    two_sum(h, l, yh, yl);
  } else {
    td y = tan_reduce_td(ax, kd);
    yh = y.h;
    yl = y.m + y.l;
  }
  bool negative = x < 0.0;
  if (yh < 0.0) {
    yh = -yh;
    yl = -yl;
    negative = !negative;
  }
  bool odd = (k & 1) != 0;
  if (odd) negative = !negative;

  // t = y - j/128: yh - j/128 is exact (Sterbenz for j >= 1).
  double jd = (yh * 128.0 + kRound) - kRound;
  int j = static_cast<int>(jd);
  double th, tl;
  two_sum(yh - jd * 0x1p-7, yl, th, tl);

  // tan t = t + t D,  D = z (C3 + z (C5 + z V)),  z = t^2,
  // V = C7 + z (C9 + z (C11 + z C13)) in double. With |t| <= 2^-8 the first
  // term left out, C15 t^15, is below 2^-110 |t|. The t^3 and t^5 terms need
  // more than double precision (their coefficients alone are inexact by
  // 2^-56), so C3 and C5 are double-doubles and the products z A, z B and t D
  // double-double products; V and z V carry errors below 2^-110 |t|. tau is
  // within 2^-102 |t|.
  double zh, zl;
  two_prod(th, th, zh, zl);
  zl += 2.0 * th * tl;
  double V = kTanCoef[3][0] + zh * (kTanCoef[4][0] + zh * (kTanCoef[5][0] + zh * kTanCoef[6][0]));
  double ah, al;
  fast_two_sum(kTanCoef[2][0], zh * V, ah, al);
  al += kTanCoef[2][1] + zl * V;
  double p, q;
  two_prod(zh, ah, p, q);
  q += zh * al + zl * ah;
  double bh, bl;
  fast_two_sum(kTanCoef[1][0], p, bh, bl);
  bl += kTanCoef[1][1] + q;
  double dh, dl;
  two_prod(zh, bh, dh, dl);
  dl += zh * bl + zl * bh;
  double u, v;
  two_prod(th, dh, u, v);
  v += th * dl + tl * dh;
  double tauh, taul;
  fast_two_sum(th, u, tauh, taul);
  taul += tl + v;

  // Numerator tan a + tau (2^-101 after the cancellation by at most 2),
  // denominator 1 - tan a tau (2^-104).
  const double* T = kTanT[j];
  double nh, nl;
  two_sum(T[0], tauh, nh, nl);
  nl += T[1] + taul;
  double w, wl;
  two_prod(T[0], tauh, w, wl);
  wl += T[0] * taul + T[1] * tauh;
  double mh, ml;
  fast_two_sum(1.0, -w, mh, ml);
  ml -= wl;
  if (odd) {
    double sh = nh, sl = nl;
    nh = mh;
    nl = ml;
    mh = sh;
    ml = sl;
  }

  // Quotient: q1 = fl(n/m); n - q1 m is formed exactly to first order
  // (nh - ph is exact, Sterbenz) and its correction q2 costs 2^-104.
  // Conditioning: a relative error e in y changes tan y by at most
  // e 2y / sin 2y <= 1.6 e. Total below 2^-95.
  double q1 = nh / mh;
  double pp, pe;
  two_prod(q1, mh, pp, pe);
  double rem = (((nh - pp) - pe) + nl) - q1 * ml;
  double q2 = rem / mh;
  if (decide(q1, q2, kTanFastError * q1, out)) return negative ? -out : out;
  return tan_slow(x, ax);
}

}  // namespace deviates::maths
