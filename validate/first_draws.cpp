// The first draws after seeding, over many seeds: how the uniforms right
// after the shuffle table is built depart from uniform, how many draws
// dropped after the build take the departure away, and what it does to the
// first deviate of a call with either set of methods.
//
// Every call of the plug-in reseeds, so a study that draws few deviates per
// call (one call per replication, a loop over seeds) sees mostly these
// first draws. For each number K of dropped draws, seeds 1 to N (a loop
// over seeds) and N seeds drawn at random: the share of the first 64
// uniforms after the K dropped ones below 0.01 and below 0.5 (and as z),
// and Pearson's chi-square of each over 100 equal classes (99 degrees of
// freedom: mean 99, standard deviation 14; the largest of 64 such values
// from a correct generator is about 130 to 150, the largest |z| of 64
// about 2.5 to 3.2). Then the first deviate of seeds 1 to N/10 at a few
// inputs, through the deviate module as the plug-in calls it (the accurate
// methods drop their start draws themselves), against the binomial mean.
//
//   first_draws [--seeds N] > validate/results/first_draws.md
//
// Default: 10^7 seeds; about 2 minutes on one core (the generator's table
// is the module's one global, so the rows are drawn one after another).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bnldev.h"
#include "methods/generator.h"
#include "splitmix64.h"
#include "workspace.h"

