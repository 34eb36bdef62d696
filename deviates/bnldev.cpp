// Binomial deviates: the reflection frame, the direct method for few trials,
// the waiting-time method for means below one, and the rejection method with
// a Lorentzian comparison function for everything else. Beside them, the
// accurate methods: the same frame and direct method, inversion for means
// below one and the rejection method in double precision for the rest.
//
// Stability rule: every deviate of both sets of methods is frozen, and so is
// the number and order of the uniform draws behind it, since they fix the
// generator position for all later observations. The precision of each
// operation is written out in the types and casts (docs/maths.md, Strict
// arithmetic).

#include "bnldev.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "internal.h"
#include "decision_counts.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/tan_bracket.h"
#include "uniform.h"

namespace deviates {

#if defined(BNLDEV_DECISION_COUNTS)
DecisionCounts decision_counts;
#endif

namespace {

constexpr std::int32_t direct_method_limit = 25;  // n below this: direct method
// The double nearest 3.141592654, not the double nearest pi.
constexpr double pi = 3.141592654;
constexpr double envelope_factor = 1.2;
// From 2^24 trials on a single no longer counts them (en + 1 rounds back to
// en), so the rejection method runs in double precision there.
constexpr std::int32_t double_precision_limit = 1 << 24;

// Caches of the single-precision rejection method: pure functions of n and
// of the reflected probability, kept across calls.
std::int32_t nold = -1;
float en = 0.0F;
float oldg = 0.0F;
float pold = -1.0F;
float pc = 0.0F;
float plog = 0.0F;
float pclog = 0.0F;

// The same caches for the double-precision variant, kept apart so that the
// two never see each other's values.
std::int32_t nold_double = -1;
double en_double = 0.0;
double oldg_double = 0.0;
float pold_double = -1.0F;
double pc_double = 0.0;
double plog_double = 0.0;
double pclog_double = 0.0;

// The cache of the waiting-time method: exp(-m) for the last mean, keyed by
// the bits of m.
std::uint32_t mold_bits = 0xffffffffU;  // a NaN, which no mean below 1 is
float gold = 0.0F;

// The cache of the inversion method: (1 - p)^n and p / (1 - p) for the last
// trial count and probability. The initial key (n = -1) matches no input.
std::int32_t nold_inversion = -1;
std::uint32_t pold_inversion_bits = 0;
double zero_inversion = 0.0;
double odds_inversion = 0.0;

std::uint32_t bits_of(float value) {
  std::uint32_t out;
  std::memcpy(&out, &value, sizeof out);
  return out;
}

// Thresholds of the direct method (see words_below) for the probabilities
// met more than once, in a small table indexed by a hash of the bits of p.
// A probability met for the first time is only noted, and its deviate drawn
// with the uniforms themselves, so that inputs whose probability changes on
// every observation pay no search. The thresholds are pure functions of p.
struct ThresholdEntry {
  std::uint32_t p_bits;
  std::uint32_t words;
  bool known;  // false: p_bits was met once, words not yet searched
};
constexpr unsigned threshold_table_bits = 4;
ThresholdEntry threshold_table[1U << threshold_table_bits];

// The values of the second cache group of the rejection method for the
// last few probabilities, in a small table indexed by a hash of the bits of
// p, so that probabilities that alternate from one observation to the next
// do not recompute two logarithms each time. Pure functions of p; NaN is
// never kept. The entry of bits 0 (p = +0) never matches, since p is
// positive here.
struct ProbabilityEntry {
  std::uint32_t p_bits;
  float pc;
  float plog;
  float pclog;
};
constexpr unsigned probability_table_bits = 4;
ProbabilityEntry probability_table[1U << probability_table_bits];

// gammaln_whole(k) and gammaln_whole_double(k) for a whole k from 1 to 2^24
// (2^32 - 1), which the callers know to be whole and in range.
inline float gammaln_of_whole(std::uint32_t k) {
  const GammalnEntry& entry = gammaln_table[k & gammaln_table_mask];
  return entry.k == k ? entry.value : gammaln_fill(k);
}

inline double gammaln_of_whole_double(std::uint32_t k) {
  const GammalnDoubleEntry& entry = gammaln_double_table[k & gammaln_table_mask];
  return entry.k == k ? entry.value : gammaln_double_fill(k);
}

// n draws, one success for each uniform below p. The successes are counted
// in an integer and converted once: adding 1.0 to a single up to 24 times
// is exact, so the count is the same single.
float direct_method(float p, std::int32_t n, Draws& draws) {
  std::int32_t successes = 0;
  const std::uint32_t p_bits = bits_of(p);
  ThresholdEntry& entry =
      threshold_table[(p_bits * 0x9e3779b1U) >> (32 - threshold_table_bits)];
  if (entry.p_bits != p_bits) {
    entry = {p_bits, 0, false};
    for (std::int32_t trial = 1; trial <= n; ++trial) {
      successes += draws.next() < p ? 1 : 0;
    }
    return static_cast<float>(successes);
  }
  if (!entry.known) {
    entry.words = words_below(p);
    entry.known = true;
  }
  const std::uint32_t words = entry.words;
  for (std::int32_t trial = 1; trial <= n; ++trial) {
    successes += static_cast<std::uint32_t>(draws.next_word()) < words ? 1 : 0;
  }
  return static_cast<float>(successes);
}

// Counts the uniforms whose running product stays above exp(-m): the number
// of events of a Poisson process of rate m in unit time, capped at n.
float waiting_time_method(float m, std::int32_t n, Draws& draws) {
  if (bits_of(m) != mold_bits) {
    gold = static_cast<float>(maths::exp(-static_cast<double>(m)));
    mold_bits = bits_of(m);
  }
  const float g = gold;
  float t = 1.0F;
  // 64-bit so that j can step past n = 2^31 - 1.
  std::int64_t j = 0;
  for (; j <= n; ++j) {
    t *= draws.next();
    if (t < g) {
      break;
    }
  }
  return static_cast<float>(j <= n ? j : n);
}

// ln(1 - p) for 0 < p <= 1/2, to within an ulp. From 2^-30 on the last bit
// of p weighs at least 2^-53, so 1 - p is a double exactly and the
// correctly rounded log of it is the correctly rounded ln(1 - p). Below
// 2^-30 the difference would round most of p away, and the series
// -(p + p^2/2 + p^3/3) is used instead: the next term is below 2^-92 of p,
// p^2 is exact in double (two 24-bit significands), and p^2/2 + p^3/3,
// itself below 2^-31 of p, is rounded before it is added to p, so the
// result is within half an ulp of ln(1 - p) and a few units of 2^-84 of p.
double log_one_minus(float p) {
  const double x = p;
  if (x >= 0x1p-30) {
    return maths::log(1.0 - x);
  }
  const double square = x * x;
  const double half_square = square * 0.5;
  const double cube = square * x;
  const double third_cube = cube / 3.0;
  const double higher = half_square + third_cube;
  return -(x + higher);
}

// Inversion of the binomial law by sequential search from the top: one
// uniform u, and the deviate is the number of k >= 1 whose upper tail
// P(X >= k) exceeds u. The tails are those of the law itself, built from
// P(X = 0) = (1 - p)^n = exp(n ln(1 - p)) by the ratio of neighbouring
// probabilities, P(X = k) = P(X = k - 1) (n - k + 1) p / ((1 - p) k), and
// subtracted from P(X >= 1) = 1 - P(X = 0) one by one. Comparing u with
// upper tails (rather than with the lower sums, which lie near 1) keeps the
// uniform's finest spacing, 2^-31 near zero, where the rare values are
// decided. With a mean below 1 (so p < 1/25 and P(X = 0) > 1/3) the search
// takes 1 + mean steps on average, and the tails carry an absolute error of
// a few units of 2^-53, far below the uniform's spacing. Exactly one draw.
float inversion_method(float p, std::int32_t n, Draws& draws) {
  const float u = draws.next();
  if (!(p > 0.0F)) {
    // p = 0, or below 0 (the reflection of a probability above 1): no trial
    // succeeds.
    return 0.0F;
  }
  if (n != nold_inversion || bits_of(p) != pold_inversion_bits) {
    const double log_q = log_one_minus(p);
    const double exponent = static_cast<double>(n) * log_q;
    zero_inversion = maths::exp(exponent);
    const double q = 1.0 - static_cast<double>(p);
    odds_inversion = static_cast<double>(p) / q;
    nold_inversion = n;
    pold_inversion_bits = bits_of(p);
  }
  const double odds = odds_inversion;
  const double uniform = u;
  double mass = zero_inversion;  // P(X = k)
  double tail = 1.0 - mass;      // P(X > k)
  std::int32_t k = 0;
  while (k < n && uniform < tail) {
    ++k;
    const double factor = static_cast<double>(n - k + 1) * odds;
    const double scaled = mass * factor;
    mass = scaled / static_cast<double>(k);
    tail = tail - mass;
    if (mass == 0.0) {
      // Every further probability is below the smallest double; what is
      // left of the tail is rounding. (Only a uniform of 0, which the
      // generator returns just once, as the first draw from the state
      // -2147483647, comes this far.)
      break;
    }
  }
  return static_cast<float>(k);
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
float rejection_method(float p, std::int32_t n, float m, Draws& draws) {
  if (n != nold) {
    en = static_cast<float>(n);
    oldg = gammaln_whole(static_cast<float>(static_cast<double>(en) + 1.0));
    nold = n;
  }
  if (p != pold) {
    ProbabilityEntry& entry =
        probability_table[(bits_of(p) * 0x9e3779b1U) >> (32 - probability_table_bits)];
    if (entry.p_bits == bits_of(p) && p == p) {
      pc = entry.pc;
      plog = entry.plog;
      pclog = entry.pclog;
    } else {
      pc = static_cast<float>(1.0 - static_cast<double>(p));
      plog = static_cast<float>(maths::log(p));
      pclog = static_cast<float>(maths::log(pc));
      if (p == p) {
        entry = {bits_of(p), pc, plog, pclog};
      }
    }
    pold = p;
  }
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

    const float g1 = gammaln_of_whole(static_cast<std::uint32_t>(k) + 1U);
    const float e1 = oldg - g1;
    const float rest = en - c;
    const float g2 = gammaln_of_whole(static_cast<std::uint32_t>(n - k) + 1U);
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

// The rejection method with the same draws in the same order, every working
// value a double: for n from 2^24 on, and in the accurate methods for every
// n from 25 with a mean of at least 1. Its log-factorials are good to about
// 1e-16 relative, so E keeps about 1e-5 absolute even at n = 2^31 - 1. tan
// and exp are bracketed as in the single-precision method; here y is never
// rounded, so the candidate is always decided from the bracket of tan
// unless an integer or an end of the range falls inside it.
float rejection_method_double(float p, std::int32_t n, Draws& draws) {
  if (n != nold_double) {
    en_double = n;
    oldg_double = gammaln_whole_double(en_double + 1.0);
    nold_double = n;
  }
  if (p != pold_double) {
    pc_double = 1.0 - static_cast<double>(p);
    plog_double = maths::log(p);
    pclog_double = maths::log(pc_double);
    pold_double = p;
  }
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

    const double g1 = gammaln_of_whole_double(static_cast<std::uint32_t>(k + 1));
    const double e1 = oldg_double - g1;
    const double rest = en_double - c;
    const double g2 = gammaln_of_whole_double(static_cast<std::uint32_t>(n - k + 1));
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

}  // namespace
}  // namespace deviates

float deviates::binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  // Work with a probability of at most one half and reflect the result back.
  // A NaN probability takes the reflected branch.
  const float p = static_cast<double>(pp) <= 0.5
                      ? pp
                      : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  float b = 0.0F;
  Draws draws(*state);
  if (n < direct_method_limit) {
    b = direct_method(p, n, draws);
  } else if (static_cast<double>(m) < 1.0) {
    b = waiting_time_method(m, n, draws);
  } else if (n < double_precision_limit) {
    b = rejection_method(p, n, m, draws);
  } else {
    b = rejection_method_double(p, n, draws);
  }
  draws.finish(*state);
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

float deviates::accurate_binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  // The same reflection as above.
  const float p = static_cast<double>(pp) <= 0.5
                      ? pp
                      : static_cast<float>(1.0 - static_cast<double>(pp));
  // The mean in double, as the double-precision rejection method forms it;
  // a NaN p takes the rejection method, whose result is that NaN.
  const double m = static_cast<double>(n) * static_cast<double>(p);
  float b = 0.0F;
  Draws draws(*state);
  if (n < direct_method_limit) {
    b = direct_method(p, n, draws);
  } else if (m < 1.0) {
    b = inversion_method(p, n, draws);
  } else {
    b = rejection_method_double(p, n, draws);
  }
  draws.finish(*state);
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}
