// tan on the arguments of the rejection method, cheaply, as a bracket: two
// doubles lo <= hi between which the correctly rounded tan of exact_maths.h (tan.cpp)
// is guaranteed to lie. The caller rounds both ends as the exact path rounds
// the exact value; where both give the same result, so does the exact value,
// since every rounding and every operation that follows is monotonic.
//
// Stability rule: the code below decides nothing that the exact tan would
// decide otherwise; its bound is what makes that so. It uses IEEE double
// + - * / only, in the order written, never fused, so it gives the same
// brackets on every platform.
#ifndef BNLDEV_DEVIATES_MATHS_TAN_BRACKET_H
#define BNLDEV_DEVIATES_MATHS_TAN_BRACKET_H

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bits.h"
#include "bracket.h"
#include "tan_bracket_tables.h"

namespace deviates::maths {

// |approximation - tan(x) correctly rounded| <= tan_bracket_bound |approximation|
// for every x in [0, 3.1416]. By the account below the error is under
// 8.5 units of 2^-53 (2^-49.9); the bound allows eight times that, and the
// exhaustive check over every argument that the rejection method passes
// measures it.
constexpr double tan_bracket_bound = 0x1p-47;

namespace detail {

// The steps both tan approximations share, for x in [0, 3.1416]: x = k pi/2
// + y with y from reduce(x, k), |y| = j/256 + r, tan r from tan_small(r),
// and tan x rebuilt from the table's tan(j/256) and tan r.
template <typename Reduce, typename TanSmall>
inline double tan_by_table(double x, Reduce reduce, TanSmall tan_small) {
  // Rounding to an integer by adding and removing 1.5 2^52 (the integer
  // lands in the low bits), and choices by multiplying with 0 and 1, all
  // exact: no branch, since the draws make every choice unpredictable.
  constexpr double shift = kRound;
  const double k_shifted = x * 0x1.45f306dc9c883p-1 + shift;  // x 2/pi
  const double k = k_shifted - shift;
  const double y = reduce(x, k);
  const double a = std::fabs(y);
  const double j_shifted = a * 256.0 + shift;
  const double r = a - (j_shifted - shift) * 0x1p-8;
  const double tan_r = tan_small(r);
  const double tan_j = tables::kTanBracketT[to_bits(j_shifted) & 0xff];
  const double numerator = tan_j + tan_r;
  const double denominator = 1.0 - tan_j * tan_r;
  // tan x = tan y for even k, -1/tan y for odd k; tan y = sign(y) tan |y|.
  // odd is 1 for k = 1 and 0 for k = 0 and 2. (y is never -0: for k = 0 it
  // is x >= +0, and otherwise it is not 0.)
  const double odd = k * (2.0 - k);
  const double even = 1.0 - odd;
  // (__builtin_copysign is the instruction at every optimisation level.)
  const double sign = __builtin_copysign(1.0, y) * (1.0 - (odd + odd));
  const double top = (numerator * even + denominator * odd) * sign;
  const double bottom = denominator * even + numerator * odd;
  return top / bottom;
}

}  // namespace detail

// The approximation itself, for x in [0, 3.1416].
//
// x = k pi/2 + y with k in {0, 1, 2} and |y| <= pi/4 (plus a rounding):
// x - k kPiOver2Bracket_1 is exact (for k = 1 and 2 both are multiples of
// the smaller of their ulps, and so is their difference, below 1),
// the two further words cost two roundings, 2 units of 2^-53 relative to y,
// and the three words leave out less than 2^-159. Then |y| = j/256 + r with
// |r| <= 1/512 exactly (both are multiples of ulp(|y|)), tan r = r + r^3/3
// + 2 r^5/15 to within 0.055 r^7 (2^-58.2 relative), and
//   tan |y| = (tan(j/256) + tan r) / (1 - tan(j/256) tan r),
// with tan(x) = +-tan |y| for even k and -+1/tan |y| for odd k. Relative
// errors: y's 2 units times the condition number of tan (or cot) on
// |y| <= pi/4, 2y / sin 2y <= pi/2, so 3.2 units; the numerator (a table
// entry, half a unit, plus tan r, one unit, plus the sum) 2.1 units; the
// denominator, above 0.998 and with its product below 0.002, 1.01 units;
// the quotient one unit; the correctly rounded value against the exact one
// half a unit. In all below 8.5 units.
inline double tan_approximation(double x) {
  using tables::kPiOver2Bracket_1;
  using tables::kPiOver2Bracket_2;
  using tables::kPiOver2Bracket_3;
  return detail::tan_by_table(
      x,
      [](double x_, double k) {
        return ((x_ - k * kPiOver2Bracket_1) - k * kPiOver2Bracket_2) - k * kPiOver2Bracket_3;
      },
      [](double r) {
        const double r2 = r * r;
        return r + r * r2 * (0x1.5555555555555p-2 + r2 * 0x1.1111111111111p-3);
      });
}

// False (and no bracket) outside [0, 3.1416] and for NaN.
inline bool tan_bracket(double x, Bracket& out) {
  if (!(x >= 0.0 && x <= 3.1416)) {
    return false;
  }
  out = bracket_around(tan_approximation(x), tan_bracket_bound);
  return true;
}

// A looser and shorter tan for the first look at each candidate, for x in
// [0, 3.1416]: the same reduction and table as tan_approximation without the
// third word of pi/2 (below 2^-108 absolute, against |y| above 2^-30 for
// every argument checked) and with tan r = r + r^3/3, which leaves out
// 2 r^5/15 + ..., under 0.134 r^4 < 2^-38.9 relative for |r| <= 1/512.
// With the roundings of tan_approximation the error stays below 2^-38.8;
// the bound allows four times that. A candidate y enters the
// single-precision method only through a rounding to single, a floor and
// y y, so this decides nearly every candidate; the rest go on to
// tan_bracket and then to the exact tan.
constexpr double tan_cheap_bound = 0x1p-36;

inline double tan_cheap_approximation(double x) {
  using tables::kPiOver2Bracket_1;
  using tables::kPiOver2Bracket_2;
  return detail::tan_by_table(
      x, [](double x_, double k) { return (x_ - k * kPiOver2Bracket_1) - k * kPiOver2Bracket_2; },
      [](double r) { return r + (r * 0x1.5555555555555p-2) * (r * r); });
}

// tan_cheap_approximation of two arguments at once, each lane making the
// scalar function's IEEE operations in the same order (none fused), so
// each result is bit for bit the scalar one. With SSE2 (every x86 target
// builds with it) in the two lanes of a register; elsewhere one after the
// other.
struct TwoDoubles {
  double first;
  double second;
};

#if defined(__SSE2__)
// Both lanes of x at once.
inline __m128d tan_cheap_approximation_lanes(__m128d x) {
  using tables::kPiOver2Bracket_1;
  using tables::kPiOver2Bracket_2;
  const __m128d sign_bit = _mm_set1_pd(-0.0);
  const __m128d shift = _mm_set1_pd(detail::kRound);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d k_shifted = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(0x1.45f306dc9c883p-1)), shift);
  const __m128d k = _mm_sub_pd(k_shifted, shift);
  const __m128d y = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(k, _mm_set1_pd(kPiOver2Bracket_1))),
                               _mm_mul_pd(k, _mm_set1_pd(kPiOver2Bracket_2)));
  const __m128d a = _mm_andnot_pd(sign_bit, y);
  const __m128d j_shifted = _mm_add_pd(_mm_mul_pd(a, _mm_set1_pd(256.0)), shift);
  const __m128d r = _mm_sub_pd(a, _mm_mul_pd(_mm_sub_pd(j_shifted, shift), _mm_set1_pd(0x1p-8)));
  const __m128d tan_r =
      _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, _mm_set1_pd(0x1.5555555555555p-2)), _mm_mul_pd(r, r)));
  const __m128i j_bits = _mm_castpd_si128(j_shifted);
  const int j_first = _mm_cvtsi128_si32(j_bits) & 0xff;
  const int j_second = _mm_cvtsi128_si32(_mm_unpackhi_epi64(j_bits, j_bits)) & 0xff;
  const __m128d tan_j = _mm_set_pd(tables::kTanBracketT[j_second], tables::kTanBracketT[j_first]);
  const __m128d numerator = _mm_add_pd(tan_j, tan_r);
  const __m128d denominator = _mm_sub_pd(one, _mm_mul_pd(tan_j, tan_r));
  const __m128d odd = _mm_mul_pd(k, _mm_sub_pd(_mm_set1_pd(2.0), k));
  const __m128d even = _mm_sub_pd(one, odd);
  const __m128d sign =
      _mm_mul_pd(_mm_or_pd(_mm_and_pd(y, sign_bit), one), _mm_sub_pd(one, _mm_add_pd(odd, odd)));
  const __m128d top =
      _mm_mul_pd(_mm_add_pd(_mm_mul_pd(numerator, even), _mm_mul_pd(denominator, odd)), sign);
  const __m128d bottom = _mm_add_pd(_mm_mul_pd(denominator, even), _mm_mul_pd(numerator, odd));
  return _mm_div_pd(top, bottom);
}

inline TwoDoubles tan_cheap_approximation_pair(double x_first, double x_second) {
  const __m128d t = tan_cheap_approximation_lanes(_mm_set_pd(x_second, x_first));
  return {_mm_cvtsd_f64(t), _mm_cvtsd_f64(_mm_unpackhi_pd(t, t))};
}
#else
inline TwoDoubles tan_cheap_approximation_pair(double x_first, double x_second) {
  return {tan_cheap_approximation(x_first), tan_cheap_approximation(x_second)};
}
#endif

// False (and no bracket) outside [0, 3.1416] and for NaN.
inline bool tan_cheap_bracket(double x, Bracket& out) {
  if (!(x >= 0.0 && x <= 3.1416)) {
    return false;
  }
  out = bracket_around(tan_cheap_approximation(x), tan_cheap_bound);
  return true;
}

}  // namespace deviates::maths

#endif
