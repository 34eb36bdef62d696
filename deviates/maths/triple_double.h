// Triple-double arithmetic for the accurate stage of the maths functions. A
// td {h, m, l} stands for the unevaluated sum h + m + l and keeps
// |m| <= ulp(h) and |l| <= ulp(m) after renorm. Each operation below loses
// at most a few units of 2^-155 relative to its largest operand: every step is error-free except
// the final sum of the terms of order 2^-104, whose rounding costs a few 2^-157, and the dropped
// cross terms of order 2^-159.
#ifndef BNLDEV_DEVIATES_MATHS_TRIPLE_DOUBLE_H
#define BNLDEV_DEVIATES_MATHS_TRIPLE_DOUBLE_H

#include "double_double.h"

namespace deviates::maths::detail {

struct td {
  double h, m, l;
};

// An error-free renormalisation of a + b + c with |a| >= |b| >= |c| roughly.
inline td renorm(double a, double b, double c) {
  double s1, e1, h, e2, m, l;
  two_sum(b, c, s1, e1);
  two_sum(a, s1, h, e2);
  two_sum(e2, e1, m, l);
  fast_two_sum(h, m, h, m);  // |m| <= ulp(h) here, or h == 0
  two_sum(m, l, m, l);
  return {h, m, l};
}

inline td td_add(const td& a, const td& b) {
  double s, e, t, f, t2, g;
  two_sum(a.h, b.h, s, e);
  two_sum(a.m, b.m, t, f);
  two_sum(e, t, t2, g);
  double rest = ((f + g) + a.l) + b.l;
  return renorm(s, t2, rest);
}

inline td td_add(const td& a, double b) { return td_add(a, td{b, 0.0, 0.0}); }

inline td td_neg(const td& a) { return {-a.h, -a.m, -a.l}; }

inline td td_mul(const td& a, const td& b) {
  double p, e, q1, f1, q2, f2, s, g1, s2, g2;
  two_prod(a.h, b.h, p, e);
  two_prod(a.h, b.m, q1, f1);
  two_prod(a.m, b.h, q2, f2);
  two_sum(q1, q2, s, g1);
  two_sum(e, s, s2, g2);
  double rest = (((f1 + f2) + (g1 + g2)) + (a.h * b.l + a.l * b.h)) + a.m * b.m;
  return renorm(p, s2, rest);
}

inline td td_mul(const td& a, double b) { return td_mul(a, td{b, 0.0, 0.0}); }

// a / b by three Newton corrections of the quotient of the leading words.
// The remainders a - q b lose nothing but the 2^-155 |a| of the td
// operations, so the quotient is good to a few 2^-153.
inline td td_div(const td& a, const td& b) {
  double q1 = a.h / b.h;
  td r = td_add(a, td_neg(td_mul(b, q1)));
  double q2 = r.h / b.h;
  r = td_add(r, td_neg(td_mul(b, q2)));
  double q3 = r.h / b.h;
  return renorm(q1, q2, q3);
}

// A row {h, m, l} of a generated table as a td.
inline td row(const double (&t)[3]) { return {t[0], t[1], t[2]}; }

}  // namespace deviates::maths::detail

#endif
