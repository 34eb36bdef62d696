// The rejection method in single precision, for the default methods from
// 25 trials with a mean of at least 1 and below 2^24 trials.
#ifndef BNLDEV_DEVIATES_REJECTION_METHOD_H
#define BNLDEV_DEVIATES_REJECTION_METHOD_H

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engines/tail_bound.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/log_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/decision_counts.h"
#include "methods/generator.h"
#include "methods/rejection_shared.h"

namespace deviates {

// The single-precision rejection method's state: caches of pure functions
// of n and of the reflected probability, kept across calls, and the values
// of the probability group for the last few probabilities, in a small table
// indexed by a hash of the bits of p, so that probabilities that alternate
// from one observation to the next do not recompute two logarithms each
// time, and the method's table of log-factorials (log_gamma.h). NaN is never
// kept in the table. Every member starts at zero, and the keys of zero
// never match: n is at least 25 here and p positive (its entry of bits 0,
// p = +0, never matches either).
struct RejectionState {
  std::int32_t n = 0;
  float en = 0.0F;
  float oldg = 0.0F;
  float p = 0.0F;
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
  // The tail limits of the (n, p) they were last found for (tail_limits_of),
  // found only once a candidate far from the mean asks for them.
  std::int32_t tail_n = 0;
  float tail_p = 0.0F;
  TailLimits tail{};
  GammalnTable log_gamma{};
};

// single(log x), log correctly rounded: from the cheap bracket where both of
// its ends round to one single, as rounding is monotonic (all but about one
// argument in 10^4: bracket_proof counts them), else from the exact log.
inline float log_as_single(float x) {
  maths::Bracket log_x{};
  if (maths::log_cheap_bracket(static_cast<double>(x), log_x)) {
    const float low = static_cast<float>(log_x.lo);
    if (low == static_cast<float>(log_x.hi)) {
      return low;
    }
  }
  return static_cast<float>(maths::log(static_cast<double>(x)));
}

// What every candidate of one (n, p) shares.
struct RejectionFrame {
  std::int32_t n;
  float en;
  float oldg;
  float plog;
  float pclog;
  float m;
  float s;        // NaN for a NaN p
  double upper;   // en + 1
  double spread;  // 1.2 s
  // The shift of the upper side's log-factorials in their table
  // (rejection_shared.h), 0 for a NaN p.
  std::uint32_t upper_shift;
  // The method's table of log-factorials, in its state.
  GammalnTable* log_gamma;
};

inline RejectionFrame rejection_frame(RejectionState& state, float p, std::int32_t n, float m) {
  if (n != state.n) {
    state.en = static_cast<float>(n);
    state.oldg =
        gammaln_whole(state.log_gamma, static_cast<float>(static_cast<double>(state.en) + 1.0));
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
      state.plog = log_as_single(p);
      state.pclog = log_as_single(state.pc);
      if (p == p) {
        entry = {bits_of(p), state.pc, state.plog, state.pclog};
      }
    }
    state.p = p;
  }
  const double m_double = static_cast<double>(m);
  const float s =
      static_cast<float>(__builtin_sqrt((m_double + m_double) * static_cast<double>(state.pc)));
  return {n,
          state.en,
          state.oldg,
          state.plog,
          state.pclog,
          m,
          s,
          static_cast<double>(state.en) + 1.0,
          envelope_factor * static_cast<double>(s),
          s == s ? gammaln_upper_shift(n, static_cast<std::int64_t>(m)) : 0U,
          &state.log_gamma};
}

// The tail limits of a frame (tail_bound.h).
inline TailLimits tail_limits_of(const RejectionFrame& frame) {
  return tail_limits(frame.n, static_cast<double>(frame.m), static_cast<double>(frame.s),
                     static_cast<double>(frame.oldg), static_cast<double>(frame.plog),
                     static_cast<double>(frame.pclog), tail_single_rounding);
}

// Finds the tail limits of a new (n, p), out of the candidate loop.
__attribute__((noinline, cold)) inline void refresh_tail(RejectionState& state,
                                                         const RejectionFrame& frame, float p) {
  state.tail = tail_limits_of(frame);
  state.tail_n = frame.n;
  state.tail_p = p;
}

