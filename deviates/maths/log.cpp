// log(x), correctly rounded for every positive double.
//
// x = 2^E m with m in [0.7068, 1.4136): the bit pattern of x less that of
// the lower end, kLogOff, gives E in its top bits and a table index i in the
// next ten. Entry i holds c ~ 1/mid(i) (any double will do) and
// -log(c) as a triple-double; entry 600 is the interval around 1, with c = 1
// and log(c) = 0. Then m c = p + pe exactly (two_prod), p - 1 is exact
// (p is within 2^-11 of 1: Sterbenz), and
//   log x = E ln2 - log(c) + log1p(r),  r = (p - 1) + pe,  |r| < 2^-11.
// Intervals are 2^-11 wide below 1 and 2^-10 above, so |r| <= 2^-11 (1 +
// 2^-40) on both sides.
//
// Nothing cancels badly: for E != 0 the sum exceeds 0.34 |E|; for E == 0
// and i != 600, log m lies within a factor 2 of -log c; for i == 600 the
// result is log1p(r) alone, computed to a relative error.
#include <cstdint>

#include "bits.h"
#include "double_double.h"
#include "exact_maths.h"
#include "log_reduction.h"
#include "log_tables.h"
#include "rounding.h"
#include "triple_double.h"

namespace deviates::maths {

using namespace detail;
using namespace tables;

namespace {

// Relative error of the fast stage: proven below kLogFastProvenError in the
// comments of log() below (worst measured 2^-95.4); the rounding test is
// given 2^4 times that, which also covers the 2^-53 |lo + err| margin that
// decide() asks of it.
constexpr double kLogFastProvenError = 0x1p-93;
constexpr double kLogFastError = 0x1p-89;
static_assert(kLogFastError > kLogFastProvenError);

// Returns true with the result in out for everything but positive finite x.
inline bool log_edge(double x, double& out) {
  std::uint64_t ix = to_bits(x);
  if (ix - 1 < 0x7fefffffffffffffULL) return false;  // 0 < x < +inf
  if (!(x == x)) {
    out = x;
  } else if (x == 0.0) {
    out = -infinity();
  } else if (x > 0.0) {
    out = x;  // +inf
  } else {
    out = quiet_nan();
  }
  return true;
}

double log_slow(double x) {
  log_reduced red = log_reduce(x);
  double c = kLogC[red.i];
  double p, pe;
  two_prod(red.m, c, p, pe);
  td r = renorm(p - 1.0, pe, 0.0);  // exact
  // log1p(r) by Taylor to degree 14: the first term left out is below
  // 2^-154 |r| for |r| <= 2^-11.
  td acc = row(kLogCoef[14]);
  for (int n = 13; n >= 1; --n) acc = td_add(row(kLogCoef[n]), td_mul(r, acc));
  td poly = td_mul(r, acc);
  double E = red.E;
  // |E| < 2^11 and kLn2_1..3 have 42 bits: three exact products.
  td eln2 = td_add(renorm(E * kLn2_1, E * kLn2_2, E * kLn2_3), E * kLn2_4);
  td y = td_add(td_add(eln2, row(kLogT[red.i])), poly);
  double out;
  decide_td(y, kAccurateError * (y.h > 0.0 ? y.h : -y.h), out);
  return out;
}

}  // namespace

double detail::log_accurate(double x) {
  double out;
  if (log_edge(x, out)) return out;
  return log_slow(x);
}

double log(double x) {
  double out;
  if (log_edge(x, out)) return out;
  log_reduced red = log_reduce(x);
  double c = kLogC[red.i];
  double p, pe;
  two_prod(red.m, c, p, pe);
  // p - 1 is zero or a multiple of ulp(p) >= 2 |pe|: fast_two_sum applies.
  double rh, rl;
  fast_two_sum(p - 1.0, pe, rh, rl);

  // log1p(r) = r - r^2/2 + r^3 S,  S = 1/3 - r/4 + r^2 Q,
  // Q = 1/5 - r/6 + r^2/7 - r^3/8 + r^4/9 (plain double, from rh).
  // The first term left out, r^10/10, is below 2^-102 |r|. S needs about
  // 2^-70: 1/3 - rh/4 is formed exactly, the rest (below 2^-24) in double
  // costs 2^-77. r^2, r^3 and r^3 S are double-double products (2^-104
  // each). The result is within 2^-100 |r|.
  double qh, ql;
  two_prod(rh, rh, qh, ql);
  ql += 2.0 * rh * rl;
  double Q =
      kLogCoef[5][0] +
      rh * (kLogCoef[6][0] + rh * (kLogCoef[7][0] + rh * (kLogCoef[8][0] + rh * kLogCoef[9][0])));
  double sh, sl;
  fast_two_sum(kLogCoef[3][0], -0.25 * rh, sh, sl);
  sl += (kLogCoef[3][1] - 0.25 * rl) + qh * Q;
  double ch, cl;
  two_prod(qh, rh, ch, cl);
  cl += qh * rl + ql * rh;
  double dh, dl;
  two_prod(ch, sh, dh, dl);
  dl += ch * sl + cl * sh;
  double ph, pl, pt;
  fast_two_sum(rh, -0.5 * qh, ph, pl);
  fast_two_sum(ph, dh, ph, pt);
  pl += ((pt + rl) - 0.5 * ql) + dl;

  // E ln2 - log(c) + log1p(r). E kLn2_1 and E kLn2_2 are exact; the low
  // words are summed in double, where the largest, E kLn2_2 < 2^-33 |E|,
  // costs 2^-86 |E| against a result above 0.34 |E|; -log c to 2^-106 costs
  // 2^-105 against a result at least half its size. Below 2^-93 in all.
  double E = red.E;
  const double* T = kLogT[red.i];
  double s1, e1, s2, e2;
  two_sum(E * kLn2_1, T[0], s1, e1);
  two_sum(s1, ph, s2, e2);
  double low = ((e1 + e2) + (E * kLn2_2 + T[1])) + (pl + E * kLn2_3);
  double yh, yl;
  fast_two_sum(s2, low, yh, yl);
  if (decide(yh, yl, kLogFastError * (yh > 0.0 ? yh : -yh), out)) return out;
  return log_slow(x);
}

}  // namespace deviates::maths
