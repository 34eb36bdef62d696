// The check of the premises of the range thresholds (deviates/engines/range_thresholds.h,
// docs/maths.md, The range test in the table word), and of the thresholds
// against the rejection methods' range test evaluated directly.
//
// The argument: a candidate's c is non-decreasing in the table word on each
// side of the word where theta passes pi/2; below that word y > 0, so
// c >= m > 0 and only c >= en + 1 rejects; above it y < 0, so c <= m < en + 1
// and only c < 0 rejects. Checked here:
//
//   words    over every table word 1 .. 2^31 - 2 (--quick: windows at the
//            ends, at the cap of the uniform and around the pole): the
//            uniform, the single and the double theta non-decreasing; theta
//            in (0, pi); y = single(tan theta) (single method) and
//            y = tan theta (double method) non-decreasing on each side of
//            the pole, positive below it and negative above it;
//   pole     the pole words, the thetas on either side of pi/2 and tan of them;
//   grid     over a grid of (n, p) covering each method's domain, with its
//            edges: the premises s > 0 (s >= 1 for the single method),
//            0 < m < en + 1 (m >= 1 for the single method), and the
//            thresholds of range_thresholds.h against the range test made
//            directly with the exact tan, for every word within K of each
//            threshold and of the pole and for R random words;
//   all      (not with --quick) for a few pairs of each method, the
//            thresholds against the direct range test for every word.
//
//   range_proof [--quick] [THREADS]
//
// Exits with 1 when any check fails.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engines/range_thresholds.h"
#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "proofs/domain_edges.h"
#include "proofs/proof_arguments.h"

namespace {

using deviates::RangeThresholds;
using deviates::range_detail::below_half_pi;
using deviates::range_detail::first_word;
using deviates::range_detail::last_word;
using deviates::range_detail::theta_double;
using deviates::range_detail::theta_single;

// The double nearest pi, which lies below pi: a double at most this is
// below pi.
constexpr double below_pi = 0x1.921fb54442d18p+1;

std::uint64_t failures = 0;

void fail(const char* what) {
  if (failures < 20) {
    std::printf("  FAILED: %s\n", what);
  }
  ++failures;
}

// SplitMix64.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The parameters of a candidate's range test, as each method forms them.
struct SingleCase {
  std::int32_t n;
  float p;
  float s;
  float m;
  double upper;
};

// rejection_method.h with the frame of bnldev.cpp: m = single(single(n) p),
// pc = single(1 - p), s = single(sqrt(2 m pc)), upper = single(n) + 1.
SingleCase single_case(std::int32_t n, float p) {
  const float en = static_cast<float>(n);
  const float m = en * p;
  const float pc = static_cast<float>(1.0 - static_cast<double>(p));
  const double m_double = m;
  const float s = static_cast<float>(std::sqrt((m_double + m_double) * pc));
  return {n, p, s, m, static_cast<double>(en) + 1.0};
}

struct DoubleCase {
  std::int32_t n;
  float p;
  double s;
  double m;
  double upper;
};

// rejection_method_double.h: m = n p, s = sqrt(2 m (1 - p)), upper = n + 1.
DoubleCase double_case(std::int32_t n, float p) {
  const double en = n;
  const double m = en * static_cast<double>(p);
  const double pc = 1.0 - static_cast<double>(p);
  return {n, p, std::sqrt((m + m) * pc), m, en + 1.0};
}

// The range test made directly with the exact tan, for word w.
bool direct_single(const SingleCase& c, std::uint32_t w) {
  const float y = static_cast<float>(deviates::maths::tan(theta_single(w)));
  const float sy = c.s * y;
  const float candidate = sy + c.m;
  return !(candidate < 0.0F || static_cast<double>(candidate) >= c.upper);
}

bool direct_double(const DoubleCase& c, std::uint32_t w) {
  const double y = deviates::maths::tan(theta_double(w));
  const double sy = c.s * y;
  const double candidate = sy + c.m;
  return !(candidate < 0.0 || candidate >= c.upper);
}

bool predicted(const RangeThresholds& t, std::uint32_t w) { return w < t.below || w >= t.from; }

// Runs body(begin, end) over [first, last] in chunks on `threads` threads.
template <class Body>
void parallel(unsigned threads, std::uint64_t first, std::uint64_t last, Body body) {
  constexpr std::uint64_t chunk = 1 << 20;
#if !PROOF_THREADS
  (void)threads;
  for (std::uint64_t begin = first; begin <= last; begin += chunk) {
    body(begin, std::min(last + 1, begin + chunk));
  }
#else
  std::atomic<std::uint64_t> next{first};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (;;) {
        const std::uint64_t begin = next.fetch_add(chunk);
        if (begin > last) {
          return;
        }
        body(begin, std::min(last + 1, begin + chunk));
      }
    });
  }
  for (std::thread& th : pool) {
    th.join();
  }
