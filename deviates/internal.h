// Routines of the deviate module that are private to it: not exported from
// the plug-in, declared here so that tests can reach them.
#ifndef BNLDEV_DEVIATES_INTERNAL_H
#define BNLDEV_DEVIATES_INTERNAL_H

#include <cstdint>

namespace deviates {

// Uniform deviate in (0, 1) from the minimal-standard generator behind a
// 32-entry shuffle table. A state of zero or below rebuilds the table.
float ran1(std::int32_t& state);

// The generator step x <- 16807 x mod (2^31 - 1) that ran1 makes, for
// 0 <= x <= 2^31 - 1.
std::int32_t minimal_standard_step(std::int32_t x);

// ln Gamma(x) for x > 0, Lanczos series, evaluated in double and rounded to
// single.
float gammaln(float x);

// The same series evaluated and returned in double, for trial counts that
// single precision can no longer count.
double gammaln_double(double x);

// The same two functions through bounded tables of the values already
// computed for whole arguments (x = k + 1 for a count k, the only arguments
// the rejection method passes); any other argument is computed as above.
// The functions are pure, so the tables never change a result.
float gammaln_whole(float x);
double gammaln_whole_double(double x);

// The binomial deviate of bnldev, for the front end inside the library.
float binomial_deviate(float pp, std::int32_t n, std::int32_t* state);

}  // namespace deviates

#endif
