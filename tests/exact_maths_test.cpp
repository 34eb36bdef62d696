// The correctly rounded exp, log and tan against MPFR: random sweeps of each
// domain, the boundaries, and arguments whose results lie so close to a
// rounding midpoint that only the accurate stage can round them. A result
// must match MPFR's round-to-nearest to the bit.
#include "maths/exact_maths.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "double_bits.h"
#include "maths_cases.h"
#include "splitmix64.h"

namespace {

namespace em = deviates::maths;

using maths_cases::Fn;

using test_support::bits;
using test_support::float_from_bits;
using test_support::from_bits;
using test_support::hex;

// A splitmix64 stream per index: the sweeps are the same on every run and
// independent of how the work is shared among threads.
std::uint64_t mix(std::uint64_t z) { return test_support::splitmix64_at(z); }

double unit(std::uint64_t z) { return static_cast<double>(z >> 11) * 0x1p-53; }

double uniform(std::uint64_t i, double lo, double hi) { return lo + (hi - lo) * unit(mix(i)); }

// MPFR at 53 bits with double's exponent range, subnormals rounded as a
// double would round them. The exponent range is per thread in MPFR.
class Reference {
 public:
  Reference() {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_init2(x_, 53);
    mpfr_init2(y_, 53);
  }
  ~Reference() {
    mpfr_clear(x_);
    mpfr_clear(y_);
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  double operator()(Fn f, double x) {
    mpfr_set_d(x_, x, MPFR_RNDN);
    int inexact = 0;
    switch (f) {
      case Fn::exp:
        inexact = mpfr_exp(y_, x_, MPFR_RNDN);
        break;
      case Fn::log:
        inexact = mpfr_log(y_, x_, MPFR_RNDN);
        break;
      case Fn::tan:
        inexact = mpfr_tan(y_, x_, MPFR_RNDN);
        break;
    }
    mpfr_subnormalize(y_, inexact, MPFR_RNDN);
    return mpfr_get_d(y_, MPFR_RNDN);
  }

 private:
  mpfr_t x_, y_;
};

double ours(Fn f, double x) { return maths_cases::evaluate(f, x); }
double accurate(Fn f, double x) { return maths_cases::evaluate_accurate(f, x); }

// Same bits, or both NaN (MPFR has one NaN; NaN bit patterns are checked
// separately).
bool same(double a, double b) { return bits(a) == bits(b) || (a != a && b != b); }

struct Tally {
  std::uint64_t count = 0;
  std::uint64_t mismatches = 0;
  std::vector<std::string> first;
};

// Checks fn against MPFR on argument(i) for i in [0, n), on all cores.
Tally sweep(Fn f, double (*fn)(Fn, double), std::uint64_t n,
            const std::function<double(std::uint64_t)>& argument) {
  Tally total;
  std::mutex mu;
  unsigned workers = std::thread::hardware_concurrency();
  if (workers == 0) workers = 4;
  std::atomic<std::uint64_t> next{0};
  const std::uint64_t chunk = 4096;
  auto work = [&] {
    Reference ref;
    Tally local;
    for (;;) {
      std::uint64_t begin = next.fetch_add(chunk);
      if (begin >= n) break;
      std::uint64_t end = begin + chunk < n ? begin + chunk : n;
      for (std::uint64_t i = begin; i < end; ++i) {
        double x = argument(i);
        double got = fn(f, x);
        double want = ref(f, x);
        ++local.count;
        if (!same(got, want)) {
          ++local.mismatches;
          if (local.first.size() < 5)
            local.first.push_back("x=" + hex(x) + " got " + hex(got) + " want " + hex(want));
        }
      }
    }
    std::lock_guard<std::mutex> lock(mu);
    total.count += local.count;
    total.mismatches += local.mismatches;
    for (auto& s : local.first)
      if (total.first.size() < 10) total.first.push_back(s);
    // MPFR keeps constants such as pi and log 2 cached per thread.
    mpfr_free_cache();
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  return total;
}

void expect_clean(const Tally& t, std::uint64_t n) {
  EXPECT_EQ(t.count, n);
  EXPECT_EQ(t.mismatches, 0u);
  for (const auto& s : t.first) ADD_FAILURE() << s;
}

void check_list(Fn f, const std::vector<double>& xs) {
  Reference ref;
  for (double x : xs) {
    EXPECT_TRUE(same(ours(f, x), ref(f, x)))
        << "x=" << hex(x) << " got " << hex(ours(f, x)) << " want " << hex(ref(f, x));
    EXPECT_TRUE(same(accurate(f, x), ref(f, x))) << "accurate stage, x=" << hex(x);
  }
}

// x and its k nearest neighbours on each side.
std::vector<double> around(const std::vector<double>& centres, int k) {
  std::vector<double> out;
  for (double c : centres) {
    double lo = c, hi = c;
    out.push_back(c);
    for (int i = 0; i < k; ++i) {
      lo = std::nextafter(lo, -std::numeric_limits<double>::infinity());
      hi = std::nextafter(hi, std::numeric_limits<double>::infinity());
      out.push_back(lo);
      out.push_back(hi);
    }
  }
  return out;
}

// Distance of f(x) from the nearest rounding midpoint, in ulps of the result,
// from a 300-bit evaluation.
double midpoint_distance(Fn f, double x) {
  mpfr_t a, y;
  mpfr_init2(a, 53);
  mpfr_init2(y, 300);
  mpfr_set_d(a, x, MPFR_RNDN);
  switch (f) {
    case Fn::exp:
      mpfr_exp(y, a, MPFR_RNDN);
      break;
    case Fn::log:
      mpfr_log(y, a, MPFR_RNDN);
      break;
    case Fn::tan:
      mpfr_tan(y, a, MPFR_RNDN);
      break;
  }
  mpfr_abs(y, y, MPFR_RNDN);
  mpfr_mul_2si(y, y, 53 - mpfr_get_exp(y), MPFR_RNDN);  // the result in ulps
  mpfr_frac(y, y, MPFR_RNDN);
  mpfr_sub_d(y, y, 0.5, MPFR_RNDN);
  double d = std::fabs(mpfr_get_d(y, MPFR_RNDN));
  mpfr_clear(a);
  mpfr_clear(y);
  return d;
}

// The fast stage carries a relative error bound of 2^-89, about 2^-36 ulp:
// closer than that to a midpoint, only the accurate stage decides.
constexpr double kNeedsAccurate = 0x1p-37;

// ---------------------------------------------------------------------------
// exp
// ---------------------------------------------------------------------------

TEST(ExactExp, EveryKindOfFloatArgument) {
  // Random float bit patterns of either sign, NaNs skipped: arguments that
  // overflow, underflow, land in the subnormals or round to 1.
  const std::uint64_t n = 10000000;
  expect_clean(sweep(Fn::exp, ours, n,
                     [](std::uint64_t i) {
                       std::uint32_t b = static_cast<std::uint32_t>(mix(i));
                       if ((b & 0x7f800000u) == 0x7f800000u) b &= 0xff7fffffu;  // no inf or NaN
                       return static_cast<double>(float_from_bits(b));
                     }),
               n);
}

TEST(ExactExp, UniformDoublesOverTheFiniteRange) {
  const std::uint64_t n = 10000000;
  expect_clean(sweep(Fn::exp, ours, n, [](std::uint64_t i) { return uniform(i, -745.2, 709.8); }),
               n);
}

TEST(ExactExp, SubnormalResultsAndSmallArguments) {
  const std::uint64_t n = 2000000;
  expect_clean(sweep(Fn::exp, ours, n,
                     [](std::uint64_t i) {
                       if (i % 2 == 0) return uniform(i, -745.2, -708.3);
                       // |x| from 2^-60 to 1, either sign
                       double x =
                           std::ldexp(1.0 + unit(mix(i)), -static_cast<int>(mix(i + 1) % 61));
                       return (i & 2) ? -x : x;
                     }),
               n);
}

TEST(ExactExp, Thresholds) {
  check_list(Fn::exp, around(
                          {
                              0x1.62e42fefa39efp+9,   // largest x with a finite result
                              -0x1.6232bdd7abcd2p+9,  // log(2^-1022), least normal result
                              -0x1.74385446d71c3p+9,  // log(2^-1074), least subnormal
                              -0x1.74910d52d3052p+9,  // log(2^-1075): results round to 0 below
                              -0x1.7427p+9,
                              0x1p-54,
                              -0x1p-54,
                              0x1p-53,
                              -0x1p-53,
                              0x1p-30,
                              0x1.62e42fefa39efp-13,  // ln2/4096: the table steps
                              0x1.62e42fefa39efp-14,
                              0x1.62e42fefa39efp-1,
                              1.0,
                              -1.0,
                          },
                          40));
}

// exp(x) for small x is 1 + x + x^2/2 + ...: with x = RN(log1p(mid - 1)) for
// a midpoint mid near 1, exp(x) misses mid by at most |x| ulp(x)/2, which is
// below 2^-36 ulp of the result once |x| < 2^-37.
TEST(ExactExp, ArgumentsNearRoundingMidpoints) {
  std::vector<double> xs;
  mpfr_t a;
  mpfr_init2(a, 200);
  for (int n = 1; n < 20000; n += 3) {
    for (int side = 0; side < 2; ++side) {
      mpfr_set_d(a, n + 0.5, MPFR_RNDN);
      mpfr_mul_2si(a, a, side ? -53 : -52, MPFR_RNDN);
      if (side) mpfr_neg(a, a, MPFR_RNDN);
      mpfr_log1p(a, a, MPFR_RNDN);
      xs.push_back(mpfr_get_d(a, MPFR_RNDN));
    }
  }
  mpfr_clear(a);
  // The hardest found among 8 million such candidates, 2^-58 ulp or closer.
  for (double x : {
           0x1.9e9cbbfd6080bp-31,
           0x1.ffff7fffe0001p-36,
           -0x1p-54,
           0x1.fffefffff0001p-37,
           0x1.fffdfffff8001p-38,
           0x1.413f33fe6ce07p-31,
           0x1.836b2fff6d6cbp-33,
           0x1.8cd99fffb319cp-34,
           -0x1.cfd2c0001a42ep-36,
           0x1p-53,
           0x1.7ffffffffffffp-52,
       })
    xs.push_back(x);
  int hard = 0;
  for (double x : xs) hard += midpoint_distance(Fn::exp, x) < kNeedsAccurate;
  EXPECT_GT(hard, 1000);  // the construction does reach the accurate stage
  check_list(Fn::exp, xs);
}

// ---------------------------------------------------------------------------
// log
// ---------------------------------------------------------------------------

TEST(ExactLog, EveryPositiveDouble) {
  const std::uint64_t n = 10000000;
  expect_clean(sweep(Fn::log, ours, n,
                     [](std::uint64_t i) {
                       std::uint64_t b = mix(i) % 0x7fefffffffffffffULL + 1;  // 0 < x < inf
                       if (i % 64 == 0) b &= 0x000fffffffffffffULL;           // more subnormals
                       if (b == 0) b = 1;
                       return from_bits(b);
                     }),
               n);
}

TEST(ExactLog, FloatsInTheUnitInterval) {
  const std::uint64_t n = 10000000;
  expect_clean(sweep(Fn::log, ours, n,
                     [](std::uint64_t i) {
                       std::uint32_t b =
                           static_cast<std::uint32_t>(mix(i) % 0x3f800000u) + 1;  // (0, 1]
                       return static_cast<double>(float_from_bits(b));
                     }),
               n);
}

TEST(ExactLog, DoublesNearOne) {
  const std::uint64_t n = 4000000;
  expect_clean(sweep(Fn::log, ours, n,
                     [](std::uint64_t i) {
                       std::uint64_t z = mix(i);
                       int k = 1 + static_cast<int>(z % 60);
                       double u = std::ldexp(2.0 * unit(mix(z)) - 1.0, -k);  // |x - 1| < 2^-k
                       return 1.0 + u;
                     }),
               n);
}

// log(1 - v) = -v - v^2/2 - ...: for v = j 2^-53, v^2/2 falls on the
// half-ulp grid of the result for many j, and the next term decides. These
// are among the hardest arguments log has; take every one of the first few
// thousand on both sides of 1.
TEST(ExactLog, SmallStepsFromOne) {
  std::vector<double> xs;
  for (int j = 1; j <= 4096; ++j) {
    xs.push_back(1.0 + j * 0x1p-52);
    xs.push_back(1.0 - j * 0x1p-53);
  }
  int hard = 0;
  for (double x : xs) hard += midpoint_distance(Fn::log, x) < kNeedsAccurate;
  EXPECT_GT(hard, 10);
  check_list(Fn::log, xs);
}

TEST(ExactLog, Boundaries) {
  check_list(Fn::log, around(
                          {
                              0x1p-1074, 0x1p-1073, 0x0.fffffffffffffp-1022, 0x1p-1022, 0x1p-1000,
                              0x1.fffffffffffffp+1023, 1.0, 2.0, 0.5, 0x1p-1,
                              0x1.69e0000000000p-1,  // lower end of the reduced interval
                              0x1.69e0000000000p+0,  // upper end
                              0x1.0020000000000p+0,  // interval edges on either side of 1
                              0x1.ffe0000000000p-1, 0x1.5bf0a8b145769p+1,  // e
                          },
                          40));
}

// ---------------------------------------------------------------------------
// tan
// ---------------------------------------------------------------------------

TEST(ExactTan, UniformDoublesUpToPi) {
  const std::uint64_t n = 10000000;
  expect_clean(sweep(Fn::tan, ours, n, [](std::uint64_t i) { return uniform(i, 0.0, 3.1416); }), n);
}

TEST(ExactTan, FloatsUpToPi) {
  // Every float in [0, 3.1416] is equally likely, so tiny arguments are
  // common too.
  const std::uint64_t n = 10000000;
  const std::uint32_t top = 0x40490ff9u;  // 3.1416f
  expect_clean(sweep(Fn::tan, ours, n,
                     [](std::uint64_t i) {
                       std::uint32_t b = static_cast<std::uint32_t>(mix(i) % (top + 1));
                       return static_cast<double>(float_from_bits(b));
                     }),
               n);
}

TEST(ExactTan, NearHalfPiAndPi) {
  // Up to 2^20 ulps either side of the doubles nearest pi/2 and pi, denser
  // close in; tan(x) = -1/(x - pi/2) and x - pi there need the reduction's
  // low words.
  const std::uint64_t n = 4000000;
  expect_clean(sweep(Fn::tan, ours, n,
                     [](std::uint64_t i) {
                       std::uint64_t z = mix(i);
                       double centre = (i & 1) ? 0x1.921fb54442d18p+1 : 0x1.921fb54442d18p+0;
                       std::int64_t reach = std::int64_t{1} << (z % 21);
                       std::int64_t step =
                           static_cast<std::int64_t>(mix(z) % (2 * reach + 1)) - reach;
                       return from_bits(bits(centre) + static_cast<std::uint64_t>(step));
                     }),
               n);
}

TEST(ExactTan, Boundaries) {
  check_list(Fn::tan, around(
                          {
                              0x1p-1074,
                              0x1p-1022,
                              0x1p-27,
                              0x1.0p-26,
                              0x1p-8,
                              0x1p-7,
                              0x1.921fb54442d18p-1,  // pi/4: k changes
                              0x1.2d97c7f3321d2p+1,  // 3pi/4
                              0x1.921fb54442d18p+0,  // pi/2
                              0x1.921fb54442d18p+1,  // pi
                              3.1416,
                              0x1.8p-7,   // half-way between table points
                              0x1.92p-1,  // 100.5/128, near the last table point used
                              1.0,
                              2.0,
                              3.0,
                          },
                          40));
}

TEST(ExactTan, OddAndBeyondPi) {
  // tan(-x) = -tan(x) to the bit, and past pi still correctly rounded where
  // it has been checked: up to 2^20 on a sample.
  const std::uint64_t n = 1000000;
  expect_clean(sweep(Fn::tan, ours, n,
                     [](std::uint64_t i) {
                       double x = (i & 1) ? uniform(i, -3.1416, 0.0)
                                          : std::ldexp(1.0 + unit(mix(i)),
                                                       static_cast<int>(mix(i + 7) % 20));
                       return x;
                     }),
               n);
  for (double x : {0.5, 1.5707963267948966, 3.0, 1e-5, 100.0})
    EXPECT_EQ(bits(em::tan(-x)), bits(-em::tan(x))) << x;
}

// tan(x) - x = x^3/3 + ...: choose x near 2^-20..2^-27 so that this lands on
// a half-ulp of x; it moves by about x^2 ulp per ulp of x, so the nearest
// double x misses by x^2/2 ulp, below 2^-36 ulp.
TEST(ExactTan, ArgumentsNearRoundingMidpoints) {
  std::vector<double> xs;
  mpfr_t a, b, t, target;
  mpfr_inits2(300, a, b, t, target, static_cast<mpfr_ptr>(nullptr));
  for (int n = 0; n < 3000; ++n) {
    double xb = std::ldexp(1.0 + n / 3000.0, -20 - n % 8);
    double ulp = std::ldexp(1.0, std::ilogb(xb) - 52);
    mpfr_set_d(a, xb, MPFR_RNDN);
    mpfr_tan(target, a, MPFR_RNDN);
    mpfr_sub(target, target, a, MPFR_RNDN);
    mpfr_div_d(target, target, ulp, MPFR_RNDN);
    mpfr_floor(target, target);
    mpfr_add_d(target, target, 0.5, MPFR_RNDN);
    mpfr_mul_d(target, target, ulp, MPFR_RNDN);
    for (int it = 0; it < 4; ++it) {  // Newton on tan(a) - a - target, slope tan^2 a
      mpfr_tan(b, a, MPFR_RNDN);
      mpfr_sqr(t, b, MPFR_RNDN);
      mpfr_sub(b, b, a, MPFR_RNDN);
      mpfr_sub(b, b, target, MPFR_RNDN);
      mpfr_div(b, b, t, MPFR_RNDN);
      mpfr_sub(a, a, b, MPFR_RNDN);
    }
    xs.push_back(mpfr_get_d(a, MPFR_RNDN));
  }
  mpfr_clears(a, b, t, target, static_cast<mpfr_ptr>(nullptr));
  // The hardest found among 4 million such candidates; the first is within
  // 2^-79 ulp of a midpoint.
  for (double x : {
           0x1.dffffffffff1fp-22,
           0x1.ec9baf60b9f7cp-25,
           0x1.d12ed0af1a27fp-27,
           0x1.f51a62037e954p-26,
           0x1.fd51bf2069fe2p-25,
           0x1.ff551c52171ccp-24,
           0x1.ffd551c69dedp-23,
           0x1.ffe353ba4a5a4p-20,
       })
    xs.push_back(x);
  int hard = 0;
  for (double x : xs) hard += midpoint_distance(Fn::tan, x) < kNeedsAccurate;
  EXPECT_GT(hard, 1000);
  check_list(Fn::tan, xs);
  std::vector<double> negated;
  for (double x : xs) negated.push_back(-x);
  check_list(Fn::tan, negated);
}

// ---------------------------------------------------------------------------
// The table of hard cases that maths_edge_test checks on every platform.
// ---------------------------------------------------------------------------

TEST(ExactHardCases, TableHoldsTheCorrectlyRoundedResults) {
  Reference ref;
  for (const auto& c : maths_cases::kHardCases) {
    const double x = from_bits(c.x);
    EXPECT_TRUE(same(ref(c.fn, x), from_bits(c.result)))
        << c.what << ": x=" << hex(x) << " table " << hex(from_bits(c.result)) << " MPFR "
        << hex(ref(c.fn, x));
  }
}

// ---------------------------------------------------------------------------
// The accurate stage alone, over the same domains.
// ---------------------------------------------------------------------------

TEST(ExactAccurateStage, RandomArguments) {
  const std::uint64_t n = 1000000;
  expect_clean(
      sweep(Fn::exp, accurate, n, [](std::uint64_t i) { return uniform(i, -745.2, 709.8); }), n);
  expect_clean(sweep(Fn::log, accurate, n,
                     [](std::uint64_t i) {
                       if (i & 1)
                         return 1.0 + std::ldexp(2.0 * unit(mix(i)) - 1.0,
                                                 -static_cast<int>(mix(i + 3) % 60));
                       return from_bits(mix(i) % 0x7fefffffffffffffULL + 1);
                     }),
               n);
  expect_clean(sweep(Fn::tan, accurate, n,
                     [](std::uint64_t i) {
                       if (i & 1) return uniform(i, 0.0, 3.1416);
                       double centre = (i & 2) ? 0x1.921fb54442d18p+1 : 0x1.921fb54442d18p+0;
                       return from_bits(bits(centre) + mix(i) % 2001 - 1000);
                     }),
               n);
}

}  // namespace
