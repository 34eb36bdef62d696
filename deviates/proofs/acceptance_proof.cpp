// The check of the acceptance table (deviates/engines/acceptance_table.h,
// docs/maths.md, The acceptance test in the acceptance word): its entries'
// decisions against the single-precision method's own acceptance test,
// candidate_accepted, the judge.
//
// For a candidate k of a frame, an entry says: acceptance word w < A
// accepts, w >= R rejects, and in between t is made from y and the entry's
// exp(e). That is sound when every y the candidate can have lies in the
// interval [y_first, y_last] the entry was made from, and the method's t is
// least at the interval's y of least |y| and greatest at its y of greatest
// |y|. Checked here, for every k of each input's table window (--quick: the
// k within 300 of the mean, the window's ends and 300 random ones):
//
//   interval  c(y_first) >= k > c(y before y_first), c(y_last) < k + 1 <=
//             c(y after y_last), c = single(single(s y) + m) as the method
//             forms it; a k no y gives is counted, and its entry must leave
//             every word to the exact form;
//   words     at y_first, y_last, the y of least |y| and 4 random y of the
//             interval, for the words A - 1, A, R - 1, R, the first and the
//             last word: the entry's decision equals the method's;
//   tight     at the y of least |y| the method accepts A - 1 and rejects A,
//             at the y of greatest |y| it accepts R - 1 and rejects R
//             (where those words exist): the thresholds are the method's
//             own at the extremes, not merely safe;
//   bounds    t at each checked y lies in [t_low, t_high], and exp_e is the
//             correctly rounded exp of the method's exponent.
//
// The inputs: the benchmark's regimes that take the method and the edges of
// its domain, then a grid of n log-spaced from 25 to 2^24 - 1 and p
// log-spaced from the least of the domain (single(single(n) p) >= 1) to
// 0.5, with both edges and the single below 0.5 (every k of the table's
// window for each pair; --quick: fewer pairs, the k within 64 of the mean,
// the window's ends and 200 random k).
//
//   acceptance_proof [--quick] [THREADS]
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
#include <memory>
#include <vector>

#include "engines/acceptance_table.h"
#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "proofs/domain_edges.h"
#include "proofs/proof_arguments.h"

