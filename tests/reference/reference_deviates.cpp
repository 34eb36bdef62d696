// The reference implementation: the generator, the log-gamma function and
// the binomial deviate routine in their straightforward form, one operation
// after another as the algorithm states them, with statics of their own. The
// identity tests run the built plug-in and this code over the same inputs
// and require every stored bit to agree. Keep it as it is: it is what the
// optimised routines are checked against.

#include <cmath>
#include <cstdint>

#include "maths/exact_maths.h"
#include "reference.h"

namespace reference {
namespace {

constexpr std::int32_t multiplier = 16807;
constexpr std::int32_t modulus = 2147483647;
constexpr std::int32_t schrage_quotient = 127773;  // modulus / multiplier
constexpr std::int32_t schrage_remainder = 2836;   // modulus % multiplier
constexpr int table_size = 32;
constexpr std::int32_t slot_divisor = 1 + (modulus - 1) / table_size;
constexpr int warm_up_steps = 8;
constexpr double scale = 1.0 / modulus;       // the double nearest 1/(2^31 - 1)
constexpr double cap_threshold = 0.99999988;  // 1 - 1.2e-7
constexpr float capped_result = 0.99999988F;  // 1 - 2^-23, the largest single below 1

std::int32_t iy = 0;
std::int32_t iv[table_size];

// x <- 16807 x mod (2^31 - 1) by Schrage's factorisation: for 1 <= x < 2^31
// neither product exceeds 2^31 - 1, so 32-bit arithmetic suffices.
inline void generator_step(std::int32_t& x) {
  const std::int32_t k = x / schrage_quotient;
  x = multiplier * (x - k * schrage_quotient) - schrage_remainder * k;
  if (x < 0) {
    x += modulus;
  }
}

// Fills the shuffle table from a fresh state. The negation of a negative
// seed starts the generator; a zero seed, INT32_MIN (whose negation does not
// fit) and a positive state met before any table exists start it from 1.
void build_table(std::int32_t& state) {
  if (state < 0 && state != INT32_MIN) {
    state = -state;
  } else {
    state = 1;
  }
  for (int j = table_size + warm_up_steps - 1; j >= 0; --j) {
    generator_step(state);
    if (j < table_size) {
      iv[j] = state;
    }
  }
  iy = iv[0];
}

}  // namespace

void generator_table(std::int32_t& word, std::int32_t entries[32]) {
  word = iy;
  for (int j = 0; j < table_size; ++j) {
    entries[j] = iv[j];
  }
}

float ran1(std::int32_t& state) {
  if (state <= 0 || iy == 0) {
    build_table(state);
  }
  generator_step(state);
  const int slot = iy / slot_divisor;
  iy = iv[slot];
  iv[slot] = state;
  const float r = static_cast<float>(scale * iy);
  if (static_cast<double>(r) > cap_threshold) {
    return capped_result;
  }
  return r;
}

}  // namespace reference

namespace reference {
namespace {

constexpr double cof[6] = {76.18009172947146,  -86.50532032941677,    24.01409824083091,
                           -1.231739572450155, 0.1208650973866179e-2, -0.5395239384953e-5};
constexpr double series_start = 1.000000000190015;
// Taken as a literal: sqrt of the double nearest 2 pi is one ulp lower.
constexpr double sqrt_two_pi = 2.5066282746310005;

// The series in double from the exactly widened argument; every step is a
// single double operation, none fused.
inline double lanczos(double x) {
  double y = x;
  double h = x + 5.5;
  h -= (x + 0.5) * deviates::maths::log(h);
  double s = series_start;
  for (const double c : cof) {
    y += 1.0;
    s += c / y;
  }
  return deviates::maths::log((sqrt_two_pi * s) / x) - h;
}

}  // namespace

float gammaln(float x) { return static_cast<float>(lanczos(x)); }

double gammaln_double(double x) { return lanczos(x); }

}  // namespace reference

