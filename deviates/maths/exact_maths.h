// exp, log and tan for doubles, correctly rounded (round to nearest, ties to
// even) and identical to the bit on every platform: they use nothing but IEEE
// double +, -, * and / in a fixed order, constant tables written out as exact
// literals, and integer work on the bit patterns. No state, no allocation.
//
//   exp  every double; underflows through the subnormals to +0 and overflows
//        to +inf as the exact value rounds. exp(-inf) = +0, exp(+inf) = +inf.
//   log  every positive double, subnormals included; log(1) = +0,
//        log(+-0) = -inf, log(+inf) = +inf, log(x < 0) = NaN.
//   tan  correctly rounded on [-3.1416, 3.1416] (tan is odd) and, outside it,
//        still deterministic and accurate to well within an ulp for
//        |x| <= 2^20; beyond that, and for infinities, NaN.
//
// A quiet NaN argument comes back unchanged (a signalling one may come back
// quieted where the calling convention returns doubles through x87, as on
// i686); an invalid operation returns the quiet NaN with bit pattern
// 0x7ff8000000000000 on every platform.
//
// The method (a double-double fast stage with a rounding test, a
// triple-double accurate stage), its error bounds, its files and its checks:
// EXACT_MATHS.md. The arithmetic the sources must be compiled with:
// docs/maths.md, Strict arithmetic.
#ifndef BNLDEV_DEVIATES_MATHS_EXACT_MATHS_H
#define BNLDEV_DEVIATES_MATHS_EXACT_MATHS_H

namespace deviates::maths {

double exp(double x);
double log(double x);
double tan(double x);

namespace detail {

// The accurate second stage of each function on its own, which the functions
// above call only when their fast stage cannot decide the rounding. Same
// results on the same domains; reachable so that tests can check it over
// many arguments rather than over the few that need it.
double exp_accurate(double x);
double log_accurate(double x);
double tan_accurate(double x);

}  // namespace detail

}  // namespace deviates::maths

#endif
