// The rejection method in double precision: for the default methods from
// 2^24 trials on, and for the accurate methods from 25 trials with a mean of
// at least 1.
#ifndef BNLDEV_DEVIATES_REJECTION_METHOD_DOUBLE_H
#define BNLDEV_DEVIATES_REJECTION_METHOD_DOUBLE_H

#include <cmath>
#include <cstdint>

#include "decision_counts.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "method_common.h"
#include "uniform.h"

namespace deviates {

// The double-precision rejection method's state: the same caches as the
// single-precision method's, kept apart so that the two never see each
// other's values.
struct RejectionDoubleState {
  std::int32_t n = -1;
  double en = 0.0;
  double oldg = 0.0;
  float p = -1.0F;
  double pc = 0.0;
  double plog = 0.0;
  double pclog = 0.0;
};

// The rejection method with the same draws in the same order, every working
// value a double: for n from 2^24 on, and in the accurate methods for every
// n from 25 with a mean of at least 1. Its log-factorials are good to about
// 1e-16 relative, so E keeps about 1e-5 absolute even at n = 2^31 - 1. tan
// and exp are bracketed as in the single-precision method; here y is never
// rounded, so the candidate is always decided from the bracket of tan
// unless an integer or an end of the range falls inside it.
inline float rejection_method_double(RejectionDoubleState& state, float p, std::int32_t n,
                                     Draws& draws) {
  if (n != state.n) {
    state.en = n;
    state.oldg = gammaln_whole_double(state.en + 1.0);
    state.n = n;
  }
  if (p != state.p) {
    state.pc = 1.0 - static_cast<double>(p);
    state.plog = maths::log(p);
    state.pclog = maths::log(state.pc);
    state.p = p;
  }
  const double en_double = state.en;
  const double oldg_double = state.oldg;
  const double pc_double = state.pc;
  const double plog_double = state.plog;
  const double pclog_double = state.pclog;
  const double m = en_double * static_cast<double>(p);
  const double s = std::sqrt((m + m) * pc_double);
  const double upper = en_double + 1.0;
  if (!(s == s)) {
    // A NaN p: the first candidate is taken and accepted, a NaN.
    const double theta = pi * draws.next();
    const double y = maths::tan(theta);
    const double sy = s * y;
    const double c = sy + m;
    draws.next();
    return static_cast<float>(c);  // the floor of a NaN is that NaN
  }
  // As in the single-precision method; here y is never rounded, so the
  // candidate is always decided from the bracket of tan unless an integer
  // or an end of the range falls inside it. A candidate in range lies in
  // [0, 2^31], so its floor is its truncation to a 64-bit integer.
  const double spread = envelope_factor * s;
  const std::uint32_t upper_shift = gammaln_upper_shift(n, static_cast<std::int64_t>(m));
  for (;;) {
    double theta = 0.0;
    double y_low = 0.0;
    double y_high = 0.0;
    bool y_exact = false;
    std::int64_t k = 0;
    for (;;) {
      DECISION_COUNT(double_candidates);
      theta = pi * draws.next();
      maths::Bracket tan_theta{};
      if (maths::tan_cheap_bracket(theta, tan_theta)) {
        y_low = tan_theta.lo;
        y_high = tan_theta.hi;
        const Candidate cheap = candidate_from_double(y_low, y_high, s, m, upper, k);
        if (cheap == Candidate::rejected) {
          continue;
        }
        if (cheap == Candidate::taken) {
          break;
        }
        // The same domain: the tight bracket exists where the loose one does.
        DECISION_COUNT(double_cheap_candidate_fallbacks);
        maths::tan_bracket(theta, tan_theta);
        y_low = tan_theta.lo;
        y_high = tan_theta.hi;
        const Candidate tight = candidate_from_double(y_low, y_high, s, m, upper, k);
        if (tight == Candidate::rejected) {
          continue;
        }
        if (tight == Candidate::taken) {
          break;
        }
        DECISION_COUNT(double_candidate_fallbacks);
      }
      y_low = y_high = maths::tan(theta);
      y_exact = true;
      const double sy = s * y_low;
      const double c = sy + m;
      if (!(c < 0.0 || c >= upper)) {
        k = static_cast<std::int64_t>(c);
        break;
      }
    }
    const double c = static_cast<double>(k);

    const double g1 = gammaln_of_lower_double(static_cast<std::uint32_t>(k + 1));
    const double e1 = oldg_double - g1;
    const double rest = en_double - c;
    const double g2 = gammaln_of_upper_double(static_cast<std::uint32_t>(n - k + 1), upper_shift);
    const double e2 = e1 - g2;
    const double cplog = c * plog_double;
    const double e3 = e2 + cplog;
    const double restlog = rest * pclog_double;
    const double e = e3 + restlog;

    const double abs_low = y_low > 0.0 ? y_low : y_high < 0.0 ? -y_high : 0.0;
    const double abs_high = y_high > -y_low ? y_high : -y_low;
    const double yy_low = abs_low * abs_low;
    const double yy_high = abs_high * abs_high;
    const double u = draws.next();
    DECISION_COUNT(double_acceptance_tests);
    maths::Bracket exp_e{};
    if (maths::exp_cheap_bracket(e, exp_e)) {
      const double lorentz_low = spread * (1.0 + yy_low);
      const double lorentz_high = spread * (1.0 + yy_high);
      const Acceptance cheap =
          acceptance_from_double(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
      if (cheap == Acceptance::rejected) {
        continue;
      }
      if (cheap == Acceptance::accepted) {
        return static_cast<float>(c);
      }
      // The same domain: the tight bracket exists where the loose one does.
      DECISION_COUNT(double_cheap_acceptance_fallbacks);
      maths::exp_bracket(e, exp_e);
      const Acceptance tight =
          acceptance_from_double(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
      if (tight == Acceptance::rejected) {
        continue;
      }
      if (tight == Acceptance::accepted) {
        return static_cast<float>(c);
      }
    }
    DECISION_COUNT(double_acceptance_fallbacks);
    const double y = y_exact ? y_low : maths::tan(theta);
    const double yy = y * y;
    const double lorentz = 1.0 + yy;
    const double t = (spread * lorentz) * maths::exp(e);
    if (!(u > t)) {
      return static_cast<float>(c);
    }
  }
}

}  // namespace deviates

#endif
