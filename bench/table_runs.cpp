// Long runs of one input each through DeviateStream, as the plug-in's
// observation loop draws them, so that every run is drawn in blocks: the
// benchmark's rejection regimes, the edges of the single-precision
// method's domain and the double-precision method's, and runs of the
// accurate methods, which take the double-precision method from 25
// trials. For each input it prints a digest of the deviates and of the
// generator's state at the end of the run, and one digest over all of
// them, and on standard error the time per deviate of each run (with the
// digest's own few operations); built with BNLDEV_DECISION_COUNTS
// (table_shares) it prints instead how the blocks' acceptance tests were
// decided. The digests do not depend on the build, so two builds that draw
// the same deviates print the same lines.
//
//   table_runs [DEVIATES_PER_INPUT]     (default 10^7)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bit_cast.h"
#include "bnldev.h"
#if defined(BNLDEV_DECISION_COUNTS)
#include "methods/decision_counts.h"
#endif

namespace {

struct Input {
  std::int32_t n;
  float p;
  const char* what;
  bool accurate;
};

// 0x1.47ae14p-5 is the least single p with single(25 p) >= 1, the mean's
// edge of the method at 25 trials; 0x1.000002p-24 that of 2^24 - 1 trials.
const Input inputs[] = {
    {100, 0.3F, "n=100,p=0.3", false},
    {1000, 0.5F, "n=1000,p=0.5", false},
    {1000, 0.9F, "n=1000,p=0.9", false},
    {1000000, 0.5F, "n=1e6,p=0.5", false},
    {10000000, 0.3F, "n=1e7,p=0.3", false},
    {25, 0x1.47ae14p-5F, "n=25, least p of mean 1", false},
    {25, 0.5F, "n=25,p=0.5", false},
    {26, 0.5F - 0x1p-25F, "n=26, p below 0.5", false},
    {10000, 0.5F, "n=1e4,p=0.5", false},
    {300000, 0.01F, "n=3e5,p=0.01", false},
    {16777215, 0.5F, "n=2^24-1,p=0.5", false},
    {16777215, 0x1.000002p-24F, "n=2^24-1, least p of mean 1", false},
    {16777216, 0.5F, "n=2^24,p=0.5 (double method)", false},
    {100000000, 0.3F, "n=1e8,p=0.3 (double method)", false},
    {2147483647, 0.5F, "n=2^31-1,p=0.5 (double method)", false},
    // The accurate methods: the double-precision method from 25 trials.
    {25, 0x1.47ae16p-5F, "accurate n=25, least p of mean 1", true},
    {100, 0.3F, "accurate n=100,p=0.3", true},
    {1000, 0.5F, "accurate n=1000,p=0.5", true},
    {1000000, 0.5F, "accurate n=1e6,p=0.5", true},
    {10000000, 0.3F, "accurate n=1e7,p=0.3", true},
};

// FNV-1a over 32-bit values.
struct Digest {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  void add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h = (h ^ ((v >> (8 * i)) & 0xffU)) * 0x100000001b3ULL;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const long long per_input = argc > 1 ? std::atoll(argv[1]) : 10000000LL;
  Digest all;
  long long total = 0;
  std::int32_t seed = -1000;
#if defined(BNLDEV_DECISION_COUNTS)
  std::printf(
      "| input | acceptance tests in blocks per deviate | decided by the table's thresholds"
      " | between them, t from the entry | by the brackets (k without an entry) |\n"
      "|---|---:|---:|---:|---:|\n");
#endif
  for (const Input& in : inputs) {
#if defined(BNLDEV_DECISION_COUNTS)
    deviates::decision_counts = {};
#endif
    deviates::DeviateStream stream(in.accurate);
    stream.start(seed--);
    Digest run;
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < per_input; ++i) {
      run.add(deviates::bit_cast<std::uint32_t>(stream.next(in.p, in.n)));
    }
    const std::int32_t end = stream.finish();
    std::fprintf(
        stderr, "%-34s %.1f ns per deviate\n", in.what,
        1e9 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            static_cast<double>(per_input));
    run.add(static_cast<std::uint32_t>(end));
    all.add(static_cast<std::uint32_t>(run.h));
    all.add(static_cast<std::uint32_t>(run.h >> 32));
    total += per_input;
#if defined(BNLDEV_DECISION_COUNTS)
    const deviates::DecisionCounts& c = deviates::decision_counts;
    const std::uint64_t block_tests = c.single_block_tests;
    const std::uint64_t table_tests = c.single_table_tests;
    const std::uint64_t between = c.single_table_between;
    const double tests = static_cast<double>(block_tests);
    const double share = tests == 0 ? 0.0 : 1.0 / tests;
    std::printf(
        "| %s | %.3f | %.4f | %.4f | %.4f |\n", in.what, tests / static_cast<double>(per_input),
        share * static_cast<double>(table_tests - between), share * static_cast<double>(between),
        share * static_cast<double>(block_tests - table_tests));
#else
    std::printf("%-34s %lld deviates, digest %016llx\n", in.what, per_input,
                static_cast<unsigned long long>(run.h));
#endif
  }
#if !defined(BNLDEV_DECISION_COUNTS)
  std::printf("all %lld deviates: digest %016llx\n", total, static_cast<unsigned long long>(all.h));
#endif
  return 0;
}
