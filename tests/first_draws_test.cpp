// The first draws of a call, over many seeds: every call reseeds, and right
// after the shuffle table is built its first uniform leans low (the share
// below 0.01 is 0.0197, below 0.5 it is 0.516, over 10^6 seeds). The
// accurate methods drop the draws that show it, so that the first deviate of
// every seed follows the binomial law; the default methods keep the frozen
// sequence and with it the lean, which the same measurement must find.
//
// One plug-in call of one observation per seed, seeds 1, 2, ..., as a loop
// over seeds makes them. The mean of the first deviates is compared with
// the law's: |z| below 5 passes, for a correct generator a chance of 6e-7.
// The lean moves z by 14 to 44 at these sizes (validate/results/first_draws.md
// has the measured effects), far beyond the threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using emulated_host::CallRequest;
using emulated_host::Dataset;

constexpr int seeds = 200000;
constexpr double threshold = 5.0;

struct Cell {
  const char* what;
  double p;
  double n;
};

// The first uniform below 0.01 and below 0.5 (one trial of the direct
// method), and a small mean by inversion (accurate) or the waiting-time
// method (default): 50 trials of 0.01, whose first deviate the lean made
// 12.6 % too large.
const Cell cells[] = {
    {"first uniform below 0.01", 0.01, 1},
    {"first uniform below 0.5", 0.5, 1},
    {"first deviate of 50 trials of 0.01", 0.01, 50},
};

// z of the mean of the first deviates of seeds 1 to `seeds` against the
// binomial mean n p, with the binomial variance n p (1 - p) of one deviate.
// The probability as the routines take it, the single nearest p.
double first_deviate_z(const Cell& cell, bool accurate) {
  CallRequest request;
  request.variables = {"p", "n", "k"};
  double sum = 0.0;
  for (int seed = 1; seed <= seeds; ++seed) {
    Dataset data(1);
    data.add_column("p", {cell.p});
    data.add_column("n", {cell.n});
    data.add_column("k");
    request.arguments = {std::to_string(seed)};
    if (accurate) {
      request.arguments.push_back("accurate");
    }
    const emulated_host::CallResult result = test_support::shared_plugin().call(data, request);
    EXPECT_EQ(result.return_code, 0);
    sum += data.column("k")[0];
  }
  const double p = static_cast<double>(static_cast<float>(cell.p));
  const double mean = cell.n * p;
  const double sd = std::sqrt(cell.n * p * (1.0 - p));
  return (sum / seeds - mean) / (sd / std::sqrt(static_cast<double>(seeds)));
}

TEST(FirstDraws, AccurateFirstDeviatesFollowTheLawOverManySeeds) {
  for (const Cell& cell : cells) {
    const double z = first_deviate_z(cell, true);
    EXPECT_LT(std::fabs(z), threshold) << cell.what << ": z = " << z;
  }
}

TEST(FirstDraws, DefaultFirstDeviatesKeepTheFrozenLean) {
  for (const Cell& cell : cells) {
    const double z = first_deviate_z(cell, false);
    EXPECT_GT(std::fabs(z), 2 * threshold) << cell.what << ": z = " << z;
  }
}

}  // namespace