namespace {

using deviates::RejectionFrame;

constexpr std::uint32_t first_word = 1;
constexpr std::uint32_t last_word = 2147483646;  // 2^31 - 2

// SplitMix64.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

struct Input {
  std::int32_t n;
  float p;  // as the observation gives it, reflected here
  const char* what;
};

// The frame the blocks use, with a state of its own that it points into
// (its log-gamma table, filled as the checks look values up): p reflected
// as bnldev.cpp reflects it, m = single(single(n) p), the method's own
// set-up. One per thread, so that no two threads fill one table.
struct OwnFrame {
  std::unique_ptr<deviates::RejectionState> state;
  RejectionFrame frame;
};

OwnFrame own_frame(std::int32_t n, float pp) {
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  OwnFrame out{std::unique_ptr<deviates::RejectionState>(new deviates::RejectionState()), {}};
  out.frame = deviates::rejection_frame(*out.state, p, n, m);
  return out;
}

float candidate_of(const RejectionFrame& frame, float y) {
  const float sy = frame.s * y;
  return sy + frame.m;
}

bool method_accepts(const RejectionFrame& frame, std::int32_t k, float y, float e,
                    std::uint32_t w) {
  deviates::RangeCandidate candidate{};
  candidate.y_low = candidate.y_high = y;
  candidate.y_exact = true;
  candidate.k = k;
  return deviates::candidate_accepted(frame, candidate, e,
                                      deviates::uniform_of(static_cast<std::int32_t>(w)));
}

bool table_accepts(const RejectionFrame& frame, const deviates::AcceptanceEntry& entry, float y,
                   std::uint32_t w) {
  const std::uint32_t reject_from =
      static_cast<std::uint32_t>(deviates::acceptance_detail::words_end) - entry.reject_span;
  if (w < entry.accept_below) {
    return true;
  }
  if (w >= reject_from) {
    return false;
  }
  return !(deviates::uniform_of(static_cast<std::int32_t>(w)) >
           deviates::acceptance_bound(frame, y, entry.exp_e));
}

float exponent_of(const RejectionFrame& frame, std::int64_t k) {
  return deviates::acceptance_exponent(frame, static_cast<std::int32_t>(k));
}

float value_of_key(float, std::int64_t key) {
  return deviates::acceptance_detail::single_of_key(static_cast<std::int32_t>(key));
}

struct Tally {
  std::uint64_t ks = 0;
  std::uint64_t empty = 0;      // k that no single y gives
  std::uint64_t decisions = 0;  // (y, word) pairs against candidate_accepted
  std::uint64_t by_table = 0;   // of them decided by a threshold
  std::uint64_t tight = 0;      // threshold checks that hold tight
  std::uint64_t tight_of = 0;   // threshold checks made
  std::uint64_t wrong = 0;      // any failed check
  double words_between = 0.0;   // sum over k of (R - A) / 2^31
  double seconds = 0.0;         // in acceptance_bounds
  void merge(const Tally& o) {
    ks += o.ks;
    empty += o.empty;
    decisions += o.decisions;
    by_table += o.by_table;
    tight += o.tight;
    tight_of += o.tight_of;
    wrong += o.wrong;
    words_between += o.words_between;
    seconds += o.seconds;
  }
};

template <typename Frame>
void report_wrong(Tally& t, const Frame& frame, std::int64_t k, const char* what) {
  if (t.wrong < 5) {
    std::printf("  WRONG: n = %d, s = %a, m = %a, k = %lld: %s\n", frame.n,
                static_cast<double>(frame.s), static_cast<double>(frame.m),
                static_cast<long long>(k), what);
  }
  ++t.wrong;
}

// Every check for candidate k of the frame.
template <typename Frame>
void check_k(const Frame& frame, std::int64_t k, std::uint64_t seed, Tally& t) {
  using Real = decltype(frame.m);
  using deviates::acceptance_detail::key_of;
  const auto at = [](std::int64_t key) { return value_of_key(Real{}, key); };
  ++t.ks;
  const auto e = exponent_of(frame, k);
  const auto start = std::chrono::steady_clock::now();
  const auto b = deviates::acceptance_bounds(frame, k, e);
  t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const deviates::AcceptanceEntry& entry = b.entry;
  if (!(entry.exp_e == deviates::maths::exp(static_cast<double>(e)))) {
    report_wrong(t, frame, k, "exp_e is not exp(e)");
  }
  const std::uint32_t reject_from =
      static_cast<std::uint32_t>(deviates::acceptance_detail::words_end) - entry.reject_span;
  const Real low = static_cast<Real>(k);
  const Real high = static_cast<Real>(k + 1);
  if (b.empty) {
    // No y gives k: the last single below k's first y has a candidate
    // below k, the first single from it one of k + 1 or more.
    const std::int64_t key = deviates::acceptance_detail::first_y_key(frame, low);
    if (!(candidate_of(frame, at(key - 1)) < low && candidate_of(frame, at(key)) >= high)) {
      report_wrong(t, frame, k, "a k said to have no y has one");
    }
    if (!(entry.accept_below == 0 && entry.reject_span == 0)) {
      report_wrong(t, frame, k, "the entry of a k without y decides");
    }
    ++t.empty;
    return;
  }
  const std::int64_t first = key_of(b.y_first);
  const std::int64_t last = key_of(b.y_last);
  const bool interval = first <= last && candidate_of(frame, b.y_first) >= low &&
                        candidate_of(frame, at(first - 1)) < low &&
                        candidate_of(frame, b.y_last) < high &&
                        candidate_of(frame, at(last + 1)) >= high;
  if (!interval) {
    report_wrong(t, frame, k, "the interval of y");
  }
  if (!(reject_from >= entry.accept_below) || !(b.t_low <= b.t_high)) {
    report_wrong(t, frame, k, "the thresholds' order");
  }
  t.words_between += static_cast<double>(reject_from - entry.accept_below) / 2147483648.0;
  // The ys: the ends, the least |y| and random ones inside.
  Real ys[7] = {b.y_first, b.y_last, b.y_near, b.y_first, b.y_first, b.y_first, b.y_first};
  for (int j = 3; j < 7; ++j) {
    const std::uint64_t span = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
    ys[j] =
        at(static_cast<std::int64_t>(static_cast<std::uint64_t>(first) +
                                     mix(seed * 7 + static_cast<std::uint64_t>(j)) % (span + 1)));
  }
  const std::uint32_t candidates[6] = {entry.accept_below - 1,
                                       entry.accept_below,
                                       reject_from - 1,
                                       reject_from,
                                       first_word,
                                       last_word};
  for (const Real y : ys) {
    const Real t_y = deviates::acceptance_bound(frame, y, entry.exp_e);
    if (!(b.t_low <= t_y && t_y <= b.t_high)) {
      report_wrong(t, frame, k, "t outside [t_low, t_high]");
    }
    for (const std::uint32_t w : candidates) {
      if (w < first_word || w > last_word) {
        continue;
      }
      ++t.decisions;
      t.by_table += w < entry.accept_below || w >= reject_from;
      if (method_accepts(frame, k, y, e, w) != table_accepts(frame, entry, y, w)) {
        report_wrong(t, frame, k, "a decision differs from candidate_accepted's");
      }
    }
  }
  // Tight: the thresholds are the method's own at the extreme ys.
  const auto tight = [&](Real y, std::uint32_t threshold) {
    if (threshold > first_word) {
      ++t.tight_of;
      t.tight += method_accepts(frame, k, y, e, threshold - 1);
    }
    if (threshold <= last_word) {
      ++t.tight_of;
      t.tight += !method_accepts(frame, k, y, e, threshold);
    }
  };
  tight(b.y_near, entry.accept_below);
  tight(b.y_far, reject_from);
}

// The ks checked for a frame: those of the table's window (clipped to
// [0, n]), all of them or a sample about the mean.
template <typename Frame>
std::vector<std::int64_t> ks_of(const Frame& frame, std::int64_t near, int random, bool all,
                                std::uint64_t seed) {
  const auto centre = static_cast<std::int64_t>(frame.m);
  const std::int64_t size = deviates::AcceptanceTable::size;
  const std::int64_t base = centre > size / 2 ? centre - size / 2 : 0;
  const std::int64_t top = std::min<std::int64_t>(frame.n, base + size - 1);
  std::vector<std::int64_t> ks;
  if (all) {
    for (std::int64_t k = base; k <= top; ++k) {
      ks.push_back(k);
    }
    return ks;
  }
  for (std::int64_t k = std::max(base, centre - near); k <= std::min(top, centre + near); ++k) {
    ks.push_back(k);
  }
  for (std::int64_t k : {base, base + 1, top - 1, top}) {
    ks.push_back(k);
  }
  for (int j = 0; j < random; ++j) {
    ks.push_back(base +
                 static_cast<std::int64_t>(mix(seed * 1000003 + static_cast<std::uint64_t>(j)) %
                                           static_cast<std::uint64_t>(top - base + 1)));
  }
  std::sort(ks.begin(), ks.end());
  ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
  return ks;
}

// Runs body(i) for i in [0, count) on `threads` threads.
template <class Body>
void parallel(unsigned threads, std::size_t count, Body body) {
#if !PROOF_THREADS
  (void)threads;
  for (std::size_t i = 0; i < count; ++i) {
    body(i);
  }
#else
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < count; i = next++) {
        body(i);
      }
    });
  }
  for (std::thread& th : pool) {
    th.join();
  }