namespace reference {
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

// n draws, one success for each uniform below p.
float direct_method(float p, std::int32_t n, std::int32_t& state) {
  float b = 0.0F;
  for (std::int32_t trial = 1; trial <= n; ++trial) {
    if (ran1(state) < p) {
      b += 1.0F;
    }
  }
  return b;
}

// Counts the uniforms whose running product stays above exp(-m): the number
// of events of a Poisson process of rate m in unit time, capped at n.
float waiting_time_method(float m, std::int32_t n, std::int32_t& state) {
  const float g = static_cast<float>(deviates::maths::exp(-static_cast<double>(m)));
  float t = 1.0F;
  // 64-bit so that j can step past n = 2^31 - 1.
  std::int64_t j = 0;
  for (; j <= n; ++j) {
    t *= ran1(state);
    if (t < g) {
      break;
    }
  }
  return static_cast<float>(j <= n ? j : n);
}

// Rejection from a Lorentzian centred on the mean m with half-width
// s = sqrt(2 m (1 - p)), truncated to [0, n + 1), accepted with the ratio of
// the binomial probability to the comparison function (bounded by 1.2).
float rejection_method(float p, std::int32_t n, float m, std::int32_t& state) {
  if (n != nold) {
    en = static_cast<float>(n);
    oldg = gammaln(static_cast<float>(static_cast<double>(en) + 1.0));
    nold = n;
  }
  if (p != pold) {
    pc = static_cast<float>(1.0 - static_cast<double>(p));
    plog = static_cast<float>(deviates::maths::log(p));
    pclog = static_cast<float>(deviates::maths::log(pc));
    pold = p;
  }
  const double m_double = m;
  const float s = static_cast<float>(std::sqrt((m_double + m_double) * pc));
  const double upper = static_cast<double>(en) + 1.0;
  for (;;) {
    float y = 0.0F;
    float c = 0.0F;
    do {
      const float theta = static_cast<float>(pi * ran1(state));
      y = static_cast<float>(deviates::maths::tan(theta));
      const float sy = s * y;
      c = sy + m;
    } while (c < 0.0F || static_cast<double>(c) >= upper);
    c = static_cast<float>(std::floor(static_cast<double>(c)));

    const float g1 = gammaln(static_cast<float>(static_cast<double>(c) + 1.0));
    const float e1 = oldg - g1;
    const float rest = en - c;
    const float g2 = gammaln(static_cast<float>(static_cast<double>(rest) + 1.0));
    const float e2 = e1 - g2;
    const float cplog = c * plog;
    const float e3 = e2 + cplog;
    const float restlog = rest * pclog;
    const float e = e3 + restlog;

    const float yy = y * y;
    const double spread = envelope_factor * static_cast<double>(s);
    const double lorentz = 1.0 + static_cast<double>(yy);
    const double bound = (spread * lorentz) * deviates::maths::exp(e);
    const float t = static_cast<float>(bound);
    if (!(ran1(state) > t)) {
      return c;
    }
  }
}

// The rejection method with the same draws in the same order, every working
// value a double, for n from 2^24 on. Its log-factorials are good to about
// 1e-16 relative, so E keeps about 1e-5 absolute even at n = 2^31 - 1.
float rejection_method_double(float p, std::int32_t n, std::int32_t& state) {
  if (n != nold_double) {
    en_double = n;
    oldg_double = gammaln_double(en_double + 1.0);
    nold_double = n;
  }
  if (p != pold_double) {
    pc_double = 1.0 - static_cast<double>(p);
    plog_double = deviates::maths::log(p);
    pclog_double = deviates::maths::log(pc_double);
    pold_double = p;
  }
  const double m = en_double * static_cast<double>(p);
  const double s = std::sqrt((m + m) * pc_double);
  const double upper = en_double + 1.0;
  for (;;) {
    double y = 0.0;
    double c = 0.0;
    do {
      const double theta = pi * ran1(state);
      y = deviates::maths::tan(theta);
      const double sy = s * y;
      c = sy + m;
    } while (c < 0.0 || c >= upper);
    c = std::floor(c);

    const double g1 = gammaln_double(c + 1.0);
    const double e1 = oldg_double - g1;
    const double rest = en_double - c;
    const double g2 = gammaln_double(rest + 1.0);
    const double e2 = e1 - g2;
    const double cplog = c * plog_double;
    const double e3 = e2 + cplog;
    const double restlog = rest * pclog_double;
    const double e = e3 + restlog;

    const double yy = y * y;
    const double spread = envelope_factor * s;
    const double lorentz = 1.0 + yy;
    const double t = (spread * lorentz) * deviates::maths::exp(e);
    if (!(static_cast<double>(ran1(state)) > t)) {
      return static_cast<float>(c);
    }
  }
}

// ln(1 - p) for 0 < p <= 1/2: the log of 1 - p where that difference is
// exact (p from 2^-30 on), the series -(p + p^2/2 + p^3/3) below.
double log_one_minus(float p) {
  const double x = p;
  if (x >= 0x1p-30) {
    return deviates::maths::log(1.0 - x);
  }
  const double square = x * x;
  const double half_square = square * 0.5;
  const double cube = square * x;
  const double third_cube = cube / 3.0;
  const double higher = half_square + third_cube;
  return -(x + higher);
}

// Inversion from the top: one uniform, and the deviate is the number of
// k >= 1 whose upper tail P(X >= k) exceeds it.
float inversion_method(float p, std::int32_t n, std::int32_t& state) {
  const float u = ran1(state);
  if (!(p > 0.0F)) {
    return 0.0F;
  }
  const double log_q = log_one_minus(p);
  const double exponent = static_cast<double>(n) * log_q;
  double mass = deviates::maths::exp(exponent);
  const double q = 1.0 - static_cast<double>(p);
  const double odds = static_cast<double>(p) / q;
  double tail = 1.0 - mass;
  std::int32_t k = 0;
  while (k < n && static_cast<double>(u) < tail) {
    ++k;
    const double factor = static_cast<double>(n - k + 1) * odds;
    const double scaled = mass * factor;
    mass = scaled / static_cast<double>(k);
    tail = tail - mass;
    if (mass == 0.0) {
      break;
    }
  }
  return static_cast<float>(k);
}

}  // namespace
}  // namespace reference

float reference::bnldev_accurate(float pp, std::int32_t n, std::int32_t* state) {
  // After a rebuild of the table, accurate_start_draws draws dropped
  // before the first deviate.
  if (*state <= 0 || iy == 0) {
    for (int i = 0; i < accurate_start_draws; ++i) {
      ran1(*state);
    }
  }
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const double m = static_cast<double>(n) * static_cast<double>(p);
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = direct_method(p, n, *state);
  } else if (m < 1.0) {
    b = inversion_method(p, n, *state);
  } else {
    b = rejection_method_double(p, n, *state);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

float reference::bnldev(float pp, std::int32_t n, std::int32_t* state) {
  // Work with a probability of at most one half and reflect the result back.
  // A NaN probability takes the reflected branch.
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = direct_method(p, n, *state);
  } else if (static_cast<double>(m) < 1.0) {
    b = waiting_time_method(m, n, *state);
  } else if (n < double_precision_limit) {
    b = rejection_method(p, n, m, *state);
  } else {
    b = rejection_method_double(p, n, *state);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}
