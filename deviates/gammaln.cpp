// ln Gamma(x) by the Lanczos approximation with gamma = 5 and a six-term
// series. The rejection method takes ln(k!) as gammaln(k + 1).
//
// Stability rule: the values returned are frozen; the coefficients, the
// constants and the order of every operation below are part of the results.

#include "internal.h"
#include "maths/exact_maths.h"

namespace deviates {
namespace {

constexpr double cof[6] = {76.18009172947146,  -86.50532032941677,    24.01409824083091,
                           -1.231739572450155, 0.1208650973866179e-2, -0.5395239384953e-5};
constexpr double series_start = 1.000000000190015;
// Taken as a literal: sqrt of the double nearest 2 pi is one ulp lower.
constexpr double sqrt_two_pi = 2.5066282746310005;

// The series in double from the exactly widened argument; every step is a
// single double operation, none fused.
inline double lanczos(double x) {
  double y = x;
  double h = x + 5.5;
  h -= (x + 0.5) * maths::log(h);
  double s = series_start;
  for (const double c : cof) {
    y += 1.0;
    s += c / y;
  }
  return maths::log((sqrt_two_pi * s) / x) - h;
}

}  // namespace

float gammaln(float x) { return static_cast<float>(lanczos(x)); }

double gammaln_double(double x) { return lanczos(x); }

}  // namespace deviates

// The tables of internal.h: filled on the first use of each argument.
namespace deviates {

GammalnEntry gammaln_table[1U << gammaln_table_bits];
GammalnDoubleEntry gammaln_double_table[1U << gammaln_table_bits];

float gammaln_fill(std::uint32_t k, std::uint32_t slot) {
  GammalnEntry& entry = gammaln_table[slot];
  entry.value = gammaln(static_cast<float>(k));
  entry.k = k;
  return entry.value;
}

double gammaln_double_fill(std::uint32_t k, std::uint32_t slot) {
  GammalnDoubleEntry& entry = gammaln_double_table[slot];
  entry.value = gammaln_double(static_cast<double>(k));
  entry.k = k;
  return entry.value;
}

}  // namespace deviates