#endif
}

// What the word check finds over a set of words.
struct WordTally {
  std::uint64_t words = 0;
  std::uint64_t capped = 0;
  std::uint64_t wrong = 0;  // a premise that fails at some word
  double max_y_single = 0.0;
  double max_y_double = 0.0;
  double min_y_single = 0.0;
  double min_y_double = 0.0;
  void merge(const WordTally& o) {
    words += o.words;
    capped += o.capped;
    wrong += o.wrong;
    max_y_single = std::max(max_y_single, o.max_y_single);
    max_y_double = std::max(max_y_double, o.max_y_double);
    min_y_single = std::min(min_y_single, o.min_y_single);
    min_y_double = std::min(min_y_double, o.min_y_double);
  }
};

// The premises at every word of [begin, end), each against the word before
// (when that is a word too). Words from the pole on are "above".
void check_words(std::uint32_t begin, std::uint32_t end, std::uint32_t pole_single,
                 std::uint32_t pole_double, WordTally& tally) {
  if (begin < first_word) {
    begin = first_word;
  }
  if (end > last_word + 1) {
    end = last_word + 1;
  }
  float u_before = 0.0F;
  float theta_s_before = 0.0F;
  double theta_d_before = 0.0;
  float y_s_before = 0.0F;
  double y_d_before = 0.0;
  const auto report = [&tally](std::uint32_t w, const char* what) {
    if (tally.wrong < 5) {
      std::printf("  WRONG at word %u: %s\n", w, what);
    }
    ++tally.wrong;
  };
  for (std::uint32_t w = begin > first_word ? begin - 1 : begin; w < end; ++w) {
    const float u = deviates::uniform_of(static_cast<std::int32_t>(w));
    const float theta_s = theta_single(w);
    const double theta_d = theta_double(w);
    const float y_s = static_cast<float>(deviates::maths::tan(theta_s));
    const double y_d = deviates::maths::tan(theta_d);
    const bool above_s = w >= pole_single;
    const bool above_d = w >= pole_double;
    if (w >= begin) {
      ++tally.words;
      tally.capped +=
          static_cast<double>(static_cast<float>(deviates::scale * w)) > deviates::cap_threshold;
      if (!(u > 0.0F && u < 1.0F)) {
        report(w, "u outside (0, 1)");
      }
      if (!(theta_s > 0.0F && static_cast<double>(theta_s) <= below_pi && theta_d > 0.0 &&
            theta_d <= below_pi)) {
        report(w, "theta outside (0, pi)");
      }
      if ((static_cast<double>(theta_s) > below_half_pi) != above_s ||
          (theta_d > below_half_pi) != above_d) {
        report(w, "theta on the wrong side of pi/2 for its pole word");
      }
      if (!(above_s ? y_s < 0.0F : y_s > 0.0F) || !(above_d ? y_d < 0.0 : y_d > 0.0) ||
          !std::isfinite(y_s) || !std::isfinite(y_d)) {
        report(w, "tan theta of the wrong sign or not finite");
      }
      if (w > first_word) {
        if (u < u_before || theta_s < theta_s_before || theta_d < theta_d_before) {
          report(w, "u or theta decreases");
        }
        // Within a side: the word before is on the same side.
        if ((w != pole_single && y_s < y_s_before) || (w != pole_double && y_d < y_d_before)) {
          report(w, "y decreases within a side of the pole");
        }
      }
      tally.max_y_single = std::max(tally.max_y_single, static_cast<double>(y_s));
      tally.min_y_single = std::min(tally.min_y_single, static_cast<double>(y_s));
      tally.max_y_double = std::max(tally.max_y_double, y_d);
      tally.min_y_double = std::min(tally.min_y_double, y_d);
    }
    u_before = u;
    theta_s_before = theta_s;
    theta_d_before = theta_d;
    y_s_before = y_s;
    y_d_before = y_d;
  }
}

