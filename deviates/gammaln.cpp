// ln Gamma(x) by the Lanczos approximation with gamma = 5 and a six-term
// series. The rejection method takes ln(k!) as gammaln(k + 1).
//
// Stability rule: the values returned are frozen; the coefficients, the
// constants and the order of every operation below are part of the results.

#include "internal.h"
#include "maths.h"

namespace deviates {
namespace {

constexpr double cof[6] = {76.18009172947146,     -86.50532032941677,
                           24.01409824083091,     -1.231739572450155,
                           0.1208650973866179e-2, -0.5395239384953e-5};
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

// Tables of the log-gamma values of whole arguments already computed, one
// entry per argument k modulo the table size, tagged with k (0, which no
// argument takes, marks an empty entry). The rejection method's arguments
// cluster around the mean and around n minus it, so a few hundred thousand
// entries hold all that recur; the others are computed each time. 1 MiB
// each, static.
namespace deviates {
namespace {

constexpr unsigned table_bits = 17;
constexpr std::uint32_t table_mask = (1U << table_bits) - 1;

struct SingleEntry {
  std::uint32_t k;
  float value;
};
SingleEntry single_table[1U << table_bits];

struct DoubleEntry {
  std::uint32_t k;
  double value;
};
DoubleEntry double_table[1U << table_bits];

}  // namespace

float gammaln_whole(float x) {
  // Whole arguments from 1 to 2^24 (all are exact singles); NaN fails.
  if (x >= 1.0F && x <= 16777216.0F) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<float>(k) == x) {
      SingleEntry& entry = single_table[k & table_mask];
      if (entry.k != k) {
        entry.value = gammaln(x);
        entry.k = k;
      }
      return entry.value;
    }
  }
  return gammaln(x);
}

double gammaln_whole_double(double x) {
  // Whole arguments from 1 to 2^32 - 1.
  if (x >= 1.0 && x <= 4294967295.0) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<double>(k) == x) {
      DoubleEntry& entry = double_table[k & table_mask];
      if (entry.k != k) {
        entry.value = gammaln_double(x);
        entry.k = k;
      }
      return entry.value;
    }
  }
  return gammaln_double(x);
}

}  // namespace deviates
