// exp, cheaply, as a bracket: two doubles lo <= hi between which the
// correctly rounded exp of exact_maths.h (exp.cpp) is guaranteed to lie (see
// tan_bracket.h for how the bracket is used).
//
// Stability rule: as for tan_bracket.h; IEEE double + - * / only, in the
// order written, never fused, and integer work on the bit pattern of 2^e.
#ifndef BNLDEV_DEVIATES_MATHS_EXP_BRACKET_H
#define BNLDEV_DEVIATES_MATHS_EXP_BRACKET_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bits.h"
#include "bracket.h"
#include "exp_bracket_tables.h"

namespace deviates::maths {

// |approximation - exp(x) correctly rounded| <= exp_bracket_bound approximation
// for every x in [-650, 650]. By the account below the error is under
// 3 units of 2^-53 (2^-51.4); the bound allows sixteen times that, and the
// exhaustive check over every single argument and a sweep over doubles
// measure it.
constexpr double exp_bracket_bound = 0x1p-47;

namespace detail {

// The steps both exp approximations share, for x in [-650, 650]: x = k ln2/64
// + r, exp(r) - 1 from exp_minus_one(r), and exp(x) = 2^(k div 64) (T + T q)
// with T = 2^((k mod 64)/64) from the table.
template <typename ExpMinusOne>
inline double exp_by_table(double x, ExpMinusOne exp_minus_one) {
  // k lands in the low bits of k_shifted, as a 32-bit two's complement.
  constexpr double shift = kRound;
  const double k_shifted = x * tables::k64OverLn2 + shift;
  const double kd = k_shifted - shift;
  const double r = (x - kd * tables::kLn2Over64_1) - kd * tables::kLn2Over64_2;
  const double q = exp_minus_one(r);
  const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(to_bits(k_shifted)));
  const double t = tables::kExpBracketT[k & 63];
  const double scale = pow2(k >> 6);
  return (t + t * q) * scale;
}

// The bracket of an approximation good to bound (relative) on [-650, 650],
// and [0, its upper end at -650] below -650, where exp only grows.
inline bool exp_bracket_by(double x, double (*approximation)(double), double bound, Bracket& out) {
  if (!(x >= -650.0 && x <= 650.0)) {
    if (!(x < -650.0)) {
      return false;
    }
    out = {0.0, bracket_around(approximation(-650.0), bound).hi};
    return true;
  }
  out = bracket_around(approximation(x), bound);
  return true;
}

}  // namespace detail

// The approximation itself, for x in [-650, 650], where it and the bracket's
// margin are normal doubles.
//
// x = k ln2/64 + r: k is x 64/ln2 rounded to the nearest integer (by adding
// and removing 1.5 2^52), |k| <= 60020, and k kLn2Over64_1 is exact (37 + 16
// bits); k div 64 is k >> 6, an arithmetic shift. x - k kLn2Over64_1 is
// exact (Sterbenz: for k != 0 it lies within a factor 2 of x); taking off
// k kLn2Over64_2 costs a rounding below 2^-60 and the
// words leave out less than 2^-89, so r is within 2^-59 of x - k ln2/64 and
// |r| < 0.00542. exp(r) - 1 = q = r + (r^2 (1/2 + r/6) + r^4 (1/24 + r/120))
// to within r^6/720 (2^-54.6), with roundings below 2^-60. Then
// exp(x) = 2^(k div 64) (T + T q), T = 2^((k mod 64)/64) rounded (half a
// unit of 2^-53), the product and the sum one rounding each (the product's
// below 0.006 units), the scaling by 2^e exact. In all, with the correctly
// rounded value's half unit, below 3 units.
inline double exp_approximation(double x) {
  return detail::exp_by_table(x, [](double r) {
    const double r2 = r * r;
    return r + (r2 * (0.5 + r * 0x1.5555555555555p-3) +
                (r2 * r2) * (0x1.5555555555555p-5 + r * 0x1.1111111111111p-7));
  });
}

