// ln Gamma(x) by the Lanczos approximation with gamma = 5 and a six-term
// series. The rejection method takes ln(k!) as gammaln(k + 1).
//
// Stability rule: the values returned are frozen; the coefficients, the
// constants and the order of every operation below are part of the results.

#include "maths/exact_maths.h"
#include "maths/log_bracket.h"
#include "methods/log_gamma.h"

namespace deviates {
namespace {

constexpr double cof[6] = {76.18009172947146,  -86.50532032941677,    24.01409824083091,
                           -1.231739572450155, 0.1208650973866179e-2, -0.5395239384953e-5};
constexpr double series_start = 1.000000000190015;
// Taken as a literal: sqrt of the double nearest 2 pi is one ulp lower.
constexpr double sqrt_two_pi = 2.5066282746310005;

// The series sum s of the Lanczos approximation at x.
inline double lanczos_series(double x) {
  double y = x;
  double s = series_start;
  for (const double c : cof) {
    y += 1.0;
    s += c / y;
  }
  return s;
}

// The series in double from the exactly widened argument; every step is a
// single double operation, none fused.
inline double lanczos(double x) {
  double h = x + 5.5;
  h -= (x + 0.5) * maths::log(h);
  const double s = lanczos_series(x);
  return maths::log((sqrt_two_pi * s) / x) - h;
}

}  // namespace

// lanczos(x) rounded to single, deciding first from brackets of its two
// logs. For x > 0 (the brackets are not tried elsewhere) the value is log(a) - (h0 - b log(h0))
// with a, h0 = x + 5.5 and b = x + 0.5 positive, so each rounding of it is non-decreasing in log(a)
// and in log(h0): carried through the same operations, the lower ends of the brackets give a double
// at or below the exact path's and the upper ends one at or above it. Where the two round to the
// same single, that is the exact path's single; elsewhere (near the zeros of ln Gamma at 1 and 2,
// and for a few arguments in 10^4) the exact logs decide. bracket_proof checks every whole argument
// from 1 to 2^24, the ones the tables ask for.
bool gammaln_from_brackets(float x, float& value) {
  const double xd = static_cast<double>(x);
  const double h0 = xd + 5.5;
  const double a = (sqrt_two_pi * lanczos_series(xd)) / xd;
  maths::Bracket log_h0{};
  maths::Bracket log_a{};
  if (xd > 0.0 && maths::log_cheap_bracket(h0, log_h0) && maths::log_cheap_bracket(a, log_a)) {
    const double b = xd + 0.5;
    const double low = log_a.lo - (h0 - b * log_h0.lo);
    const double high = log_a.hi - (h0 - b * log_h0.hi);
    value = static_cast<float>(low);
    return value == static_cast<float>(high);
  }
  return false;
}

float gammaln(float x) {
  float value = 0.0F;
  return gammaln_from_brackets(x, value) ? value
                                         : static_cast<float>(lanczos(static_cast<double>(x)));
}

double gammaln_double(double x) { return lanczos(x); }

}  // namespace deviates

// The tables of log_gamma.h: filled on the first use of each argument.
namespace deviates {

float gammaln_fill(GammalnTable& table, std::uint32_t k, std::uint32_t slot) {
  GammalnEntry& entry = table.entries[slot];
  entry.value = gammaln(static_cast<float>(k));
  entry.k = k;
  return entry.value;
}

double gammaln_double_fill(GammalnDoubleTable& table, std::uint32_t k, std::uint32_t slot) {
  GammalnDoubleEntry& entry = table.entries[slot];
  entry.value = gammaln_double(static_cast<double>(k));
  entry.k = k;
  return entry.value;
}

}  // namespace deviates
