// The tail bound of the rejection methods: for one (n, p), integer limits
// [low, high] outside which a candidate k is rejected whatever its uniform,
// so that its exponent (two log-gamma lookups, which far from the mean miss
// their tables) and its acceptance test need not be made. The acceptance
// uniform is still drawn.
//
// Outside the limits the computed bound t of the acceptance test, with every
// rounding the methods make, lies below the smallest uniform the generator
// returns, so u > t for every u (docs/maths.md, The tail bound, and
// deviates/proofs/tail_proof.cpp, which checks its premises). In short:
// ln P(k) <= -n KL(k/n || p) for the binomial probability P(k), and
// KL(q || p) >= (q - p)^2 / (2 max_{x between p and q} x (1 - x)); the
// computed exponent exceeds ln P(k) by at most a rounding allowance that
// depends on n and the logs of p and 1 - p alone; and 1.2 s (1 + y y) is at
// most 1.2 (s + (n + 1)^2 / s) for every candidate in range. So t lies below
// the smallest uniform wherever n KL(k/n || p) >= T, with T the sum of the
// logs of those factors and the allowance, and that holds for
// |k - np| >= D with D the root of a quadratic in closed form.
//
// The limits are a pure function of the frame, and their own roundings
// (all in double, each of relative error below 2^-50) are covered by
// margins many orders of magnitude larger: a factor 1.01 on the rounding
// allowance, 0.01 on T, 2^-20 on the mean, 2^-30 on D and one count on
// each limit.
#ifndef BNLDEV_DEVIATES_TAIL_BOUND_H
#define BNLDEV_DEVIATES_TAIL_BOUND_H

#include <cmath>
#include <cstdint>

#include "maths/exact_maths.h"

namespace deviates {

// A candidate k is beyond the limits, and rejected, where k < low or
// k > high. low = 0 and high = n where the bound rejects nothing.
struct TailLimits {
  std::int64_t low;
  std::int64_t high;
  bool beyond(std::int64_t k) const { return k < low || k > high; }
};

// An upper bound of ln(2 / u_min) + ln(1.2 (1 + 10^-4)), u_min =
// uniform_of(1) = single(1 / (2^31 - 1)) = 2^-31 the smallest uniform:
// 22.18071 + 0.18242 = 22.36313 (tail_proof.cpp checks it with maths::log).
constexpr double tail_constant = 22.364;

// The rounding allowance of a method's computed exponent: its operations'
// unit roundoff, and the relative error of its log-gamma lookups.
struct TailRounding {
  double unit;   // 2^-24 in single, 2^-53 in double
  double table;  // 2^-24 + 2^-39 in single, 2^-40 in double
};
constexpr TailRounding tail_single_rounding{0x1p-24, 0x1p-24 + 0x1p-39};
constexpr TailRounding tail_double_rounding{0x1p-53, 0x1p-40};

// The limits for n trials with mean m (the method's rounding of n p, within
// 2^-23 of it relatively), half-width s, ln(n!) as the method's table gives
// it (oldg) and the method's logs of p and 1 - p.
inline TailLimits tail_limits(std::int64_t n, double m, double s, double oldg, double plog,
                              double pclog, const TailRounding& rounding) {
  const double en = static_cast<double>(n);
  const double abs_plog = -plog;
  const double abs_pclog = -pclog;
  const double larger_log = abs_plog > abs_pclog ? abs_plog : abs_pclog;
  const double weighted_log = 3.0 * abs_plog > 2.0 * abs_pclog ? 3.0 * abs_plog : 2.0 * abs_pclog;
  constexpr double ln2 = 0.6931471805599453;
  // The rounding allowance: the lookups' errors and the first difference
  // (unit + 2 table) ln(n!); the operations on ln C(n, k), k ln p and
  // (n - k) ln(1 - p) (3 n ln 2 + n max(3 |ln p|, 2 |ln(1 - p)|)); the
  // roundings of the two logs and of 1 - p (n (max |log| + 1)); all times
  // the unit.
  const double allowance =
      1.01 * ((rounding.unit + 2.0 * rounding.table) * oldg +
              rounding.unit * en * (3.0 * ln2 + weighted_log + larger_log + 1.0)) +
      0.001;
  const double reach = (en + 1.0) * (en + 1.0);
  const double envelope = maths::log(s + reach / s);
  const double t = tail_constant + envelope + allowance + 0.01;
  // np within [mean_low, mean_high], and p and 1 - p between their ratios
  // to n.
  const double mean_low = m * (1.0 - 0x1p-20);
  const double mean_high = m * (1.0 + 0x1p-20);
  const double p_high = mean_high / en;
  const double q_high = 1.0 - mean_low / en;
  const double variance = mean_high * q_high;
  // n KL >= t from np - d_low down and from np + d_high up.
  const double linear_low = t * p_high;
  const double linear_high = t * q_high;
  const double quadratic = 2.0 * t * variance;
  // (__builtin_sqrt is the instruction at every optimisation level.)
  const double d_low =
      (linear_low + __builtin_sqrt(linear_low * linear_low + quadratic)) * (1.0 + 0x1p-30);
  const double d_high =
      (linear_high + __builtin_sqrt(linear_high * linear_high + quadratic)) * (1.0 + 0x1p-30);
  const double low = mean_low - d_low - 1.0;
  const double high = mean_high + d_high + 1.0;
  // Truncation is the floor here: low is taken only where positive, high
  // only below n.
  return {low > 0.0 ? static_cast<std::int64_t>(low) : 0,
          high < en ? static_cast<std::int64_t>(high) : n};
}

// The bound is used from 2^16 trials on. Below, every argument of a run's
// lookups, k + 1 and n - k + 1, lies below 2^16 + 1 and the upper side is
// not shifted (rejection_shared.h), so no two take the same slot of the 2^17
// and every lookup hits once the run has made it: the bound would save a
// little arithmetic and cost about as much in its tests.
constexpr std::int64_t tail_smallest_n = std::int64_t{1} << 16;

// Whether a candidate is to be looked at against the limits: more than 4 s
// from the mean (the limits lie at least sqrt(2 T v), about 4.7 s, from
// it). A filter alone: which candidates it passes changes no result.
inline bool tail_far(double k, double m, double s) {
  const double distance = k > m ? k - m : m - k;
  return distance > 4.0 * s;
}

}  // namespace deviates

#endif