void word_section(bool quick, unsigned threads, std::uint32_t pole_single,
                  std::uint32_t pole_double) {
  WordTally total;
  if (quick) {
    // The ends, the first capped words, and either side of each pole.
    const std::uint32_t first_capped =
        deviates::range_detail::first_word_where(first_word, last_word + 1, [](std::uint32_t w) {
          return static_cast<double>(static_cast<float>(deviates::scale * w)) >
                 deviates::cap_threshold;
        });
    const std::uint32_t centres[] = {first_word, last_word, first_capped, pole_single, pole_double};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> windows;
    for (const std::uint32_t c : centres) {
      windows.emplace_back(c > (1U << 16) ? c - (1U << 16) : 0U,
                           std::min<std::uint64_t>(c + (1ULL << 16), last_word + 1ULL));
    }
    std::sort(windows.begin(), windows.end());
    std::uint32_t done = 0;  // windows overlap: each word once
    for (const auto& [a, b] : windows) {
      const std::uint32_t from = std::max(a, done);
      if (from < b) {
        WordTally t;
        check_words(from, b, pole_single, pole_double, t);
        total.merge(t);
        done = b;
      }
    }
  } else {
    std::vector<WordTally> tallies(1U << 11);  // one per chunk of 2^20 words
    parallel(threads, 0, last_word, [&](std::uint64_t begin, std::uint64_t end) {
      check_words(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), pole_single,
                  pole_double, tallies[begin >> 20]);
    });
    for (const WordTally& t : tallies) {
      total.merge(t);
    }
  }
  std::printf(
      "words %s: %llu words checked, %llu of them capped; %llu wrong\n"
      "  y single in [%a, %a], y double in [%a, %a]\n",
      quick ? "(windows of 2^16 at the ends, the cap and the poles)" : "(every word 1 .. 2^31 - 2)",
      static_cast<unsigned long long>(total.words), static_cast<unsigned long long>(total.capped),
      static_cast<unsigned long long>(total.wrong), total.min_y_single, total.max_y_single,
      total.min_y_double, total.max_y_double);
  failures += total.wrong;
}

void pole_section(std::uint32_t pole_single, std::uint32_t pole_double) {
  const float below_s = theta_single(pole_single - 1);
  const float above_s = theta_single(pole_single);
  const double below_d = theta_double(pole_double - 1);
  const double above_d = theta_double(pole_double);
  // The largest single below pi/2 (the single nearest pi/2 lies above it).
  float half_pi_low = static_cast<float>(below_half_pi);
  if (static_cast<double>(half_pi_low) > below_half_pi) {
    half_pi_low = std::nextafter(half_pi_low, 0.0F);
  }
  std::printf(
      "pole, single theta: word %u; theta %a (tan %a) below pi/2, theta %a (tan %a) above\n",
      pole_single, static_cast<double>(below_s), deviates::maths::tan(below_s),
      static_cast<double>(above_s), deviates::maths::tan(above_s));
  std::printf("  the singles either side of pi/2 are %a and %a: the single theta takes %s and %s\n",
              static_cast<double>(half_pi_low),
              static_cast<double>(std::nextafter(half_pi_low, 2.0F)),
              below_s == half_pi_low ? "the one below" : "NOT the one below",
              above_s == std::nextafter(half_pi_low, 2.0F) ? "the one above" : "NOT the one above");
  std::printf(
      "pole, double theta: word %u; theta %a (tan %a) below pi/2, theta %a (tan %a) above\n",
      pole_double, below_d, deviates::maths::tan(below_d), above_d, deviates::maths::tan(above_d));
  const float top_s = theta_single(last_word);
  const double top_d = theta_double(last_word);
  std::printf(
      "ends: u from %a to %a (the cap); single theta from %a to %a, double theta from %a to %a "
      "(pi lies above %a)\n",
      static_cast<double>(deviates::uniform_of(first_word)),
      static_cast<double>(deviates::uniform_of(static_cast<std::int32_t>(last_word))),
      static_cast<double>(theta_single(first_word)), static_cast<double>(top_s),
      theta_double(first_word), top_d, below_pi);
  if (!(static_cast<double>(below_s) <= below_half_pi &&
        static_cast<double>(above_s) > below_half_pi && below_d <= below_half_pi &&
        above_d > below_half_pi && deviates::maths::tan(below_s) > 0.0 &&
        deviates::maths::tan(above_s) < 0.0 && deviates::maths::tan(below_d) > 0.0 &&
        deviates::maths::tan(above_d) < 0.0 && static_cast<double>(top_s) <= below_pi &&
        top_d <= below_pi)) {
    fail("the pole or the ends");
  }
}

