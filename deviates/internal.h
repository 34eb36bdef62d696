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

// The same two functions through bounded tables of the values already
// computed for whole arguments (x = k + 1 for a count k, the only arguments
// the rejection methods pass); any other argument is computed as above. The
// functions are pure, so the tables never change a result. Each precision
// has one table per side of the rejection methods' ln(k!) + ln((n - k)!):
// the lower arguments k + 1 cluster about the mean and the upper ones
// n - k + 1 about n less it, and in one table the two clusters evict each
// other wherever they fall on the same entries. One entry per argument
// modulo the table size, tagged with the argument (0, which no argument
// takes, marks an empty entry); 512 KiB per side in single and 1 MiB in
// double, 3 MiB in all, static (gammaln.cpp).
constexpr unsigned gammaln_table_bits = 16;
constexpr std::uint32_t gammaln_table_mask = (1U << gammaln_table_bits) - 1;
enum GammalnSide : unsigned { gammaln_lower = 0, gammaln_upper = 1 };
struct GammalnEntry {
  std::uint32_t k;
  float value;
};
struct GammalnDoubleEntry {
  std::uint32_t k;
  double value;
};
extern GammalnEntry gammaln_table[2][1U << gammaln_table_bits];
extern GammalnDoubleEntry gammaln_double_table[2][1U << gammaln_table_bits];
float gammaln_fill(GammalnSide side, std::uint32_t k);
double gammaln_double_fill(GammalnSide side, std::uint32_t k);

// gammaln(k) and gammaln_double(k) for a whole k from 1 to 2^24 (2^32 - 1),
// which the caller knows to be whole and in range, through the table of
// the side given.
template <GammalnSide side>
inline float gammaln_of_whole(std::uint32_t k) {
  const GammalnEntry& entry = gammaln_table[side][k & gammaln_table_mask];
  return entry.k == k ? entry.value : gammaln_fill(side, k);
}

template <GammalnSide side>
inline double gammaln_of_whole_double(std::uint32_t k) {
  const GammalnDoubleEntry& entry = gammaln_double_table[side][k & gammaln_table_mask];
  return entry.k == k ? entry.value : gammaln_double_fill(side, k);
}

// Any argument: the whole ones in range through the table of the upper side
// (n + 1, the argument of ln(n!), is its largest).
inline float gammaln_whole(float x) {
  // Whole arguments from 1 to 2^24 (all are exact singles); NaN fails.
  if (x >= 1.0F && x <= 16777216.0F) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<float>(k) == x) {
      return gammaln_of_whole<gammaln_upper>(k);
    }
  }
  return gammaln(x);
}

inline double gammaln_whole_double(double x) {
  // Whole arguments from 1 to 2^32 - 1.
  if (x >= 1.0 && x <= 4294967295.0) {
    const auto k = static_cast<std::uint32_t>(x);
    if (static_cast<double>(k) == x) {
      return gammaln_of_whole_double<gammaln_upper>(k);
    }
  }
  return gammaln_double(x);
}

}  // namespace deviates

#endif
