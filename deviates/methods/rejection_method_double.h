// The rejection method in double precision: for the default methods from
// 2^24 trials on, and for the accurate methods from 25 trials with a mean of
// at least 1.
#ifndef BNLDEV_DEVIATES_REJECTION_METHOD_DOUBLE_H
#define BNLDEV_DEVIATES_REJECTION_METHOD_DOUBLE_H

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engines/tail_bound.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/decision_counts.h"
#include "methods/generator.h"
#include "methods/rejection_shared.h"

namespace deviates {

// The double-precision rejection method's state: the same caches as the
// single-precision method's, kept apart so that the two never see each
// other's values. Every member starts at zero, and the keys of zero never
// match: n is at least 25 here and p positive.
struct RejectionDoubleState {
  std::int32_t n = 0;
  double en = 0.0;
  double oldg = 0.0;
  float p = 0.0F;
  double pc = 0.0;
  double plog = 0.0;
  double pclog = 0.0;
  // The tail limits of the (n, p) they were last found for.
  std::int32_t tail_n = 0;
  float tail_p = 0.0F;
  TailLimits tail{};
  GammalnDoubleTable log_gamma{};
};

// What every candidate of one (n, p) shares.
struct RejectionDoubleFrame {
  std::int32_t n;
  double en;
  double oldg;
  double plog;
  double pclog;
  double m;
  double s;  // NaN for a NaN p
  double upper;
  double spread;
  // The shift of the upper side's log-factorials in their table
  // (rejection_shared.h), 0 for a NaN p.
  std::uint32_t upper_shift;
  // The method's table of log-factorials, in its state.
  GammalnDoubleTable* log_gamma;
};

inline RejectionDoubleFrame rejection_double_frame(RejectionDoubleState& state, float p,
                                                   std::int32_t n) {
  if (n != state.n) {
    state.en = n;
    state.oldg = gammaln_whole_double(state.log_gamma, state.en + 1.0);
    state.n = n;
  }
  if (p != state.p) {
    state.pc = 1.0 - static_cast<double>(p);
    state.plog = maths::log(static_cast<double>(p));
    state.pclog = maths::log(state.pc);
    state.p = p;
  }
  const double m = state.en * static_cast<double>(p);
  const double s = __builtin_sqrt((m + m) * state.pc);
  const std::uint32_t upper_shift =
      s == s ? gammaln_upper_shift(n, static_cast<std::int64_t>(m)) : 0U;
  return {n, state.en,       state.oldg,          state.plog,  state.pclog,     m,
          s, state.en + 1.0, envelope_factor * s, upper_shift, &state.log_gamma};
}

// The tail limits of a frame (tail_bound.h).
inline TailLimits tail_limits_of(const RejectionDoubleFrame& frame) {
  return tail_limits(frame.n, frame.m, frame.s, frame.oldg, frame.plog, frame.pclog,
                     tail_double_rounding);
}

// Finds the tail limits of a new (n, p), out of the candidate loop.
__attribute__((noinline, cold)) inline void refresh_tail(RejectionDoubleState& state,
                                                         const RejectionDoubleFrame& frame,
                                                         float p) {
  state.tail = tail_limits_of(frame);
  state.tail_n = frame.n;
  state.tail_p = p;
}

// As beyond_tail for the single-precision method.
inline bool beyond_tail_double(RejectionDoubleState& state, const RejectionDoubleFrame& frame,
                               float p, std::int64_t k) {
  if (!tail_far(static_cast<double>(k), frame.m, frame.s)) {
    return false;
  }
  if (state.tail_n != frame.n || state.tail_p != p) {
    refresh_tail(state, frame, p);
  }
  return state.tail.beyond(k);
}

// A candidate in range: its angle, k = floor(s y + m) and a bracket
// [y_low, y_high] of y = tan(theta) (y_exact: both are y itself).
struct RangeCandidateDouble {
  double theta;
  double y_low;
  double y_high;
  bool y_exact;
  std::int64_t k;
};

// The candidate of the angle theta: false where it lies outside [0, n + 1).
// Here y is never rounded, so the candidate is always decided from the
// bracket of tan unless an integer or an end of the range falls inside it.
// A candidate in range lies in [0, 2^31], so its floor is its truncation to
// a 64-bit integer.
inline bool candidate_in_range_double(const RejectionDoubleFrame& frame, double theta,
                                      RangeCandidateDouble& out) {
  DECISION_COUNT(double_candidates);
  out.theta = theta;
  out.y_exact = false;
  maths::Bracket tan_theta{};
  if (maths::tan_cheap_bracket(theta, tan_theta)) {
    out.y_low = tan_theta.lo;
    out.y_high = tan_theta.hi;
    const Candidate cheap =
        candidate_from_double(out.y_low, out.y_high, frame.s, frame.m, frame.upper, out.k);
    if (cheap != Candidate::undecided) {
      return cheap == Candidate::taken;
    }
    // The same domain: the tight bracket exists where the loose one does.
    DECISION_COUNT(double_cheap_candidate_fallbacks);
    maths::tan_bracket(theta, tan_theta);
    out.y_low = tan_theta.lo;
    out.y_high = tan_theta.hi;
    const Candidate tight =
        candidate_from_double(out.y_low, out.y_high, frame.s, frame.m, frame.upper, out.k);
    if (tight != Candidate::undecided) {
      return tight == Candidate::taken;
    }
    DECISION_COUNT(double_candidate_fallbacks);
  }
  out.y_low = out.y_high = maths::tan(theta);
  out.y_exact = true;
  const double sy = frame.s * out.y_low;
  const double c = sy + frame.m;
  if (c < 0.0 || c >= frame.upper) {
    return false;
  }
  out.k = static_cast<std::int64_t>(c);
  return true;
}

// The exponent's log-factorial part, (ln n! - ln k!) - ln (n - k)!, which
// depends on n and k alone.
inline double log_factorial_part_double(const RejectionDoubleFrame& frame, std::int64_t k) {
  const double g1 = gammaln_of_lower_double(*frame.log_gamma, static_cast<std::uint32_t>(k + 1));
  const double e1 = frame.oldg - g1;
  const double g2 = gammaln_of_upper_double(
      *frame.log_gamma, static_cast<std::uint32_t>(frame.n - k + 1), frame.upper_shift);
  return e1 - g2;
}

// The exponent from that part: e2 + k ln p + (n - k) ln(1 - p).
inline double acceptance_exponent_double(const RejectionDoubleFrame& frame, std::int64_t k,
                                         double e2) {
  const double c = static_cast<double>(k);
  const double rest = frame.en - c;
  const double cplog = c * frame.plog;
  const double e3 = e2 + cplog;
  const double restlog = rest * frame.pclog;
  return e3 + restlog;
}

inline double acceptance_exponent_double(const RejectionDoubleFrame& frame, std::int64_t k) {
  return acceptance_exponent_double(frame, k, log_factorial_part_double(frame, k));
}

// The two under the single-precision method's names, for the code that is
// written once for both methods (rejection_blocks.h).
inline double log_factorial_part(const RejectionDoubleFrame& frame, std::int64_t k) {
  return log_factorial_part_double(frame, k);
}
inline double acceptance_exponent(const RejectionDoubleFrame& frame, std::int64_t k, double e2) {
  return acceptance_exponent_double(frame, k, e2);
}

// The least and the greatest of y y for y in [y_low, y_high]: the squares
// of the least and the greatest |y| there, max(y_low, -y_high, 0) and
// max(y_high, -y_low). As maxima rather than a choice by the signs, which
// are those of the draws and would make a branch unpredictable; a zero of
// either sign squares to +0.
inline double squares_low(double y_low, double y_high) {
  const double neg_high = -y_high;
  const double larger = y_low > neg_high ? y_low : neg_high;
  const double abs_low = larger > 0.0 ? larger : 0.0;
  return abs_low * abs_low;
}

inline double squares_high(double y_low, double y_high) {
  const double neg_low = -y_low;
  const double abs_high = y_high > neg_low ? y_high : neg_low;
  return abs_high * abs_high;
}

// The acceptance test of a candidate in range against the uniform u, with
// the exponent e of its bound: accepted unless u > t, t = 1.2 s (1 + y y)
// exp(e).
inline bool candidate_accepted_double(const RejectionDoubleFrame& frame,
                                      const RangeCandidateDouble& candidate, double e, double u) {
  const double y_low = candidate.y_low;
  const double y_high = candidate.y_high;
  const double yy_low = squares_low(y_low, y_high);
  const double yy_high = squares_high(y_low, y_high);
  DECISION_COUNT(double_acceptance_tests);
  maths::Bracket exp_e{};
  if (maths::exp_cheap_bracket(e, exp_e)) {
    const double lorentz_low = frame.spread * (1.0 + yy_low);
    const double lorentz_high = frame.spread * (1.0 + yy_high);
    const Acceptance cheap =
        acceptance_from_double(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
    if (cheap != Acceptance::undecided) {
      return cheap == Acceptance::accepted;
    }
    // The same domain: the tight bracket exists where the loose one does.
    DECISION_COUNT(double_cheap_acceptance_fallbacks);
    maths::exp_bracket(e, exp_e);
    const Acceptance tight =
        acceptance_from_double(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
    if (tight != Acceptance::undecided) {
      return tight == Acceptance::accepted;
    }
  }
  DECISION_COUNT(double_acceptance_fallbacks);
  const double y = candidate.y_exact ? y_low : maths::tan(candidate.theta);
  const double yy = y * y;
  const double lorentz = 1.0 + yy;
  const double t = (frame.spread * lorentz) * maths::exp(e);
  return !(u > t);
}

// The angle of a candidate from its uniform.
inline double candidate_angle_double(float u) { return pi * static_cast<double>(u); }

// As decide_whole for the single-precision method.
inline bool decide_whole(const RejectionDoubleFrame& frame, float u, float v, std::int64_t& k,
                         bool& accepted) {
  RangeCandidateDouble candidate{};
  if (!candidate_in_range_double(frame, candidate_angle_double(u), candidate)) {
    return false;
  }
  const double e = acceptance_exponent_double(frame, candidate.k);
  accepted = candidate_accepted_double(frame, candidate, e, static_cast<double>(v));
  k = candidate.k;
  return true;
}

inline float deviate_of(std::int64_t k) { return static_cast<float>(static_cast<double>(k)); }

#if defined(__SSE2__)
// The acceptance tests of two candidates in range, with the exponents in the
// lanes of exponent, the brackets [y_low, y_high] of their ys and their
// uniforms, as candidate_accepted_double takes them with the loose bracket
// of exp, each lane making the scalar operations in the same order (the
// maxima of squares_low and squares_high as maxpd, which gives its first
// operand where it is the greater and the second otherwise): below -650
// the bracket is [0, the upper end of exp(-650)'s]; above 650 and for NaN a
// test is left undecided. As acceptance_tests_four, bits 0 and 1 of decided
// and accepts.
inline LaneTests acceptance_tests_two_double(const RejectionDoubleFrame& frame, __m128d exponent,
                                             __m128d y_low, __m128d y_high, __m128d uniforms) {
  const __m128d sign_bit = _mm_set1_pd(-0.0);
  const __m128d floor = _mm_set1_pd(-650.0);
  const __m128d low = _mm_cmplt_pd(exponent, floor);
  const __m128d exp_e = maths::exp_cheap_approximation_lanes(
      _mm_or_pd(_mm_and_pd(low, floor), _mm_andnot_pd(low, exponent)));
  const __m128d margin =
      _mm_mul_pd(_mm_andnot_pd(sign_bit, exp_e), _mm_set1_pd(maths::exp_cheap_bound));
  const __m128d exp_low = _mm_andnot_pd(low, _mm_sub_pd(exp_e, margin));
  const __m128d exp_high = _mm_add_pd(exp_e, margin);
  const __m128d abs_low =
      _mm_max_pd(_mm_max_pd(y_low, _mm_xor_pd(y_high, sign_bit)), _mm_setzero_pd());
  const __m128d abs_high = _mm_max_pd(y_high, _mm_xor_pd(y_low, sign_bit));
  const __m128d spread = _mm_set1_pd(frame.spread);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d lorentz_low = _mm_mul_pd(spread, _mm_add_pd(one, _mm_mul_pd(abs_low, abs_low)));
  const __m128d lorentz_high = _mm_mul_pd(spread, _mm_add_pd(one, _mm_mul_pd(abs_high, abs_high)));
  const __m128d rejects = _mm_cmpgt_pd(uniforms, _mm_mul_pd(lorentz_high, exp_high));
  const __m128d accepts = _mm_cmpngt_pd(uniforms, _mm_mul_pd(lorentz_low, exp_low));
  const __m128d bounded = _mm_cmple_pd(exponent, _mm_set1_pd(650.0));
  return {_mm_movemask_pd(_mm_and_pd(bounded, _mm_or_pd(rejects, accepts))),
          _mm_movemask_pd(accepts)};
}
#endif

// The rejection method with the same draws in the same order, every working
// value a double: for n from 2^24 on, and in the accurate methods for every
// n from 25 with a mean of at least 1. Its log-factorials are good to about
// 1e-16 relative, so E keeps about 1e-5 absolute even at n = 2^31 - 1. tan
// and exp are bracketed as in the single-precision method, and candidates
// beyond the tail limits rejected as there, from 2^16 trials on in a copy
// of the method of its own, out of line.
template <bool with_tail, typename Words>
inline float rejection_method_double_of(RejectionDoubleState& state, float p, std::int32_t n,
                                        Words& draws) {
  const RejectionDoubleFrame frame = rejection_double_frame(state, p, n);
  if (!(frame.s == frame.s)) {
    // A NaN p: the first candidate is taken and accepted, a NaN.
    const double theta = candidate_angle_double(draws.next());
    const double y = maths::tan(theta);
    const double sy = frame.s * y;
    const double c = sy + frame.m;
    draws.next();
    return static_cast<float>(c);  // the floor of a NaN is that NaN
  }
  for (;;) {
    RangeCandidateDouble candidate{};
    while (!candidate_in_range_double(frame, candidate_angle_double(draws.next()), candidate)) {
    }
    if (with_tail && beyond_tail_double(state, frame, p, candidate.k)) {
      DECISION_COUNT(double_tail_rejections);
      draws.next();
      continue;
    }
    const double e = acceptance_exponent_double(frame, candidate.k);
    if (candidate_accepted_double(frame, candidate, e, static_cast<double>(draws.next()))) {
      return static_cast<float>(static_cast<double>(candidate.k));
    }
  }
}

// Both copies out of line, as the method was before it had two.
template <typename Words>
__attribute__((noinline)) inline float rejection_method_double_with_tail(
    RejectionDoubleState& state, float p, std::int32_t n, Words& draws) {
  return rejection_method_double_of<true>(state, p, n, draws);
}

template <typename Words>
__attribute__((noinline)) inline float rejection_method_double_without_tail(
    RejectionDoubleState& state, float p, std::int32_t n, Words& draws) {
  return rejection_method_double_of<false>(state, p, n, draws);
}

// The method over the draws of a source of words (generator.h).
template <typename Words>
inline float rejection_method_double(RejectionDoubleState& state, float p, std::int32_t n,
                                     Words& draws) {
  if (n >= tail_smallest_n) {
    return rejection_method_double_with_tail(state, p, n, draws);
  }
  return rejection_method_double_without_tail(state, p, n, draws);
}

}  // namespace deviates

#endif