#endif
}

// The checks of the ks of one frame, in chunks, one tally per chunk.
// The checks of the ks of one input, in chunks, one tally per chunk.
Tally check_ks(std::int32_t n, float p, const std::vector<std::int64_t>& ks, unsigned threads) {
  constexpr std::size_t chunk = 256;
  std::vector<Tally> tallies((ks.size() + chunk - 1) / chunk);
  parallel(threads, tallies.size(), [&](std::size_t c) {
    const OwnFrame own = own_frame(n, p);
    for (std::size_t i = c * chunk; i < std::min(ks.size(), (c + 1) * chunk); ++i) {
      check_k(own.frame, ks[i], i + 1, tallies[c]);
    }
  });
  Tally total;
  for (const Tally& t : tallies) {
    total.merge(t);
  }
  return total;
}

void print_tally(const char* indent, const Tally& t) {
  std::printf(
      "%s%llu k (%llu that no y gives), %llu decisions against the method's test (%llu by a "
      "threshold), %llu of %llu threshold checks tight; %llu wrong\n",
      indent, static_cast<unsigned long long>(t.ks), static_cast<unsigned long long>(t.empty),
      static_cast<unsigned long long>(t.decisions), static_cast<unsigned long long>(t.by_table),
      static_cast<unsigned long long>(t.tight), static_cast<unsigned long long>(t.tight_of),
      static_cast<unsigned long long>(t.wrong));
}