// Whether a candidate k of the frame of (n, p) lies beyond its tail limits,
// which are found once for each (n, p) and only for candidates far from the
// mean (tail_far) from 2^16 trials on, so that inputs that change on every
// observation seldom pay for them.
inline bool beyond_tail(RejectionState& state, const RejectionFrame& frame, float p,
                        std::int32_t k) {
  if (!tail_far(static_cast<double>(k), static_cast<double>(frame.m),
                static_cast<double>(frame.s))) {
    return false;
  }
  if (state.tail_n != frame.n || state.tail_p != p) {
    refresh_tail(state, frame, p);
  }
  return state.tail.beyond(k);
}

// A candidate in range: its angle, the integer k = floor(s y + m) and a
// bracket [y_low, y_high] of y = tan(theta) in single (y_exact: the two are
// y itself).
struct RangeCandidate {
  float theta;
  float y_low;
  float y_high;
  bool y_exact;
  std::int32_t k;
};

// The candidate of the angle theta: false where it lies outside [0, n + 1).
// From here s >= 1 and m >= 1: s y + m grows with y, and so do its
// roundings. A candidate in range lies in [0, en + 1) with en < 2^24, so its
// floor is its truncation to an integer k.
inline bool candidate_in_range(const RejectionFrame& frame, float theta, RangeCandidate& out) {
  DECISION_COUNT(single_candidates);
  out.theta = theta;
  out.y_exact = false;
  maths::Bracket tan_theta{};
  if (maths::tan_cheap_bracket(static_cast<double>(theta), tan_theta)) {
    // y lies in [y_low, y_high]: rounding to single is monotonic.
    out.y_low = static_cast<float>(tan_theta.lo);
    out.y_high = static_cast<float>(tan_theta.hi);
    if (out.y_low == out.y_high) {
      out.y_exact = true;
    } else {
      DECISION_COUNT(single_cheap_tan_undecided);
      const Candidate cheap =
          candidate_from(out.y_low, out.y_high, frame.s, frame.m, frame.upper, out.k);
      if (cheap != Candidate::undecided) {
        return cheap == Candidate::taken;
      }
      // The same domain: the tight bracket exists where the loose one does.
      DECISION_COUNT(single_cheap_candidate_fallbacks);
      maths::tan_bracket(static_cast<double>(theta), tan_theta);
      out.y_low = static_cast<float>(tan_theta.lo);
      out.y_high = static_cast<float>(tan_theta.hi);
      if (out.y_low != out.y_high) {
        DECISION_COUNT(single_tan_undecided);
        const Candidate tight =
            candidate_from(out.y_low, out.y_high, frame.s, frame.m, frame.upper, out.k);
        if (tight != Candidate::undecided) {
          return tight == Candidate::taken;
        }
        DECISION_COUNT(single_candidate_fallbacks);
        out.y_low = out.y_high = static_cast<float>(maths::tan(static_cast<double>(theta)));
      }
      out.y_exact = true;
    }
  } else {
    out.y_low = out.y_high = static_cast<float>(maths::tan(static_cast<double>(theta)));
    out.y_exact = true;
  }
  const float sy = frame.s * out.y_low;
  const float c = sy + frame.m;
  if (c < 0.0F || static_cast<double>(c) >= frame.upper) {
    return false;
  }
  out.k = static_cast<std::int32_t>(c);
  return true;
}

// The exponent of the acceptance bound of a candidate k: the log of the
// binomial probability of k, less the log of the normalising constant. It
// begins with the log-factorial part, (ln n! - ln k!) - ln (n - k)!, which
// depends on n and k alone.
inline float log_factorial_part(const RejectionFrame& frame, std::int32_t k) {
  const float g1 = gammaln_of_lower(*frame.log_gamma, static_cast<std::uint32_t>(k) + 1U);
  const float e1 = frame.oldg - g1;
  const float g2 = gammaln_of_upper(*frame.log_gamma, static_cast<std::uint32_t>(frame.n - k) + 1U,
                                    frame.upper_shift);
  return e1 - g2;
}

