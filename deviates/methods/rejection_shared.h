// What the methods of the deviate module share: the constants of the
// rejection methods, the bits of a single, the log-factorials of whole
// arguments and the decisions taken from brackets. Included by the method
// headers, which the deviate routines (bnldev.cpp) include in one unit.
#ifndef BNLDEV_DEVIATES_METHODS_REJECTION_SHARED_H
#define BNLDEV_DEVIATES_METHODS_REJECTION_SHARED_H

#include <cstdint>

#include "bit_cast.h"
#include "methods/log_gamma.h"

namespace deviates {

// The double nearest 3.141592654, not the double nearest pi.
constexpr double pi = 3.141592654;
constexpr double envelope_factor = 1.2;

inline std::uint32_t bits_of(float value) { return bit_cast<std::uint32_t>(value); }

// ln(k!) as gammaln(k + 1) and ln((n - k)!) as gammaln(n - k + 1) for the
// rejection methods, through the tables of log_gamma.h; the arguments are
// whole and from 1 to 2^24 (single) or 2^32 - 1 (double). The lower
// arguments k + 1 cluster about m + 1 and the upper ones n - k + 1 about
// n - m + 1. Where these centres lie 2^16 or more apart, the upper side is
// looked up with the shift that puts its centre half the table (2^16 slots)
// from the lower one's, so that the two clusters never take each other's
// slots near their centres. Nearer, as at p = 1/2, where the two sides ask
// for the same arguments, both use the same slots and share the entries.
constexpr std::uint32_t gammaln_half_table = 1U << (gammaln_table_bits - 1);

// What the acceptance tests of candidates in the lanes of registers tell:
// bit i of decided set where lane i's test is decided by its bracket, bit i
// of accepts where the bracket's lower end accepts it.
struct LaneTests {
  int decided;
  int accepts;
};

// The upper side's shift, from n and the whole part of m (0 <= m <= n / 2).
inline std::uint32_t gammaln_upper_shift(std::int64_t n, std::int64_t mean) {
  const std::int64_t apart = n - 2 * mean;  // (n - m + 1) - (m + 1)
  if (apart < static_cast<std::int64_t>(gammaln_half_table)) {
    return 0;
  }
  return static_cast<std::uint32_t>(gammaln_half_table - apart) & gammaln_table_mask;
}

inline float gammaln_of_lower(GammalnTable& table, std::uint32_t k) {
  return gammaln_of_whole(table, k);
}
inline float gammaln_of_upper(GammalnTable& table, std::uint32_t k, std::uint32_t shift) {
  return gammaln_of_whole(table, k, shift);
}
inline double gammaln_of_lower_double(GammalnDoubleTable& table, std::uint32_t k) {
  return gammaln_of_whole_double(table, k);
}
inline double gammaln_of_upper_double(GammalnDoubleTable& table, std::uint32_t k,
                                      std::uint32_t shift) {
  return gammaln_of_whole_double(table, k, shift);
}

// What a bracket [y_low, y_high] of y tells of the single-precision
// candidate floor(single(s y + m)): out of range, in range with the one
// integer k, or not decided.
enum class Candidate { rejected, taken, undecided };

inline Candidate candidate_from(float y_low, float y_high, float s, float m, double upper,
                                std::int32_t& k) {
  const float sy_low = s * y_low;
  const float c_low = sy_low + m;
  const float sy_high = s * y_high;
  const float c_high = sy_high + m;
  if (c_high < 0.0F || static_cast<double>(c_low) >= upper) {
    return Candidate::rejected;
  }
  if (c_low >= 0.0F && static_cast<double>(c_high) < upper &&
      static_cast<std::int32_t>(c_low) == static_cast<std::int32_t>(c_high)) {
    k = static_cast<std::int32_t>(c_low);
    return Candidate::taken;
  }
  return Candidate::undecided;
}

// The same for the double-precision candidate floor(s y + m).
inline Candidate candidate_from_double(double y_low, double y_high, double s, double m,
                                       double upper, std::int64_t& k) {
  const double sy_low = s * y_low;
  const double c_low = sy_low + m;
  const double sy_high = s * y_high;
  const double c_high = sy_high + m;
  if (c_high < 0.0 || c_low >= upper) {
    return Candidate::rejected;
  }
  if (c_low >= 0.0 && c_high < upper &&
      static_cast<std::int64_t>(c_low) == static_cast<std::int64_t>(c_high)) {
    k = static_cast<std::int64_t>(c_low);
    return Candidate::taken;
  }
  return Candidate::undecided;
}

// What a bracket of the acceptance bound tells of u > t: rejected, accepted
// or not decided.
enum class Acceptance { rejected, accepted, undecided };

inline Acceptance acceptance_from(float u, double t_low, double t_high) {
  if (u > static_cast<float>(t_high)) {
    return Acceptance::rejected;
  }
  if (!(u > static_cast<float>(t_low))) {
    return Acceptance::accepted;
  }
  return Acceptance::undecided;
}

inline Acceptance acceptance_from_double(double u, double t_low, double t_high) {
  if (u > t_high) {
    return Acceptance::rejected;
  }
  if (!(u > t_low)) {
    return Acceptance::accepted;
  }
  return Acceptance::undecided;
}

}  // namespace deviates

#endif
