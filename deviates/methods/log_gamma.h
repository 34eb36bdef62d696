// Routines of the deviate module that are private to it: not exported from
// the plug-in, declared here so that tests can reach them.
#ifndef BNLDEV_DEVIATES_METHODS_LOG_GAMMA_H
#define BNLDEV_DEVIATES_METHODS_LOG_GAMMA_H

#include <cstdint>

namespace deviates {

// ln Gamma(x) for x > 0, Lanczos series, evaluated in double and rounded to
// single.
float gammaln(float x);

// gammaln(x) decided from brackets of the series' two logs, where their ends
// give one single (true, the value in value); gammaln takes it first.
bool gammaln_from_brackets(float x, float& value);

// The same series evaluated and returned in double, for trial counts that
// single precision can no longer count.
double gammaln_double(double x);

// The same two functions through bounded tables of the values already
// computed for whole arguments (x = k + 1 for a count k, the only arguments
// the rejection methods pass); any other argument is computed as above.
// The functions are pure, so the tables never change a result. One entry
// per slot, tagged with the argument it holds (0, which no argument takes,
// marks an empty entry, so that an all-zero table is empty): an argument k
// is looked for in slot (k + shift) mod 2^17 alone, and a shift of 0 serves
// every caller but the upper side of the rejection methods
// (rejection_shared.h), whose arguments it moves to the other half of the
// table. 1 MiB and 2 MiB; each rejection method's state holds its own.
constexpr unsigned gammaln_table_bits = 17;
constexpr std::uint32_t gammaln_table_mask = (1U << gammaln_table_bits) - 1;
struct GammalnEntry {
  std::uint32_t k;
  float value;
};
struct GammalnDoubleEntry {
  std::uint32_t k;
  double value;
};
struct GammalnTable {
  GammalnEntry entries[1U << gammaln_table_bits] = {};
};
struct GammalnDoubleTable {
  GammalnDoubleEntry entries[1U << gammaln_table_bits] = {};
};
float gammaln_fill(GammalnTable& table, std::uint32_t k, std::uint32_t slot);
double gammaln_double_fill(GammalnDoubleTable& table, std::uint32_t k, std::uint32_t slot);

// gammaln(k) and gammaln_double(k) for a whole k from 1 to 2^24 (2^32 - 1),
// which the caller knows to be whole and in range, through slot
// (k + shift) mod 2^17.
inline float gammaln_of_whole(GammalnTable& table, std::uint32_t k, std::uint32_t shift = 0) {
  const std::uint32_t slot = (k + shift) & gammaln_table_mask;
  const GammalnEntry& entry = table.entries[slot];
  return entry.k == k ? entry.value : gammaln_fill(table, k, slot);
}

inline double gammaln_of_whole_double(GammalnDoubleTable& table, std::uint32_t k,
                                      std::uint32_t shift = 0) {
  const std::uint32_t slot = (k + shift) & gammaln_table_mask;
  const GammalnDoubleEntry& entry = table.entries[slot];
  return entry.k == k ? entry.value : gammaln_double_fill(table, k, slot);
}

inline float gammaln_whole(GammalnTable& table, float x) {
  // Whole arguments from 1 to 2^24 (all are exact singles); NaN fails.
  if (x >= 1.0F && x <= 16777216.0F) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<float>(k) == x) {
      return gammaln_of_whole(table, k);
    }
  }
  return gammaln(x);
}

inline double gammaln_whole_double(GammalnDoubleTable& table, double x) {
  // Whole arguments from 1 to 2^32 - 1.
  if (x >= 1.0 && x <= 4294967295.0) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<double>(k) == x) {
      return gammaln_of_whole_double(table, k);
    }
  }
  return gammaln_double(x);
}

}  // namespace deviates

#endif
