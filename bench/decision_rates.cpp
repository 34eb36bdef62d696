// How often the rejection method decides from its brackets and how often it
// falls back to the exact maths functions, per regime of the benchmark: the
// deviate module compiled with BNLDEV_DECISION_COUNTS, 10^7 deviates per
// regime (10^6 from n = 10^6 on) from the seed -999, inputs cycling as in
// the benchmark. Prints a Markdown table.
#include <cstdint>
#include <cstdio>

#include "bnldev.h"
#include "methods/decision_counts.h"
#include "regimes.h"

namespace {

double rate(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

int main() {
  std::printf(
      "| regime | deviates | candidates per deviate | y undecided by the loose bracket of tan"
      " | candidate falls back to the tight bracket | candidate falls back to the exact tan"
      " | acceptance tests per deviate | acceptance falls back to the tight bracket of exp"
      " | acceptance falls back to the exact exp | rejected by the tail bound per deviate |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const bench::Regime& r : bench::regimes) {
    deviates::decision_counts = {};
    const std::size_t deviates = r.n >= 1000000 ? 1000000 : 10000000;
    std::int32_t state = -999;
    for (std::size_t i = 0; i < deviates; ++i) {
      deviates::binomial_deviate(static_cast<float>(bench::p_at(r, i % (9 * 1024))),
                                 bench::n_at(r, i % (9 * 1024)), &state);
    }
    const deviates::DecisionCounts& c = deviates::decision_counts;
    const std::uint64_t candidates = c.single_candidates + c.double_candidates;
    const std::uint64_t tests = c.single_acceptance_tests + c.double_acceptance_tests;
    if (candidates == 0) {
      std::printf("| %s | %zu | 0 (no rejection method) | | | | | | | |\n", r.name, deviates);
      continue;
    }
    const double d = static_cast<double>(deviates);
    std::printf(
        "| %s | %zu | %.3f | %.2e | %.2e | %.2e | %.3f | %.2e | %.2e | %.4f |\n", r.name, deviates,
        static_cast<double>(candidates) / d,
        rate(c.single_cheap_tan_undecided, c.single_candidates),
        rate(c.single_cheap_candidate_fallbacks + c.double_cheap_candidate_fallbacks, candidates),
        rate(c.single_candidate_fallbacks + c.double_candidate_fallbacks, candidates),
        static_cast<double>(tests) / d,
        rate(c.single_cheap_acceptance_fallbacks + c.double_cheap_acceptance_fallbacks, tests),
        rate(c.single_acceptance_fallbacks + c.double_acceptance_fallbacks, tests),
        static_cast<double>(c.single_tail_rejections + c.double_tail_rejections) / d);
  }
  return 0;
}