// The exponent from that part.
inline float acceptance_exponent(const RejectionFrame& frame, std::int32_t k, float e2) {
  const float c = static_cast<float>(k);
  const float rest = frame.en - c;
  const float cplog = c * frame.plog;
  const float e3 = e2 + cplog;
  const float restlog = rest * frame.pclog;
  return e3 + restlog;
}

inline float acceptance_exponent(const RejectionFrame& frame, std::int32_t k) {
  return acceptance_exponent(frame, k, log_factorial_part(frame, k));
}

// The acceptance test of a candidate in range against the uniform u, with
// the exponent e of its bound: accepted unless u > t, t = 1.2 s (1 + y y)
// exp(e) rounded to single.
inline bool candidate_accepted(const RejectionFrame& frame, const RangeCandidate& candidate,
                               float e, float u) {
  // y y grows with |y|: its ends come from the ends of |y|'s range.
  const float y_low = candidate.y_low;
  const float y_high = candidate.y_high;
  const float abs_low = y_low > 0.0F ? y_low : y_high < 0.0F ? -y_high : 0.0F;
  const float abs_high = y_high > -y_low ? y_high : -y_low;
  const float yy_low = abs_low * abs_low;
  const float yy_high = abs_high * abs_high;
  DECISION_COUNT(single_acceptance_tests);
  maths::Bracket exp_e{};
  if (maths::exp_cheap_bracket(static_cast<double>(e), exp_e)) {
    // Every factor is positive, so the bound grows with each of them.
    const double lorentz_low = frame.spread * (1.0 + static_cast<double>(yy_low));
    const double lorentz_high = frame.spread * (1.0 + static_cast<double>(yy_high));
    const Acceptance cheap = acceptance_from(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
    if (cheap != Acceptance::undecided) {
      return cheap == Acceptance::accepted;
    }
    // The same domain: the tight bracket exists where the loose one does.
    DECISION_COUNT(single_cheap_acceptance_fallbacks);
    maths::exp_bracket(static_cast<double>(e), exp_e);
    const Acceptance tight = acceptance_from(u, lorentz_low * exp_e.lo, lorentz_high * exp_e.hi);
    if (tight != Acceptance::undecided) {
      return tight == Acceptance::accepted;
    }
  }
  DECISION_COUNT(single_acceptance_fallbacks);
  const float y = candidate.y_exact
                      ? y_low
                      : static_cast<float>(maths::tan(static_cast<double>(candidate.theta)));
  const float yy = y * y;
  const double lorentz = 1.0 + static_cast<double>(yy);
  const double bound = (frame.spread * lorentz) * maths::exp(static_cast<double>(e));
  const float t = static_cast<float>(bound);
  return !(u > t);
}

// The angle of a candidate from its uniform.
inline float candidate_angle(float u) { return static_cast<float>(pi * static_cast<double>(u)); }

// A candidate and its acceptance test decided whole by the method's own
// steps, for the engines that hold the draws ahead: from the candidate's
// uniform u and the uniform v after it, false where the candidate is out of
// range (v is then the next candidate's), else its k and whether v accepts
// it.
inline bool decide_whole(const RejectionFrame& frame, float u, float v, std::int32_t& k,
                         bool& accepted) {
  RangeCandidate candidate{};
  if (!candidate_in_range(frame, candidate_angle(u), candidate)) {
    return false;
  }
  const float e = acceptance_exponent(frame, candidate.k);
  accepted = candidate_accepted(frame, candidate, e, v);
  k = candidate.k;
  return true;
}

// The deviate of an accepted k.
inline float deviate_of(std::int32_t k) { return static_cast<float>(k); }

#if defined(__SSE2__)
// The acceptance tests of four candidates in range, with the exponents, the
// exact ys (both ends of y y are y y) and the uniforms in the lanes of
// exponents, ys and uniforms, as candidate_accepted takes them with the
// loose bracket of exp, each lane making the scalar operations in the same
// order (the doubles in two registers of two lanes): below -650 the
// bracket is [0, the upper end of exp(-650)'s]; above 650 (never reached by
// the exponent of a binomial probability) and for NaN a test is left
// undecided. Bits 0 to 3 of decided: the tests decided; of accepts: the
// tests the lower end accepts.
// For two of them, in the two lanes of a register: the ends of the bracket
// of t = 1.2 s (1 + y y) exp(e), rounded to single (in the two low lanes),
// from the exponents and lorentz = 1.2 s (1 + y y), and the mask of the
// exponents at most 650.
struct BoundsOfTwo {
  __m128 t_low;
  __m128 t_high;
  __m128d bounded;
};

inline BoundsOfTwo acceptance_bounds_two(__m128d exponent, __m128d lorentz) {
  const __m128d floor = _mm_set1_pd(-650.0);
  const __m128d low = _mm_cmplt_pd(exponent, floor);
  const __m128d exp_e = maths::exp_cheap_approximation_lanes(
      _mm_or_pd(_mm_and_pd(low, floor), _mm_andnot_pd(low, exponent)));
  const __m128d margin =
      _mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), exp_e), _mm_set1_pd(maths::exp_cheap_bound));
  const __m128d exp_low = _mm_andnot_pd(low, _mm_sub_pd(exp_e, margin));
  const __m128d exp_high = _mm_add_pd(exp_e, margin);
  return {_mm_cvtpd_ps(_mm_mul_pd(lorentz, exp_low)), _mm_cvtpd_ps(_mm_mul_pd(lorentz, exp_high)),
          _mm_cmple_pd(exponent, _mm_set1_pd(650.0))};
}