// The grid of one method: n log-spaced over [n_low, n_high] with the edges
// given, and for each n p log-spaced from the smallest p of the domain to
// 0.5 with the edges: that smallest p and the next, 0.5 and the single
// below it.
std::vector<std::pair<std::int32_t, float>> grid(std::int32_t n_low, std::int32_t n_high,
                                                 std::vector<std::int32_t> extra_n, int n_steps,
                                                 int p_steps, float (*smallest)(std::int32_t)) {
  std::vector<std::int32_t> ns = std::move(extra_n);
  for (int i = 0; i <= n_steps; ++i) {
    ns.push_back(static_cast<std::int32_t>(std::llround(
        std::exp(std::log(n_low) + (std::log(n_high) - std::log(n_low)) * i / n_steps))));
  }
  std::sort(ns.begin(), ns.end());
  ns.erase(std::unique(ns.begin(), ns.end()), ns.end());
  std::vector<std::pair<std::int32_t, float>> out;
  for (const std::int32_t n : ns) {
    const float low = smallest(n);
    std::vector<float> ps = {low, std::nextafter(low, 1.0F), 0.5F, std::nextafter(0.5F, 0.0F)};
    for (int j = 1; j < p_steps; ++j) {
      ps.push_back(static_cast<float>(
          std::exp(std::log(low) + (std::log(0.5) - std::log(low)) * j / p_steps)));
    }
    for (const float p : ps) {
      if (p >= low && p <= 0.5F) {
        out.emplace_back(n, p);
      }
    }
  }
  return out;
}

// The words around which a grid pair is checked.
std::vector<std::uint32_t> probe_words(const RangeThresholds& t, std::uint32_t pole,
                                       std::uint32_t k, std::uint32_t random, std::uint64_t seed) {
  std::vector<std::uint32_t> words;
  for (const std::uint32_t centre : {t.below, t.from, pole}) {
    const std::uint32_t a = centre > first_word + k ? centre - k : first_word;
    const std::uint32_t b = std::min(centre + k, last_word);
    for (std::uint32_t w = a; w <= b; ++w) {
      words.push_back(w);
    }
  }
  for (std::uint32_t i = 0; i < random; ++i) {
    words.push_back(first_word + static_cast<std::uint32_t>(mix(seed * 1000003 + i) % last_word));
  }
  return words;
}

struct GridTally {
  std::uint64_t pairs = 0;
  std::uint64_t words = 0;
  std::uint64_t wrong = 0;
  double min_s = std::numeric_limits<double>::infinity();
  double min_m = std::numeric_limits<double>::infinity();
  double max_m_over_upper = 0.0;
  std::uint32_t min_below = 0xffffffffU;
  std::uint32_t max_from = 0;
  double seconds = 0.0;  // in the threshold searches
};

