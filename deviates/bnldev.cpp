// Binomial deviates: the reflection frame, the direct method for few trials,
// the waiting-time method for means below one, and the rejection method with
// a Lorentzian comparison function for everything else.
//
// Stability rule: every deviate is frozen, and so is the number and order of
// the uniform draws behind it, since they fix the generator position for all
// later observations. The precision of each operation is written out in the
// types and casts; single means float and double means double, operation by
// operation, and nothing here may be contracted into a fused operation.

#include "bnldev.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "internal.h"
#include "maths/exact_maths.h"
#include "uniform.h"

namespace deviates {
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

// Rejection from a Lorentzian centred on the mean m with half-width
// s = sqrt(2 m (1 - p)), truncated to [0, n + 1), accepted with the ratio of
// the binomial probability to the comparison function (bounded by 1.2).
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
  for (;;) {
    float y = 0.0F;
    float c = 0.0F;
    do {
      const float theta = static_cast<float>(pi * draws.next());
      y = static_cast<float>(maths::tan(theta));
      const float sy = s * y;
      c = sy + m;
    } while (c < 0.0F || static_cast<double>(c) >= upper);
    c = static_cast<float>(std::floor(static_cast<double>(c)));

    const float g1 = gammaln_whole(static_cast<float>(static_cast<double>(c) + 1.0));
    const float e1 = oldg - g1;
    const float rest = en - c;
    const float g2 = gammaln_whole(static_cast<float>(static_cast<double>(rest) + 1.0));
    const float e2 = e1 - g2;
    const float cplog = c * plog;
    const float e3 = e2 + cplog;
    const float restlog = rest * pclog;
    const float e = e3 + restlog;

    const float yy = y * y;
    const double spread = envelope_factor * static_cast<double>(s);
    const double lorentz = 1.0 + static_cast<double>(yy);
    const double bound = (spread * lorentz) * maths::exp(e);
    const float t = static_cast<float>(bound);
    if (!(draws.next() > t)) {
      return c;
    }
  }
}

// The rejection method with the same draws in the same order, every working
// value a double, for n from 2^24 on. Its log-factorials are good to about
// 1e-16 relative, so E keeps about 1e-5 absolute even at n = 2^31 - 1.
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
  for (;;) {
    double y = 0.0;
    double c = 0.0;
    do {
      const double theta = pi * draws.next();
      y = maths::tan(theta);
      const double sy = s * y;
      c = sy + m;
    } while (c < 0.0 || c >= upper);
    c = std::floor(c);

    const double g1 = gammaln_whole_double(c + 1.0);
    const double e1 = oldg_double - g1;
    const double rest = en_double - c;
    const double g2 = gammaln_whole_double(rest + 1.0);
    const double e2 = e1 - g2;
    const double cplog = c * plog_double;
    const double e3 = e2 + cplog;
    const double restlog = rest * pclog_double;
    const double e = e3 + restlog;

    const double yy = y * y;
    const double spread = envelope_factor * s;
    const double lorentz = 1.0 + yy;
    const double t = (spread * lorentz) * maths::exp(e);
    if (!(static_cast<double>(draws.next()) > t)) {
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