inline LaneTests acceptance_tests_four(const RejectionFrame& frame, __m128 exponents, __m128 ys,
                                       __m128 uniforms) {
  const __m128d spread = _mm_set1_pd(frame.spread);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128 yy = _mm_mul_ps(ys, ys);
  const BoundsOfTwo first = acceptance_bounds_two(
      _mm_cvtps_pd(exponents), _mm_mul_pd(spread, _mm_add_pd(one, _mm_cvtps_pd(yy))));
  const BoundsOfTwo second = acceptance_bounds_two(
      _mm_cvtps_pd(_mm_movehl_ps(exponents, exponents)),
      _mm_mul_pd(spread, _mm_add_pd(one, _mm_cvtps_pd(_mm_movehl_ps(yy, yy)))));
  const __m128 rejects = _mm_cmpgt_ps(uniforms, _mm_movelh_ps(first.t_high, second.t_high));
  const __m128 accepts = _mm_cmpngt_ps(uniforms, _mm_movelh_ps(first.t_low, second.t_low));
  // The 64-bit masks' low halves as the four 32-bit lanes.
  const __m128 bounded = _mm_shuffle_ps(_mm_castpd_ps(first.bounded), _mm_castpd_ps(second.bounded),
                                        _MM_SHUFFLE(2, 0, 2, 0));
  return {_mm_movemask_ps(_mm_and_ps(bounded, _mm_or_ps(rejects, accepts))),
          _mm_movemask_ps(accepts)};
}
#endif

#if defined(__SSE2__)
// The loose bracket of y = single(tan(theta)) for four candidates with the
// given uniforms, as candidate_in_range makes it on that path, rounded to
// single at both ends, in the lanes of SSE2 registers: theta = single(pi u)
// lies in (0, 3.1416), the bracket's domain (u is positive and at most
// 1 - 2^-23). Where y_low = y_high the bracket gives the candidate's y.
struct LooseYs {
  __m128 y_low;
  __m128 y_high;
};

