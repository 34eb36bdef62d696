// The check of the premises of the rejection methods' tail bound
// (deviates/engines/tail_bound.h; the argument is in docs/maths.md, The tail bound),
// and of the limits against the methods' own acceptance test.
//
//   uniform   the smallest uniform: uniform_of is non-decreasing in the word
//             (range_proof checks it over every word) and the words run from
//             1, so it is uniform_of(1); tail_constant is at least
//             ln(2 / u_min) + ln(1.2 (1 + 10^-4)) by maths::log;
//   gammaln   the one premise taken from measurement: the series' double
//             differs from ln Gamma (lgammal, 64-bit long double) by at most
//             2^-40 |ln Gamma| + 2^-30, at every whole argument to 2^17 and
//             at a geometric sweep to 2^32 - 1; the single lookups are that
//             double rounded to single;
//   grid      over a grid of (n, p) covering each method's domain and its
//             edges, with the frame of the method's own rejection_frame:
//             the mean within 2^-23 of n p; the largest |y| of a candidate
//             in range at most (n + 1)(1 + 3 u) / s; the computed exponent
//             above ln P(k) by no more than the allowance tail_limits
//             takes (its worst ratio reported); and at k = low - 1 - j and
//             high + 1 + j for j < J, and at R random k beyond the limits,
//             the acceptance test (candidate_accepted, with the largest |y|
//             that gives k) rejecting at the smallest uniform, and the
//             bound t of the exact path, formed as the method forms it,
//             below it;
//   tightness for a few pairs of each method, the first k inside each limit
//             (scanning towards the mean) whose t reaches the smallest
//             uniform, against the limit, in counts and in units of s;
//   rejected  for the benchmark's rejection regimes from 2^16 trials on
//             (tail_smallest_n), where the methods use the bound, the in-range
//             candidates per deviate and the share the bound rejects, from
//             the method's candidate loop run with its own draws; every
//             candidate the bound rejects is checked against the real test
//             with its real uniform.
//
//   tail_proof [--quick]
//
// Exits with 1 when any check fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bit_cast.h"
#include "engines/tail_bound.h"
#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/log_gamma.h"
#include "methods/rejection_method.h"
#include "methods/rejection_method_double.h"

namespace {

using deviates::bit_cast;

int failures = 0;

void fail(const char* what) {
  ++failures;
  if (failures <= 20) {
    std::printf("  FAILED: %s\n", what);
  }
}

// A small generator for the sampled k, apart from the method's.
struct Sampler {
  std::uint64_t x = 0x9e3779b97f4a7c15ULL;
  std::uint64_t next() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
  std::int64_t below(std::int64_t n) {
    return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n));
  }
};

long double ln_probability(std::int64_t n, std::int64_t k, long double p) {
  const long double en = static_cast<long double>(n);
  const long double c = static_cast<long double>(k);
  return lgammal(en + 1.0L) - lgammal(c + 1.0L) - lgammal(en - c + 1.0L) + c * logl(p) +
         (en - c) * log1pl(-p);
}

// The single method's case: its frame, with n p and the allowance.
struct SingleCase {
  using Frame = deviates::RejectionFrame;
  using Y = float;
  using K = std::int32_t;
  static constexpr double unit = 0x1p-24;
  Frame frame;
  float p;
  static SingleCase make(float p, std::int32_t n) {
    static deviates::RejectionState state;
    const float m = static_cast<float>(n) * p;
    return {deviates::rejection_frame(state, p, n, m), p};
  }
  // c(y) = single(single(s y) + m), as candidate_in_range forms it.
  float c(float y) const { return frame.s * y + frame.m; }
  float exponent(std::int32_t k) const { return deviates::acceptance_exponent(frame, k); }
  // The exact path's bound t with y = y.
  double t(float y, float e) const {
    const float yy = y * y;
    const double lorentz = 1.0 + static_cast<double>(yy);
    return static_cast<float>((frame.spread * lorentz) * deviates::maths::exp(e));
  }
  bool accepted(float y, std::int32_t k, float e, float u) const {
    const deviates::RangeCandidate candidate{0.0F, y, y, true, k};
    return deviates::candidate_accepted(frame, candidate, e, u);
  }
};