template <class Case, class MakeCase, class Thresholds, class Direct>
GridTally grid_section(const char* name, const std::vector<std::pair<std::int32_t, float>>& pairs,
                       std::uint32_t pole, double min_s_required, double min_m_required,
                       std::uint32_t k, std::uint32_t random, unsigned threads, MakeCase make_case,
                       Thresholds thresholds, Direct direct) {
  std::vector<GridTally> per_pair(pairs.size());
  parallel(threads, 0, pairs.size() - 1, [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t i = begin; i < end; ++i) {
      GridTally& t = per_pair[i];
      const Case c = make_case(pairs[i].first, pairs[i].second);
      t.pairs = 1;
      t.min_s = c.s;
      t.min_m = c.m;
      t.max_m_over_upper = c.m / c.upper;
      const bool premises = std::isfinite(c.s) && c.s >= min_s_required && c.m >= min_m_required &&
                            c.m > 0 && c.m < c.upper;
      const auto start = std::chrono::steady_clock::now();
      const RangeThresholds r = thresholds(c);
      t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      t.min_below = r.below;
      t.max_from = r.from;
      bool right = premises && first_word <= r.below && r.below <= pole && pole <= r.from &&
                   r.from <= last_word + 1;
      for (const std::uint32_t w : probe_words(r, pole, k, random, i + 1)) {
        ++t.words;
        right = right && direct(c, w) == predicted(r, w);
      }
      if (!right) {
        std::printf("  WRONG: %s n = %d, p = %a: below %u, from %u\n", name, c.n,
                    static_cast<double>(c.p), r.below, r.from);
        t.wrong = 1;
      }
    }
  });
  GridTally total;
  for (const GridTally& t : per_pair) {
    total.pairs += t.pairs;
    total.words += t.words;
    total.wrong += t.wrong;
    total.min_s = std::min(total.min_s, t.min_s);
    total.min_m = std::min(total.min_m, t.min_m);
    total.max_m_over_upper = std::max(total.max_m_over_upper, t.max_m_over_upper);
    total.min_below = std::min(total.min_below, t.min_below);
    total.max_from = std::max(total.max_from, t.max_from);
    total.seconds += t.seconds;
  }
  std::printf(
      "%s: %llu pairs, %llu words against the direct test, %llu wrong\n"
      "  min s %.9g, min m %.9g, max m / (en + 1) %.6f; below >= %u, from <= %u\n",
      name, static_cast<unsigned long long>(total.pairs),
      static_cast<unsigned long long>(total.words), static_cast<unsigned long long>(total.wrong),
      total.min_s, total.min_m, total.max_m_over_upper, total.min_below, total.max_from);
  std::fprintf(stderr, "%s: %.2f us per pair in the threshold search\n", name,
               1e6 * total.seconds / static_cast<double>(total.pairs));
  failures += total.wrong;
  return total;
}

