// Counts of the decisions the rejection method takes from brackets and of
// those it leaves to the exact maths functions, for the benchmark's account
// of fallback rates. Compiled in only where BNLDEV_DECISION_COUNTS is
// defined (never in the plug-in); elsewhere DECISION_COUNT is nothing.
#ifndef BNLDEV_DEVIATES_DECISION_COUNTS_H
#define BNLDEV_DEVIATES_DECISION_COUNTS_H

#include <cstdint>

namespace deviates {

struct DecisionCounts {
  // Single-precision method: candidates drawn; those whose loose bracket of
  // tan rounded to two singles, and those of them whose candidate it left
  // undecided (and so took the tight bracket); those whose tight bracket
  // rounded to two singles, and those that needed the exact tan. Acceptance
  // tests; those the loose bracket of exp left undecided; those that needed
  // the exact exp.
  std::uint64_t single_candidates;
  std::uint64_t single_cheap_tan_undecided;
  std::uint64_t single_cheap_candidate_fallbacks;
  std::uint64_t single_tan_undecided;
  std::uint64_t single_candidate_fallbacks;
  std::uint64_t single_acceptance_tests;
  std::uint64_t single_cheap_acceptance_fallbacks;
  std::uint64_t single_acceptance_fallbacks;
  // Candidates rejected by the tail bound, without their exponent.
  std::uint64_t single_tail_rejections;
  // In the blocks of a run (x86): the acceptance tests of the candidates
  // whose y the loose bracket gave, within the tail limits; those whose k
  // had an entry in the acceptance table, and those of them whose word lay
  // between its thresholds, so that the bound was made from the entry.
  std::uint64_t single_block_tests;
  std::uint64_t single_table_tests;
  std::uint64_t single_table_between;
  // Double-precision method: the same, without the rounding of y.
  std::uint64_t double_candidates;
  std::uint64_t double_cheap_candidate_fallbacks;
  std::uint64_t double_candidate_fallbacks;
  std::uint64_t double_acceptance_tests;
  std::uint64_t double_cheap_acceptance_fallbacks;
  std::uint64_t double_acceptance_fallbacks;
  std::uint64_t double_tail_rejections;
};

#if defined(BNLDEV_DECISION_COUNTS)
extern DecisionCounts decision_counts;
#define DECISION_COUNT(name) (++::deviates::decision_counts.name)
#else
#define DECISION_COUNT(name) ((void)0)
#endif

}  // namespace deviates

#endif