inline LooseYs loose_ys_four(__m128 uniforms) {
  const __m128d pi_lanes = _mm_set1_pd(pi);
  const __m128d sign_bit = _mm_set1_pd(-0.0);
  const __m128d bound = _mm_set1_pd(maths::tan_cheap_bound);
  const __m128d theta_0 = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_mul_pd(pi_lanes, _mm_cvtps_pd(uniforms))));
  const __m128d theta_1 = _mm_cvtps_pd(
      _mm_cvtpd_ps(_mm_mul_pd(pi_lanes, _mm_cvtps_pd(_mm_movehl_ps(uniforms, uniforms)))));
  const __m128d tan_0 = maths::tan_cheap_approximation_lanes(theta_0);
  const __m128d tan_1 = maths::tan_cheap_approximation_lanes(theta_1);
  const __m128d margin_0 = _mm_mul_pd(_mm_andnot_pd(sign_bit, tan_0), bound);
  const __m128d margin_1 = _mm_mul_pd(_mm_andnot_pd(sign_bit, tan_1), bound);
  return {_mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(tan_0, margin_0)),
                        _mm_cvtpd_ps(_mm_sub_pd(tan_1, margin_1))),
          _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(tan_0, margin_0)),
                        _mm_cvtpd_ps(_mm_add_pd(tan_1, margin_1)))};
}

// The same with c = single(s y_low + m) and the lanes in range, where
// 0 <= c < n + 1 (upper = en + 1 <= 2^24 is a whole single, so
// double(c) < upper exactly where c < single(upper)): where y_low = y_high,
// c and its range test are the method's.
struct LooseCandidates {
  __m128 y_low;
  __m128 y_high;
  __m128 c;
  __m128 in_range;
};

inline LooseCandidates loose_candidates_four(const RejectionFrame& frame, __m128 uniforms) {
  const LooseYs y = loose_ys_four(uniforms);
  const __m128 c = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(frame.s), y.y_low), _mm_set1_ps(frame.m));
  const __m128 in_range = _mm_and_ps(_mm_cmpge_ps(c, _mm_setzero_ps()),
                                     _mm_cmplt_ps(c, _mm_set1_ps(static_cast<float>(frame.upper))));
  return {y.y_low, y.y_high, c, in_range};
}
#endif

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
// exact path makes it: the candidate's, then the acceptance test's for a
// candidate in range. A candidate beyond the tail limits (tail_bound.h) has
// t below every uniform: its acceptance uniform is drawn and it is
// rejected, without its exponent.
//
// The bound is used from 2^16 trials on (tail_bound.h), in a copy of the
// method of its own, out of line: below, the method is compiled as it
// would be without the bound.
template <bool with_tail, typename Words>
inline float rejection_method_of(RejectionState& state, float p, std::int32_t n, float m,
                                 Words& draws) {
  const RejectionFrame frame = rejection_frame(state, p, n, m);
  if (!(frame.s == frame.s)) {
    // A NaN p: every comparison fails, so the first candidate is taken and
    // accepted, and the result is that NaN.
    const float theta = candidate_angle(draws.next());
    const float y = static_cast<float>(maths::tan(static_cast<double>(theta)));
    const float sy = frame.s * y;
    const float c = sy + m;
    draws.next();
    // The floor of a NaN is that NaN: returned as it is, so that no compiler
    // turns the floor into a call of the C library's.
    return c;
  }
  for (;;) {
    RangeCandidate candidate{};
    while (!candidate_in_range(frame, candidate_angle(draws.next()), candidate)) {
    }
    if (with_tail && beyond_tail(state, frame, p, candidate.k)) {
      DECISION_COUNT(single_tail_rejections);
      draws.next();
      continue;
    }
    const float e = acceptance_exponent(frame, candidate.k);
    if (candidate_accepted(frame, candidate, e, draws.next())) {
      return static_cast<float>(candidate.k);
    }
  }
}

template <typename Words>
__attribute__((noinline)) inline float rejection_method_with_tail(RejectionState& state, float p,
                                                                  std::int32_t n, float m,
                                                                  Words& draws) {
  return rejection_method_of<true>(state, p, n, m, draws);
}

// The method over the draws of a source of words (generator.h).
template <typename Words>
inline float rejection_method(RejectionState& state, float p, std::int32_t n, float m,
                              Words& draws) {
  if (n >= tail_smallest_n) {
    return rejection_method_with_tail(state, p, n, m, draws);
  }
  return rejection_method_of<false>(state, p, n, m, draws);
}

}  // namespace deviates

#endif
