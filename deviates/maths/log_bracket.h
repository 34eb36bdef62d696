// log, cheaply, as a bracket: two doubles lo <= hi between which the
// correctly rounded log of exact_maths.h (log.cpp) is guaranteed to lie (see
// tan_bracket.h for how a bracket is used). The single-precision rejection
// method keeps log p and log(1 - p) rounded to single: where both ends of
// the bracket round to the same single, that single is the exact log's.
//
// Stability rule: as for tan_bracket.h; IEEE double + - * / only, in the
// order written, never fused, and integer work on the bit pattern of x.
#ifndef BNLDEV_DEVIATES_MATHS_LOG_BRACKET_H
#define BNLDEV_DEVIATES_MATHS_LOG_BRACKET_H

#include "bits.h"
#include "bracket.h"
#include "log_reduction.h"
#include "log_tables.h"

namespace deviates::maths {

// |approximation - log(x) correctly rounded| <= log_cheap_bound |approximation|
// for every positive normal x. By the account below the error is under
// 2^-40.9 |log x|; the bound allows seven times that, and the exhaustive
// check over every single in (0, 1) measures it (bracket_proof).
constexpr double log_cheap_bound = 0x1p-38;

// For a positive normal x: the reduction of log.cpp, x = 2^E m, and
//   log x = E ln2 - log(c) + log1p(r),  r = m c - 1,
// with c = kLogC[i] and -log(c) = kLogT[i], but every step in plain double.
//
// m c lies within 2^-11 (1 + 2^-40) of 1, so m c rounds with an error below
// 2^-53 and taking 1 off is exact (Sterbenz): r is within 2^-53 of m c - 1,
// and exact where c = 1 (interval 600, around 1). log1p(r) = r - r^2/2 +
// r^3/3 - r^4/4 leaves out less than r^5/5 (2^-57 |r|), and the Horner steps
// cost a few units of 2^-53 |r|. E kLn2_1 is exact (E < 2^11, kLn2_1 has 42
// bits), E kLn2_2 costs 2^-97 |E| and leaving out kLn2_3 2^-89 |E|; kLogT's
// leading word is within 2^-53 of -log c, and the three sums round once
// each. The result's size keeps these relative: for E != 0, |log x| >
// 0.34 |E| and every term is below 3 |log x|, which puts the sum within
// 2^-50 |log x|; for E = 0 outside interval 600, |m - 1| >= 2^-12, so
// |log x| > 2^-12.01 and half of -log c at least, and the 2^-53 of r is the
// largest error, 2^-40.99 |log x|; in interval 600 the result is log1p(r)
// alone, within a few units of 2^-53 of itself. The approximation is within
// a factor 1 + 2^-40 of log x, so the bound relative to it holds as well.
inline double log_cheap_approximation(double x) {
  const detail::log_reduced red = detail::log_reduce(x);
  const double r = red.m * tables::kLogC[red.i] - 1.0;
  const double log1p_r = r - (r * r) * (0.5 - r * (tables::kLogCoef[3][0] - r * 0.25));
  const double e = red.E;
  const double* const t = tables::kLogT[red.i];
  return (e * tables::kLn2_1 + t[0]) + (e * tables::kLn2_2 + log1p_r);
}

// False (and no bracket) for x not a positive normal double: zero, the
// subnormals, the infinities, negatives and NaN.
inline bool log_cheap_bracket(double x, Bracket& out) {
  if (!(x >= 0x1p-1022 && x <= 0x1.fffffffffffffp+1023)) {
    return false;
  }
  out = bracket_around(log_cheap_approximation(x), log_cheap_bound);
  return true;
}

}  // namespace deviates::maths

#endif