// Every word for a few pairs: the exact tan of each word once, every pair's
// test on it.
void all_words_section(unsigned threads) {
  const std::vector<std::pair<std::int32_t, float>> single_pairs = {
      {25, smallest_p_single(25)},
      {25, 0.5F},
      {1000, 0.5F},
      {1000000, 0.3F},
      {16777215, 0.5F},
      {16777215, smallest_p_single(16777215)}};
  const std::vector<std::pair<std::int32_t, float>> double_pairs = {
      {16777216, 0.5F},   {16777217, smallest_p_single(16777217)},     {100000000, 0.3F},
      {2147483647, 0.5F}, {2147483647, smallest_p_double(2147483647)}, {25, smallest_p_double(25)}};
  std::vector<SingleCase> singles;
  std::vector<RangeThresholds> single_t;
  for (const auto& [n, p] : single_pairs) {
    singles.push_back(single_case(n, p));
    single_t.push_back(
        deviates::range_thresholds(singles.back().s, singles.back().m, singles.back().upper));
  }
  std::vector<DoubleCase> doubles;
  std::vector<RangeThresholds> double_t;
  for (const auto& [n, p] : double_pairs) {
    doubles.push_back(double_case(n, p));
    double_t.push_back(deviates::range_thresholds_double(doubles.back().s, doubles.back().m,
                                                         doubles.back().upper));
  }
  std::vector<std::atomic<std::uint64_t>> wrong(singles.size() + doubles.size());
  std::vector<std::atomic<std::uint64_t>> in_range(singles.size() + doubles.size());
  const auto start = std::chrono::steady_clock::now();
  parallel(threads, first_word, last_word, [&](std::uint64_t begin, std::uint64_t end) {
    std::vector<std::uint64_t> w_local(wrong.size());
    std::vector<std::uint64_t> in_local(wrong.size());
    for (std::uint64_t w64 = begin; w64 < end; ++w64) {
      const auto w = static_cast<std::uint32_t>(w64);
      const float y_s = static_cast<float>(deviates::maths::tan(theta_single(w)));
      const double y_d = deviates::maths::tan(theta_double(w));
      for (std::size_t i = 0; i < singles.size(); ++i) {
        const float sy = singles[i].s * y_s;
        const float c = sy + singles[i].m;
        const bool in = !(c < 0.0F || static_cast<double>(c) >= singles[i].upper);
        in_local[i] += in;
        w_local[i] += in != predicted(single_t[i], w);
      }
      for (std::size_t i = 0; i < doubles.size(); ++i) {
        const double sy = doubles[i].s * y_d;
        const double c = sy + doubles[i].m;
        const bool in = !(c < 0.0 || c >= doubles[i].upper);
        in_local[singles.size() + i] += in;
        w_local[singles.size() + i] += in != predicted(double_t[i], w);
      }
    }
    for (std::size_t i = 0; i < wrong.size(); ++i) {
      wrong[i] += w_local[i];
      in_range[i] += in_local[i];
    }
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("all words (every word 1 .. 2^31 - 2, the direct test with the exact tan):\n");
  for (std::size_t i = 0; i < wrong.size(); ++i) {
    const bool single = i < singles.size();
    const std::int32_t n = single ? singles[i].n : doubles[i - singles.size()].n;
    const float p = single ? singles[i].p : doubles[i - singles.size()].p;
    const RangeThresholds t = single ? single_t[i] : double_t[i - singles.size()];
    std::printf("  %s n = %d, p = %a: below %u, from %u; %llu words in range, %llu wrong\n",
                single ? "single" : "double", n, static_cast<double>(p), t.below, t.from,
                static_cast<unsigned long long>(in_range[i].load()),
                static_cast<unsigned long long>(wrong[i].load()));
    failures += wrong[i];
  }
  std::fprintf(stderr, "all words: %.1f s on %u threads\n", seconds, threads);
}

}  // namespace

int main(int argc, char** argv) {
  const ProofArguments arguments = proof_arguments(argc, argv, "range_proof");
  const bool quick = arguments.quick;
  const unsigned threads = arguments.threads;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::uint32_t pole_single = deviates::pole_word_single();
  const std::uint32_t pole_double = deviates::pole_word_double();
  pole_section(pole_single, pole_double);
  word_section(quick, threads, pole_single, pole_double);

  const std::uint32_t k = quick ? 256 : 4096;
  const std::uint32_t random = quick ? 2000 : 20000;
  const int n_steps = quick ? 24 : 80;
  const int p_steps = quick ? 10 : 30;
  constexpr std::int32_t single_limit = 1 << 24;
  grid_section<SingleCase>(
      "single method, 25 <= n < 2^24, single(n p) >= 1, p <= 0.5",
      grid(25, single_limit - 1, {25, 26, 100, 1000, 1 << 23, single_limit - 2, single_limit - 1},
           n_steps, p_steps, smallest_p_single),
      pole_single, 1.0, 1.0, k, random, threads, single_case,
      [](const SingleCase& c) { return deviates::range_thresholds(c.s, c.m, c.upper); },
      direct_single);
  const auto thresholds_double = [](const DoubleCase& c) {
    return deviates::range_thresholds_double(c.s, c.m, c.upper);
  };
  grid_section<DoubleCase>(
      "double method (default), 2^24 <= n < 2^31, single(n p) >= 1, p <= 0.5",
      grid(single_limit, 2147483647, {single_limit, single_limit + 1, 2147483646, 2147483647},
           n_steps, p_steps, smallest_p_single),
      pole_double, 0.0, 0.0, k, random, threads, double_case, thresholds_double, direct_double);
  grid_section<DoubleCase>("double method (accurate), 25 <= n < 2^31, n p >= 1, p <= 0.5",
                           grid(25, 2147483647, {25, 26, single_limit - 1, 2147483647}, n_steps,
                                p_steps, smallest_p_double),
                           pole_double, 0.0, 1.0, k, random, threads, double_case,
                           thresholds_double, direct_double);
  if (!quick) {
    all_words_section(threads);
  }
  std::printf("%s\n", failures == 0 ? "every check holds" : "SOME CHECK FAILED");
  return failures == 0 ? 0 : 1;
}