struct DoubleCase {
  using Frame = deviates::RejectionDoubleFrame;
  using Y = double;
  using K = std::int64_t;
  static constexpr double unit = 0x1p-53;
  Frame frame;
  float p;
  static DoubleCase make(float p, std::int32_t n) {
    static deviates::RejectionDoubleState state;
    return {deviates::rejection_double_frame(state, p, n), p};
  }
  double c(double y) const { return frame.s * y + frame.m; }
  double exponent(std::int64_t k) const { return deviates::acceptance_exponent_double(frame, k); }
  double t(double y, double e) const {
    const double yy = y * y;
    const double lorentz = 1.0 + yy;
    return (frame.spread * lorentz) * deviates::maths::exp(e);
  }
  bool accepted(double y, std::int64_t k, double e, float u) const {
    const deviates::RangeCandidateDouble candidate{0.0, y, y, true, k};
    return deviates::candidate_accepted_double(frame, candidate, e, u);
  }
};

// The bits of a non-negative float or double as an ordered integer.
template <typename Y>
using YBits = std::conditional_t<sizeof(Y) == 4, std::uint32_t, std::uint64_t>;

// The largest |y| whose candidate has floor(c) = k or lies between k and
// the mean: on the upper side the largest y > 0 with c(y) < k + 1, on the
// lower side the most negative y with c(y) >= k. c is non-decreasing in y.
template <typename Case>
typename Case::Y largest_y(const Case& cs, std::int64_t k) {
  using Y = typename Case::Y;
  using B = YBits<Y>;
  const bool upper = static_cast<double>(k) >= static_cast<double>(cs.frame.m);
  const Y top = static_cast<Y>(1e30);
  B low = 0;
  B high = bit_cast<B>(top);
  // The largest magnitude b with the test true.
  while (low < high) {
    const B middle = low + (high - low + 1) / 2;
    const Y y = bit_cast<Y>(middle);
    const bool holds = upper ? static_cast<double>(cs.c(y)) < static_cast<double>(k) + 1.0
                             : static_cast<double>(cs.c(-y)) >= static_cast<double>(k);
    if (holds) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return bit_cast<Y>(low);
}

// Rejected at the smallest uniform by the method's test, and t below it.
template <typename Case>
bool rejected_beyond(const Case& cs, std::int64_t k, float u_min) {
  const auto y = largest_y(cs, k);
  const auto e = cs.exponent(static_cast<typename Case::K>(k));
  const bool upper = static_cast<double>(k) >= static_cast<double>(cs.frame.m);
  const auto signed_y = upper ? y : -y;
  return !cs.accepted(signed_y, static_cast<typename Case::K>(k), e, u_min) &&
         cs.t(signed_y, e) < static_cast<double>(u_min);
}

struct GridReport {
  int pairs = 0;
  std::int64_t checked = 0;
  double worst_allowance_ratio = 0.0;  // (e - ln P) / allowance
  double worst_y_ratio = 0.0;          // s |y| / ((n + 1)(1 + 3u))
  double worst_mean = 0.0;             // |m - n p| / (n p) in units of 2^-23
  double min_limit_s = 1e300;          // min (np - low, high - np) / s
  double max_limit_s = 0.0;
};

template <typename Case>
double allowance_of(const Case& cs) {
  // The allowance as tail_limits forms it.
  const deviates::TailRounding& r = sizeof(typename Case::Y) == 4 ? deviates::tail_single_rounding
                                                                  : deviates::tail_double_rounding;
  const double en = static_cast<double>(cs.frame.n);
  const double a = -static_cast<double>(cs.frame.plog);
  const double b = -static_cast<double>(cs.frame.pclog);
  return 1.01 *
             ((r.unit + 2.0 * r.table) * static_cast<double>(cs.frame.oldg) +
              r.unit * en *
                  (3.0 * 0.6931471805599453 + std::max(3.0 * a, 2.0 * b) + std::max(a, b) + 1.0)) +
         0.001;
}

template <typename Case>
void check_pair(const Case& cs, std::int32_t n, float u_min, int window, int random,
                Sampler& sampler, GridReport& report) {
  ++report.pairs;
  const deviates::TailLimits limits = deviates::tail_limits_of(cs.frame);
  const long double p = cs.p;
  const long double np = static_cast<long double>(n) * p;
  const double s = static_cast<double>(cs.frame.s);
  char what[256];
  if (!(s > 0.0) || !(p <= 0.5L) || !(p > 0.0L)) {
    std::snprintf(what, sizeof what, "n %d p %a: s %g, p outside (0, 1/2]", n,
                  static_cast<double>(p), s);
    fail(what);
    return;
  }
  const double mean_error =
      static_cast<double>(fabsl(static_cast<long double>(cs.frame.m) - np) / np) * 0x1p23;
  report.worst_mean = std::max(report.worst_mean, mean_error);
  if (mean_error > 1.0) {
    std::snprintf(what, sizeof what, "n %d p %a: mean off by %g 2^-23", n, static_cast<double>(p),
                  mean_error);
    fail(what);
  }
  // The largest |y| of a candidate in range, at k = n and k = 0.
  const double reach = (static_cast<double>(n) + 1.0) * (1.0 + 3.0 * Case::unit);
  for (const std::int64_t k : {static_cast<std::int64_t>(0), static_cast<std::int64_t>(n)}) {
    const double y = static_cast<double>(largest_y(cs, k));
    report.worst_y_ratio = std::max(report.worst_y_ratio, s * y / reach);
    if (s * y > reach) {
      std::snprintf(what, sizeof what, "n %d p %a: |y| at k %lld beyond (n + 1)(1 + 3u) / s", n,
                    static_cast<double>(p), static_cast<long long>(k));
      fail(what);
    }
  }
  report.min_limit_s = std::min(
      report.min_limit_s, std::min(static_cast<double>(np) - static_cast<double>(limits.low),
                                   static_cast<double>(limits.high) - static_cast<double>(np)) /
                              s);
  report.max_limit_s = std::max(report.max_limit_s,
                                (static_cast<double>(limits.high) - static_cast<double>(np)) / s);
  if (!(limits.low >= 0 && limits.low <= static_cast<std::int64_t>(np) &&
        limits.high >= static_cast<std::int64_t>(np) && limits.high <= n)) {
    std::snprintf(what, sizeof what, "n %d p %a: limits %lld %lld out of order", n,
                  static_cast<double>(p), static_cast<long long>(limits.low),
                  static_cast<long long>(limits.high));
    fail(what);
    return;
  }
  // The rounding allowance against the exact ln P(k), near the limits and
  // near the mean, where k p and ln C(n, k) are largest.
  const double allowance = allowance_of(cs);
  std::vector<std::int64_t> ks;
  for (int j = 0; j < window; ++j) {
    if (limits.low - 1 - j >= 0) {
      ks.push_back(limits.low - 1 - j);
    }
    if (limits.high + 1 + j <= n) {
      ks.push_back(limits.high + 1 + j);
    }
  }
  const std::size_t beyond_window = ks.size();
  for (int j = 0; j < random; ++j) {
    const std::int64_t below = limits.low;
    const std::int64_t above = n - limits.high;
    if (below + above == 0) {
      break;
    }
    const std::int64_t r = sampler.below(below + above);
    ks.push_back(r < below ? r : limits.high + 1 + (r - below));
  }
  const std::size_t beyond_count = ks.size();
  for (int j = 0; j < 64; ++j) {
    ks.push_back(static_cast<std::int64_t>(np) - 64 + 2 * j);
  }
  for (std::size_t i = 0; i < ks.size(); ++i) {
    const std::int64_t k = ks[i];
    if (k < 0 || k > n) {
      continue;
    }
    const double e = static_cast<double>(cs.exponent(static_cast<typename Case::K>(k)));
    const long double exact = ln_probability(n, k, p);
    report.worst_allowance_ratio =
        std::max(report.worst_allowance_ratio, static_cast<double>(e - exact) / allowance);
    if (static_cast<long double>(e) - exact > allowance) {
      std::snprintf(what, sizeof what, "n %d p %a k %lld: exponent above ln P by more than %g", n,
                    static_cast<double>(p), static_cast<long long>(k), allowance);
      fail(what);
    }
    if (i < beyond_count) {
      ++report.checked;
      if (!rejected_beyond(cs, k, u_min)) {
        std::snprintf(what, sizeof what, "n %d p %a k %lld (%s): not rejected at u_min", n,
                      static_cast<double>(p), static_cast<long long>(k),
                      i < beyond_window ? "window" : "random");
        fail(what);
      }
    }
  }
}

// A grid of (n, p): n geometric from n0 to n1 with the edges given, p
// geometric from the smallest p of a mean >= 1 to 1/2 with both ends.
template <typename Case>
void grid_section(const char* title, std::int32_t n0, std::int32_t n1,
                  std::vector<std::int32_t> edges, bool mean_in_single, int n_steps, int p_steps,
                  float u_min, int window, int random) {
  std::vector<std::int32_t> ns = edges;
  for (int i = 0; i <= n_steps; ++i) {
    const double x = std::exp(std::log(static_cast<double>(n0)) +
                              (std::log(static_cast<double>(n1)) - std::log(n0)) * i / n_steps);
    ns.push_back(static_cast<std::int32_t>(std::min(x, static_cast<double>(n1))));
  }
  Sampler sampler;
  GridReport report;
  for (const std::int32_t n : ns) {
    // The smallest single p of a mean of at least 1.
    float p0 = static_cast<float>(1.0 / n);
    const auto mean_of = [&](float p) {
      return mean_in_single ? static_cast<double>(static_cast<float>(n) * p)
                            : static_cast<double>(n) * static_cast<double>(p);
    };
    while (mean_of(p0) < 1.0) {
      p0 = std::nextafter(p0, 1.0F);
    }
    while (mean_of(std::nextafter(p0, 0.0F)) >= 1.0) {
      p0 = std::nextafter(p0, 0.0F);
    }
    std::vector<float> ps = {p0, std::nextafter(p0, 1.0F), 0.5F, std::nextafter(0.5F, 0.0F)};
    for (int j = 1; j < p_steps; ++j) {
      ps.push_back(static_cast<float>(
          std::exp(std::log(static_cast<double>(p0)) +
                   (std::log(0.5) - std::log(static_cast<double>(p0))) * j / p_steps)));
    }
    for (const float p : ps) {
      check_pair(Case::make(p, n), n, u_min, window, random, sampler, report);
    }
  }
  std::printf("%s: %d pairs, %lld k beyond the limits checked\n", title, report.pairs,
              static_cast<long long>(report.checked));
  std::printf(
      "  worst (exponent - ln P) / allowance %.3f; worst s |y| / ((n + 1)(1 + 3u)) %.6f; "
      "worst |m - n p| / (n p) %.3f x 2^-23\n",
      report.worst_allowance_ratio, report.worst_y_ratio, report.worst_mean);
  std::printf("  limits from n p: %.2f s to %.2f s\n", report.min_limit_s, report.max_limit_s);
}

// From each limit towards the mean, the first k whose t reaches u_min.
template <typename Case>
void tightness(const char* method, float p, std::int32_t n, float u_min) {
  const Case cs = Case::make(p, n);
  const deviates::TailLimits limits = deviates::tail_limits_of(cs.frame);
  const double s = static_cast<double>(cs.frame.s);
  const double np = static_cast<double>(n) * static_cast<double>(p);
  const auto reaches = [&](std::int64_t k) {
    const auto y = largest_y(cs, k);
    const bool upper = static_cast<double>(k) >= static_cast<double>(cs.frame.m);
    const auto e = cs.exponent(static_cast<typename Case::K>(k));
    return cs.t(upper ? y : -y, e) >= static_cast<double>(u_min);
  };
  std::int64_t high = limits.high;
  while (high > static_cast<std::int64_t>(np) && !reaches(high)) {
    --high;
  }
  std::int64_t low = limits.low;
  while (low > 0 && low < static_cast<std::int64_t>(np) && !reaches(low)) {
    ++low;
  }
  std::printf(
      "  %s n = %d, p = %a: limits [%lld, %lld] = n p - %.2f s, n p + %.2f s; t reaches u_min "
      "first at %lld (%lld inside, %.2f s) and %lld (%lld inside, %.2f s)\n",
      method, n, static_cast<double>(p), static_cast<long long>(limits.low),
      static_cast<long long>(limits.high), (np - static_cast<double>(limits.low)) / s,
      (static_cast<double>(limits.high) - np) / s, static_cast<long long>(low),
      static_cast<long long>(low - limits.low), (np - static_cast<double>(low)) / s,
      static_cast<long long>(high), static_cast<long long>(limits.high - high),
      (static_cast<double>(high) - np) / s);
}

// The method's candidate loop with its own draws: in-range candidates per
// deviate and those beyond the limits; each of those against the real test
// with its real uniform.
template <typename Case>
void rejected_share(const char* name, float p, std::int32_t n, int deviates_wanted) {
  const Case cs = Case::make(p, n);
  const deviates::TailLimits limits = deviates::tail_limits_of(cs.frame);
  deviates::Generator generator{-999, {}, 0};
  deviates::Draws draws(generator);
  std::int64_t candidates = 0;
  std::int64_t beyond = 0;
  std::int64_t wrong = 0;
  for (int d = 0; d < deviates_wanted;) {
    typename Case::K k = 0;
    typename Case::Y y = 0;
    bool in_range = false;
    if constexpr (sizeof(typename Case::Y) == 4) {
      deviates::RangeCandidate c{};
      in_range = deviates::candidate_in_range(cs.frame, deviates::candidate_angle(draws.next()), c);
      if (in_range) {
        k = c.k;
        y = c.y_exact ? c.y_low : static_cast<float>(deviates::maths::tan(c.theta));
      }
    } else {
      deviates::RangeCandidateDouble c{};
      in_range = deviates::candidate_in_range_double(
          cs.frame, deviates::candidate_angle_double(draws.next()), c);
      if (in_range) {
        k = c.k;
        y = c.y_exact ? c.y_low : deviates::maths::tan(c.theta);
      }
    }
    if (!in_range) {
      continue;
    }
    ++candidates;
    const auto e = cs.exponent(k);
    const float u = draws.next();
    const bool accepted = cs.accepted(y, k, e, u);
    if (limits.beyond(k)) {
      ++beyond;
      wrong += accepted ? 1 : 0;
    }
    d += accepted ? 1 : 0;
  }
  draws.finish();
  if (wrong != 0) {
    fail("a candidate beyond the limits accepted");
  }
  std::printf(
      "  %s (%s): %d deviates, %.3f candidates in range per deviate, %.4f per deviate beyond "
      "the limits (%.2f%% of them), %lld of those accepted\n",
      name, sizeof(typename Case::Y) == 4 ? "single" : "double", deviates_wanted,
      static_cast<double>(candidates) / deviates_wanted,
      static_cast<double>(beyond) / deviates_wanted,
      100.0 * static_cast<double>(beyond) / static_cast<double>(candidates),
      static_cast<long long>(wrong));
}

void gammaln_section(bool quick) {
  double worst = 0.0;
  double worst_at = 0.0;
  int checked = 0;
  int misrounded = 0;
  const auto check = [&](double x) {
    const double d = deviates::gammaln_double(x);
    const long double exact = lgammal(static_cast<long double>(x));
    const double excess = static_cast<double>(fabsl(static_cast<long double>(d) - exact) /
                                              (0x1p-40L * fabsl(exact) + 0x1p-30L));
    if (excess > worst) {
      worst = excess;
      worst_at = x;
    }
    if (x <= 16777216.0 && deviates::gammaln(static_cast<float>(x)) != static_cast<float>(d)) {
      ++misrounded;
    }
    ++checked;
  };
  const int every = quick ? 4096 : 1 << 17;
  for (int x = 1; x <= every; ++x) {
    check(x);
  }
  for (double x = every; x < 4294967295.0; x = std::floor(x * (quick ? 1.01 : 1.0001)) + 1.0) {
    check(x);
  }
  check(4294967295.0);
  std::printf(
      "gammaln: %d whole arguments (every one to %d, then a geometric sweep to 2^32 - 1): "
      "largest |double - ln Gamma| / (2^-40 |ln Gamma| + 2^-30) %.2e at %.0f; %d single "
      "lookups not the double rounded\n",
      checked, every, worst, worst_at, misrounded);
  if (worst > 1.0 || misrounded != 0) {
    fail("log-gamma premise");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const float u_min = deviates::uniform_of(1);
  const double bound =
      deviates::maths::log(2.0 / static_cast<double>(u_min)) + deviates::maths::log(1.2 * 1.0001);
  std::printf(
      "uniform: smallest u = uniform_of(1) = %a; ln(2 / u) + ln(1.2 (1 + 1e-4)) = %.9f <= "
      "tail_constant %.9f\n",
      static_cast<double>(u_min), bound, deviates::tail_constant);
  if (!(bound + 1e-9 < deviates::tail_constant) || !(u_min <= deviates::uniform_of(2))) {
    fail("smallest uniform or tail_constant");
  }
  gammaln_section(quick);

  const int window = quick ? 200 : 4000;
  const int random = quick ? 200 : 4000;
  const int n_steps = quick ? 8 : 40;
  const int p_steps = quick ? 4 : 16;
  constexpr std::int32_t single_limit = 1 << 24;
  grid_section<SingleCase>("single method, 25 <= n < 2^24, single(n p) >= 1, p <= 0.5", 25,
                           single_limit - 1, {25, 26, 1000, single_limit - 1}, true, n_steps,
                           p_steps, u_min, window, random);
  grid_section<DoubleCase>("double method (default), 2^24 <= n < 2^31, single(n p) >= 1",
                           single_limit, 2147483647, {single_limit, single_limit + 1, 2147483647},
                           true, n_steps, p_steps, u_min, window, random);
  grid_section<DoubleCase>("double method (accurate), 25 <= n < 2^31, n p >= 1", 25, 2147483647,
                           {25, 26, single_limit - 1, 2147483647}, false, n_steps, p_steps, u_min,
                           window, random);

  std::printf("tightness:\n");
  tightness<SingleCase>("single", 0.5F, 1000000, u_min);
  tightness<SingleCase>("single", 0.3F, 10000000, u_min);
  tightness<SingleCase>("single", 0.5F, single_limit - 1, u_min);
  tightness<SingleCase>("single", 1.0F / 16777215.0F * 2.0F, single_limit - 1, u_min);
  tightness<DoubleCase>("double", 0.5F, single_limit, u_min);
  tightness<DoubleCase>("double", 0.3F, 100000000, u_min);
  if (!quick) {
    tightness<DoubleCase>("double", 0.5F, 2147483647, u_min);
    tightness<SingleCase>("single", 0.5F, 1000, u_min);
    tightness<DoubleCase>("double", 0.5F, 1000, u_min);
  }

  std::printf("rejected by the bound (the benchmark's rejection regimes):\n");
  const int wanted = quick ? 20000 : 1000000;
  rejected_share<SingleCase>("n=1e6,p=0.5", 0.5F, 1000000, wanted);
  rejected_share<SingleCase>("n=1e7,p=0.3", 0.3F, 10000000, wanted);
  rejected_share<DoubleCase>("n=2^24,p=0.5", 0.5F, single_limit, wanted);
  rejected_share<DoubleCase>("n=1e8,p=0.3", 0.3F, 100000000, wanted);

  std::printf("%s\n", failures == 0 ? "every check holds" : "SOME CHECK FAILED");
  return failures == 0 ? 0 : 1;
}