// One method's section: its inputs, every k of the table's window each
// (--quick: a sample), then its grid of n log-spaced over [n_low, n_high]
// and p log-spaced from the least of the domain to 0.5, with both edges
// and the single below 0.5.
std::uint64_t method_section(const char* name, const std::vector<Input>& inputs, std::int32_t n_low,
                             std::int32_t n_high, float (*least_p)(std::int32_t), bool quick,
                             unsigned threads) {
  std::printf("%s, inputs (%s):\n", name,
              quick ? "k within 300 of the mean, the window's ends, 300 random"
                    : "every k of the table's window");
  Tally inputs_total;
  for (const Input& in : inputs) {
    const OwnFrame own = own_frame(in.n, in.p);
    const RejectionFrame& frame = own.frame;
    const std::vector<std::int64_t> ks =
        ks_of(frame, 300, 300, !quick, static_cast<std::uint64_t>(in.n));
    const Tally t = check_ks(in.n, in.p, ks, threads);
    std::printf(
        "  %s: s = %.9g, m = %.9g, k %lld to %lld; %.3g of the words between the thresholds"
        " on average\n",
        in.what, static_cast<double>(frame.s), static_cast<double>(frame.m),
        static_cast<long long>(ks.front()), static_cast<long long>(ks.back()),
        t.words_between / static_cast<double>(t.ks - t.empty));
    print_tally("    ", t);
    inputs_total.merge(t);
  }
  const int n_steps = quick ? 8 : 40;
  const int p_steps = quick ? 4 : 12;
  std::vector<std::pair<std::int32_t, float>> grid_frames;
  for (int i = 0; i <= n_steps; ++i) {
    const auto n = static_cast<std::int32_t>(std::llround(
        std::exp(std::log(static_cast<double>(n_low)) +
                 (std::log(static_cast<double>(n_high)) - std::log(static_cast<double>(n_low))) *
                     i / n_steps)));
    const float least = least_p(n);
    std::vector<float> ps = {least, std::nextafter(least, 1.0F), 0.5F, std::nextafter(0.5F, 0.0F)};
    for (int j = 1; j < p_steps; ++j) {
      ps.push_back(static_cast<float>(
          std::exp(std::log(least) + (std::log(0.5) - std::log(least)) * j / p_steps)));
    }
    for (const float p : ps) {
      grid_frames.emplace_back(n, p);
    }
  }
  // One pair to a thread at a time, its ks in order.
  std::vector<Tally> grid_tallies(grid_frames.size());
  parallel(threads, grid_frames.size(), [&](std::size_t i) {
    const OwnFrame own = own_frame(grid_frames[i].first, grid_frames[i].second);
    const RejectionFrame& frame = own.frame;
    for (const std::int64_t k :
         ks_of(frame, 64, 200, !quick, i * 7919 + static_cast<std::uint64_t>(frame.n))) {
      check_k(frame, k, static_cast<std::uint64_t>(k) + 1, grid_tallies[i]);
    }
  });
  Tally grid;
  for (const Tally& t : grid_tallies) {
    grid.merge(t);
  }
  std::printf("%s, grid (%zu pairs, %d <= n <= %d, p from the least of the domain to 0.5; %s):\n",
              name, grid_frames.size(), n_low, n_high,
              quick ? "k within 64 of the mean, the window's ends, 200 random"
                    : "every k of the table's window");
  print_tally("  ", grid);
  std::fprintf(stderr, "%s: an entry took %.2f us on average (inputs), %.2f (grid)\n", name,
               1e6 * inputs_total.seconds / static_cast<double>(inputs_total.ks),
               1e6 * grid.seconds / static_cast<double>(grid.ks));
  return inputs_total.wrong + grid.wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const ProofArguments arguments = proof_arguments(argc, argv, "acceptance_proof");
  const bool quick = arguments.quick;
  const unsigned threads = arguments.threads;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::uint64_t failures = 0;
  // The single-precision method: 25 <= n < 2^24, single(n p) >= 1.
  failures +=
      method_section("single method",
                     {
                         {100, 0.3F, "n=100,p=0.3"},
                         {1000, 0.5F, "n=1000,p=0.5"},
                         {1000, 0.9F, "n=1000,p=0.9"},
                         {1000000, 0.5F, "n=1e6,p=0.5"},
                         {10000000, 0.3F, "n=1e7,p=0.3"},
                         {25, smallest_p_single(25), "n=25, least p (m = 1)"},
                         {25, 0.5F, "n=25,p=0.5"},
                         {26, std::nextafter(0.5F, 0.0F), "n=26, the single below 0.5"},
                         {26, std::nextafter(0.5F, 1.0F), "n=26, the single above 0.5"},
                         {10000, 0.5F, "n=1e4,p=0.5"},
                         {300000, 0.01F, "n=3e5,p=0.01"},
                         {16777215, 0.5F, "n=2^24-1,p=0.5"},
                         {16777215, smallest_p_single(16777215), "n=2^24-1, least p (m = 1)"},
                         {16777214, 0.3F, "n=2^24-2,p=0.3"},
                     },
                     25, 16777215, smallest_p_single, quick, threads);
  std::printf("%s\n", failures == 0 ? "every check holds" : "SOME CHECK FAILED");
  return failures == 0 ? 0 : 1;
}