namespace {

constexpr int positions = 64;
constexpr int classes = 100;

struct Summary {
  double first_share01 = 0.0;  // the first uniform's share below 0.01
  double first_share5 = 0.0;
  double first_z01 = 0.0;  // the same as z
  double first_z5 = 0.0;
  double first_chi2 = 0.0;
  double max_z01 = 0.0;  // the largest |z| over the 64 draws, and where
  int at_z01 = 0;
  double max_z5 = 0.0;
  int at_z5 = 0;
  double max_chi2 = 0.0;
  int at_chi2 = 0;
  double rest_max_z01 = 0.0;  // the same over draws 2 to 6
};

Summary uniforms_after(int dropped, long seeds, bool random_seeds) {
  std::vector<long> below01(positions);
  std::vector<long> below5(positions);
  std::vector<long> counts(static_cast<std::size_t>(positions) * classes);
  test_support::SplitMix64 random(20240229);
  for (long s = 1; s <= seeds; ++s) {
    const auto seed = random_seeds ? static_cast<std::int32_t>(1 + random.below(2147483646))
                                   : static_cast<std::int32_t>(s);
    // A fresh table (word 0), as a call's first draw builds it.
    deviates::Generator generator{-seed, {}, 0};
    deviates::Draws draws(generator);
    for (int k = 0; k < dropped; ++k) {
      draws.next_word();
    }
    for (int i = 0; i < positions; ++i) {
      const float u = draws.next();
      below01[i] += u < 0.01F ? 1 : 0;
      below5[i] += u < 0.5F ? 1 : 0;
      const int c = std::min(classes - 1, static_cast<int>(u * classes));
      ++counts[static_cast<std::size_t>(i) * classes + c];
    }
  }
  Summary out;
  const double n = static_cast<double>(seeds);
  for (int i = 0; i < positions; ++i) {
    const double z01 = (below01[i] - 0.01 * n) / std::sqrt(n * 0.01 * 0.99);
    const double z5 = (below5[i] - 0.5 * n) / std::sqrt(n * 0.25);
    double chi2 = 0.0;
    const double expected = n / classes;
    for (int c = 0; c < classes; ++c) {
      const double d = counts[static_cast<std::size_t>(i) * classes + c] - expected;
      chi2 += d * d / expected;
    }
    if (i == 0) {
      out.first_share01 = below01[i] / n;
      out.first_share5 = below5[i] / n;
      out.first_z01 = z01;
      out.first_z5 = z5;
      out.first_chi2 = chi2;
    } else if (i < 6) {
      out.rest_max_z01 = std::max(out.rest_max_z01, std::fabs(z01));
    }
    if (std::fabs(z01) > out.max_z01) {
      out.max_z01 = std::fabs(z01);
      out.at_z01 = i + 1;
    }
    if (std::fabs(z5) > out.max_z5) {
      out.max_z5 = std::fabs(z5);
      out.at_z5 = i + 1;
    }
    if (chi2 > out.max_chi2) {
      out.max_chi2 = chi2;
      out.at_chi2 = i + 1;
    }
  }
  return out;
}

struct DeviateCell {
  float p;
  std::int32_t n;
};

struct DeviateOutcome {
  double mean = 0.0;
  double z = 0.0;
};

// The first deviate of seeds 1 to `seeds`, each from a fresh table.
DeviateOutcome first_deviates(const DeviateCell& cell, bool accurate, long seeds) {
  const std::unique_ptr<deviates::Workspace> workspace(new deviates::Workspace());
  double sum = 0.0;
  for (long s = 1; s <= seeds; ++s) {
    // A positive state with no table left would continue; clearing the word
    // makes every seed start from its own fresh table, as a call does.
    workspace->generator.word = 0;
    workspace->generator.state = -static_cast<std::int32_t>(s);
    sum += accurate ? deviates::accurate_deviate(*workspace, cell.p, cell.n)
                    : deviates::default_deviate(*workspace, cell.p, cell.n);
  }
  const double p = cell.p;
  const double n = seeds;
  DeviateOutcome out;
  out.mean = sum / n;
  out.z = (out.mean - cell.n * p) / std::sqrt(cell.n * p * (1.0 - p) / n);
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  long seeds = 10000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
      seeds = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: first_draws [--seeds N]\n");
      return 2;
    }
  }
  if (seeds < 10) {
    std::fprintf(stderr, "first_draws: --seeds takes 10 or more\n");
    return 2;
  }
  const std::vector<int> dropped = {0, 8, 16, 32, 48, 64, 96, 128, 256};
  struct Job {
    int dropped;
    bool random_seeds;
    Summary summary;
  };
  std::vector<Job> jobs;
  for (const bool random_seeds : {false, true}) {
    for (const int k : dropped) {
      jobs.push_back({k, random_seeds, {}});
    }
  }
  for (Job& job : jobs) {
    job.summary = uniforms_after(job.dropped, seeds, job.random_seeds);
  }

  std::printf("# The first draws after seeding\n\n");
  std::printf(
      "Made by `validate/first_draws.cpp` (`validate/measure.sh`), %ld seeds per row: the\n"
      "uniforms of the generator right after its shuffle table is built from a seed, after\n"
      "K draws dropped. z is the share of uniforms below 0.01 (below 0.5) against its\n"
      "expectation, chi² Pearson's statistic over 100 equal classes (99 degrees of\n"
      "freedom: 99 ± 14 for a correct generator). The largest |z| and chi² are over the\n"
      "first 64 uniforms after the dropped ones (for a correct generator about 2.5 to 3.2\n"
      "and 130 to 150), with the draw they fall on.\n\n",
      seeds);
  for (const bool random_seeds : {false, true}) {
    std::printf("## %s\n\n", random_seeds ? "Seeds drawn at random from 1 to 2^31 - 2"
                                          : "Seeds 1, 2, 3, ... (a loop over seeds)");
    std::printf(
        "| K dropped | first: share < 0.01 | z | first: share < 0.5 | z | first: chi² | draws 2-6: "
        "largest \\|z\\| (< 0.01) | 64 draws: largest \\|z\\| (< 0.01) | (< 0.5) | largest "
        "chi² |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Job& job : jobs) {
      if (job.random_seeds != random_seeds) {
        continue;
      }
      const Summary& s = job.summary;
      std::printf(
          "| %d | %.4f | %.1f | %.4f | %.1f | %.0f | %.1f | %.1f (draw %d) | %.1f (draw %d) | %.0f "
          "(draw %d) |\n",
          job.dropped, s.first_share01, s.first_z01, s.first_share5, s.first_z5, s.first_chi2,
          s.rest_max_z01, s.max_z01, s.at_z01, s.max_z5, s.at_z5, s.max_chi2, s.at_chi2);
    }
    std::printf("\n");
  }

  const long deviate_seeds = std::max(10L, seeds / 10);
  const DeviateCell cells[] = {{0.01F, 1},  {0.5F, 1},     {0.01F, 50},    {0.3F, 24},
                               {0.3F, 100}, {0.01F, 1000}, {0.3F, 1000000}};
  std::printf("## The first deviate of a call\n\n");
  std::printf(
      "Seeds 1 to %ld, the first deviate of each from a fresh table, as the first\n"
      "observation of a plug-in call draws it: its mean against n p (p the single), the\n"
      "relative departure and z. The accurate methods drop %d draws after the table is\n"
      "built; the default methods keep the frozen sequence.\n\n",
      deviate_seeds, deviates::accurate_start_draws);
  std::printf("| n | p | default: mean | departure | z | accurate: mean | departure | z |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const DeviateCell& cell : cells) {
    const DeviateOutcome d = first_deviates(cell, false, deviate_seeds);
    const DeviateOutcome a = first_deviates(cell, true, deviate_seeds);
    const double mean = cell.n * static_cast<double>(cell.p);
    std::printf("| %d | %g | %.5f | %+.2f %% | %.1f | %.5f | %+.2f %% | %.1f |\n", cell.n,
                static_cast<double>(cell.p), d.mean, 100.0 * (d.mean / mean - 1.0), d.z, a.mean,
                100.0 * (a.mean / mean - 1.0), a.z);
  }
  return 0;
}