// False (and no bracket) above 650 and for NaN. Below -650 the bracket is
// [0, the upper end of exp(-650)'s bracket]: the exact exp, correctly
// rounded from a function that grows, never decreases and is never
// negative, so it lies between 0 and exp(-650) there.
inline bool exp_bracket(double x, Bracket& out) {
  return detail::exp_bracket_by(x, exp_approximation, exp_bracket_bound, out);
}

// A looser and shorter exp for the first look at each acceptance test, for x
// in [-650, 650]: exp_approximation with exp(r) - 1 = r + r^2 (1/2 + r/6),
// which leaves out r^4/24 + ... < 2^-34.6 for |r| < 0.00542. With the
// roundings of exp_approximation the error stays below 2^-34.5; the bound
// allows five times that. The acceptance test compares the bound with a
// uniform single, so this decides nearly every test; the rest go on to
// exp_bracket and then to the exact exp.
constexpr double exp_cheap_bound = 0x1p-32;

inline double exp_cheap_approximation(double x) {
  return detail::exp_by_table(
      x, [](double r) { return r + (r * r) * (0.5 + r * 0x1.5555555555555p-3); });
}

// exp_cheap_approximation of two arguments in [-650, 650] at once, each
// lane making the scalar function's IEEE operations in the same order (none
// fused), so each result is bit for bit the scalar one: with SSE2 in the
// two lanes of a register, elsewhere one after the other.
struct TwoExps {
  double first;
  double second;
};

#if defined(__SSE2__)
// Both lanes of x at once.
inline __m128d exp_cheap_approximation_lanes(__m128d x) {
  const __m128d shift = _mm_set1_pd(detail::kRound);
  const __m128d k_shifted = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(tables::k64OverLn2)), shift);
  const __m128d kd = _mm_sub_pd(k_shifted, shift);
  const __m128d r = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(kd, _mm_set1_pd(tables::kLn2Over64_1))),
                               _mm_mul_pd(kd, _mm_set1_pd(tables::kLn2Over64_2)));
  const __m128d q = _mm_add_pd(
      r,
      _mm_mul_pd(_mm_mul_pd(r, r),
                 _mm_add_pd(_mm_set1_pd(0.5), _mm_mul_pd(r, _mm_set1_pd(0x1.5555555555555p-3)))));
  const __m128i k_bits = _mm_castpd_si128(k_shifted);
  const std::int32_t k_first = _mm_cvtsi128_si32(k_bits);
  const std::int32_t k_second = _mm_cvtsi128_si32(_mm_unpackhi_epi64(k_bits, k_bits));
  const __m128d t =
      _mm_set_pd(tables::kExpBracketT[k_second & 63], tables::kExpBracketT[k_first & 63]);
  const __m128d scale = _mm_set_pd(detail::pow2(k_second >> 6), detail::pow2(k_first >> 6));
  return _mm_mul_pd(_mm_add_pd(t, _mm_mul_pd(t, q)), scale);
}

inline TwoExps exp_cheap_approximation_pair(double x_first, double x_second) {
  const __m128d e = exp_cheap_approximation_lanes(_mm_set_pd(x_second, x_first));
  return {_mm_cvtsd_f64(e), _mm_cvtsd_f64(_mm_unpackhi_pd(e, e))};
}
#else
inline TwoExps exp_cheap_approximation_pair(double x_first, double x_second) {
  return {exp_cheap_approximation(x_first), exp_cheap_approximation(x_second)};
}
#endif

// As exp_bracket: false above 650 and for NaN, [0, a bound of exp(-650)]
// below -650.
inline bool exp_cheap_bracket(double x, Bracket& out) {
  return detail::exp_bracket_by(x, exp_cheap_approximation, exp_cheap_bound, out);
}

}  // namespace deviates::maths

#endif
