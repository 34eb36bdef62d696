// Routines of the deviate module that are private to it: not exported from
// the plug-in, declared here so that tests can reach them.
#ifndef BNLDEV_DEVIATES_INTERNAL_H
#define BNLDEV_DEVIATES_INTERNAL_H

#include <cstdint>

namespace deviates {

// Uniform deviate in (0, 1) from the minimal-standard generator behind a
// 32-entry shuffle table. A state of zero or below rebuilds the table.
float ran1(std::int32_t& state);

// ln Gamma(x) for x > 0, Lanczos series, evaluated in double and rounded to
// single.
float gammaln(float x);

// The same series evaluated and returned in double, for trial counts that
// single precision can no longer count.
double gammaln_double(double x);

}  // namespace deviates

#endif
