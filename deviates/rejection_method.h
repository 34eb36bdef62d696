// The rejection method in single precision, for the default methods from
// 25 trials with a mean of at least 1 and below 2^24 trials.
#ifndef BNLDEV_DEVIATES_REJECTION_METHOD_H
#define BNLDEV_DEVIATES_REJECTION_METHOD_H

#include <cmath>
#include <cstdint>

#include "decision_counts.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "method_common.h"
#include "uniform.h"

namespace deviates {

// The single-precision rejection method's state: caches of pure functions
// of n and of the reflected probability, kept across calls, and the values
// of the probability group for the last few probabilities, in a small table
// indexed by a hash of the bits of p, so that probabilities that alternate
// from one observation to the next do not recompute two logarithms each
// time. NaN is never kept in the table. Its entry of bits 0 (p = +0) never
// matches, since p is positive here.
struct RejectionState {
  std::int32_t n = -1;
  float en = 0.0F;
  float oldg = 0.0F;
  float p = -1.0F;
  float pc = 0.0F;
  float plog = 0.0F;
  float pclog = 0.0F;
  struct Entry {
    std::uint32_t p_bits;
    float pc;
    float plog;
    float pclog;
  };
  static constexpr unsigned table_bits = 4;
  Entry probabilities[1U << table_bits] = {};
};

// Rejection from a Lorentzian centred on the mean m with half-width
// s = sqrt(2 m (1 - p)), truncated to [0, n + 1), accepted with the ratio of
// the binomial probability to the comparison function (bounded by 1.2).
//
// tan and exp enter the result only through roundings to single, a floor
// and comparisons, all monotonic. So each is first taken as a bracket
// around the exact function's double (tan_bracket.h, exp_bracket.h), the
// bracket's ends are carried through the same operations in the same
// order, and where both ends lead to the same outcome that is the exact
// path's outcome too. Each is tried first with a short, loose bracket
// (tan_cheap_bracket, exp_cheap_bracket), which decides nearly every
// candidate and test; where its ends part, with the tight one; only where
// those part too is the exact function called. Every draw is made where the
// exact path makes it.
inline float rejection_method(RejectionState& state, float p, std::int32_t n, float m,
                              Draws& draws) {
  if (n != state.n) {
    state.en = static_cast<float>(n);
    state.oldg = gammaln_whole(static_cast<float>(static_cast<double>(state.en) + 1.0));
    state.n = n;
  }
  if (p != state.p) {
    RejectionState::Entry& entry =
        state.probabilities[(bits_of(p) * 0x9e3779b1U) >> (32 - RejectionState::table_bits)];
    if (entry.p_bits == bits_of(p) && p == p) {
      state.pc = entry.pc;
      state.plog = entry.plog;
      state.pclog = entry.pclog;
    } else {
      state.pc = static_cast<float>(1.0 - static_cast<double>(p));
      state.plog = static_cast<float>(maths::log(p));
      state.pclog = static_cast<float>(maths::log(state.pc));
      if (p == p) {
        entry = {bits_of(p), state.pc, state.plog, state.pclog};
      }
    }
    state.p = p;
  }
  const float en = state.en;
  const float oldg = state.oldg;
  const float pc = state.pc;
  const float plog = state.plog;
  const float pclog = state.pclog;
  const double m_double = m;
  const float s = static_cast<float>(std::sqrt((m_double + m_double) * pc));
  const double upper = static_cast<double>(en) + 1.0;
  if (!(s == s)) {
    // A NaN p: every comparison fails, so the first candidate is taken and
    // accepted, and the result is that NaN.
    const float theta = static_cast<float>(pi * draws.next());
    const float y = static_cast<float>(maths::tan(theta));
    const float sy = s * y;
    const float c = sy + m;
    draws.next();
    // The floor of a NaN is that NaN: returned as it is, so that no compiler
    // turns the floor into a call of the C library's.
    return c;
  }
  // From here s >= 1 and m >= 1: s y + m grows with y, and so do its
  // roundings. A candidate in range lies in [0, en + 1) with en < 2^24, so
  // its floor is its truncation to an integer k, and c + 1 and en - c + 1
  // (the arguments of the log-factorials) are the whole singles k + 1 and
  // n - k + 1.
  const double spread = envelope_factor * static_cast<double>(s);
  const std::uint32_t upper_shift = gammaln_upper_shift(n, static_cast<std::int64_t>(m));
  for (;;) {
    float theta = 0.0F;
    // y lies in [y_low, y_high]; y_exact: y is known (y_low == y_high).
    float y_low = 0.0F;
    float y_high = 0.0F;
    bool y_exact = false;
    std::int32_t k = 0;
    for (;;) {
      DECISION_COUNT(single_candidates);
      theta = static_cast<float>(pi * draws.next());
      maths::Bracket tan_theta{};
      if (maths::tan_cheap_bracket(theta, tan_theta)) {
        // y lies in [y_low, y_high]: rounding to single is monotonic.
        y_low = static_cast<float>(tan_theta.lo);
        y_high = static_cast<float>(tan_theta.hi);
        if (y_low != y_high) {
          DECISION_COUNT(single_cheap_tan_undecided);
          const Candidate cheap = candidate_from(y_low, y_high, s, m, upper, k);
          if (cheap == Candidate::rejected) {
            continue;
          }
          if (cheap == Candidate::taken) {
            break;
          }
          // The same domain: the tight bracket exists where the loose one does.
          DECISION_COUNT(single_cheap_candidate_fallbacks);
          maths::tan_bracket(theta, tan_theta);
          y_low = static_cast<float>(tan_theta.lo);
          y_high = static_cast<float>(tan_theta.hi);
          if (y_low != y_high) {
            DECISION_COUNT(single_tan_undecided);
            const Candidate tight = candidate_from(y_low, y_high, s, m, upper, k);
            if (tight == Candidate::rejected) {
              continue;
            }
            if (tight == Candidate::taken) {
              break;
            }
            DECISION_COUNT(single_candidate_fallbacks);
            y_low = y_high = static_cast<float>(maths::tan(theta));
          }
        }
      } else {
        y_low = y_high = static_cast<float>(maths::tan(theta));
      }
      y_exact = true;
      const float sy = s * y_low;
      const float c = sy + m;
      if (!(c < 0.0F || static_cast<double>(c) >= upper)) {
        k = static_cast<std::int32_t>(c);
        break;
      }
    }
    const float c = static_cast<float>(k);

    const float g1 = gammaln_of_lower(static_cast<std::uint32_t>(k) + 1U);
    const float e1 = oldg - g1;
    const float rest = en - c;
    const float g2 = gammaln_of_upper(static_cast<std::uint32_t>(n - k) + 1U, upper_shift);
    const float e2 = e1 - g2;
    const float cplog = c * plog;
    const float e3 = e2 + cplog;
    const float restlog = rest * pclog;
    const float e = e3 + restlog;

    // y y grows with |y|: its ends come from the ends of |y|'s range.
    const float abs_low = y_low > 0.0F ? y_low : y_high < 0.0F ? -y_high : 0.0F;
    const float abs_high = y_high > -y_low ? y_high : -y_low;
    const float yy_low = abs_low * abs_low;
    const float yy_high = abs_high * abs_high;
    const float u = draws.next();
    DECISION_COUNT(single_acceptance_tests);
    maths::Bracket exp_e{};
    if (maths::exp_cheap_bracket(e, exp_e)) {
      // Every factor is positive, so the bound grows with each of them.
      const double lorentz_low = spread * (1.0 + static_cast<double>(yy_low));
      const double lorentz_high = spread * (1.0 + static_cast<double>(yy_high));
      const Acceptance cheap = acceptance_from(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
      if (cheap == Acceptance::rejected) {
        continue;
      }
      if (cheap == Acceptance::accepted) {
        return c;
      }
      // The same domain: the tight bracket exists where the loose one does.
      DECISION_COUNT(single_cheap_acceptance_fallbacks);
      maths::exp_bracket(e, exp_e);
      const Acceptance tight = acceptance_from(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
      if (tight == Acceptance::rejected) {
        continue;
      }
      if (tight == Acceptance::accepted) {
        return c;
      }
    }
    DECISION_COUNT(single_acceptance_fallbacks);
    const float y = y_exact ? y_low : static_cast<float>(maths::tan(theta));
    const float yy = y * y;
    const double lorentz = 1.0 + static_cast<double>(yy);
    const double bound = (spread * lorentz) * maths::exp(e);
    const float t = static_cast<float>(bound);
    if (!(u > t)) {
      return c;
    }
  }
}

}  // namespace deviates

#endif
