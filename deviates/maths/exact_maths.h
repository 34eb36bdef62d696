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
// Each function runs in two stages. The fast stage evaluates in double-double
// arithmetic (a value carried as an unevaluated sum hi + lo of two doubles)
// with a proven relative error below 2^-93, and then asks whether that error
// could move the result across a rounding boundary. It almost never can (the
// odds are about 2^-35 per call); when it can, the accurate stage evaluates
// again in triple-double arithmetic, error below 2^-148, which settles every
// argument the functions can meet: exhaustive searches for the hardest cases
// of these functions in double precision find none that needs more than about
// 2^-120. EXACT_MATHS.md gives the method and its checks.
//
// One source per function (exp.cpp, log.cpp, tan.cpp), each with the
// generated tables it uses (exp_tables.h, ...; made by make_tables.cpp); the
// error-free transformations (double_double.h), the triple-double arithmetic
// (triple_double.h) and the rounding tests (rounding.h) are shared.
//
// The sources must be compiled with strict IEEE double evaluation: no fused
// multiply-add contraction (-ffp-contract=off), no -ffast-math, and on 32-bit
// x86 SSE2 arithmetic (-msse2 -mfpmath=sse); they refuse to build otherwise
// where the compiler lets them tell.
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
