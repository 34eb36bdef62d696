// The floor of the frozen algorithm: bnldev's draws and control flow with
// the maths taken out. A recording run makes the deviates of a regime with
// the exact maths functions and keeps, in order, the y of every candidate
// and the acceptance bound t of every acceptance test; the replay then makes
// the same draws, forms the same candidates from the recorded y, floors
// them and compares the second uniform with the recorded t, with no tan,
// no exp and no log-gamma. What bnldev costs beyond its replay is what its
// maths costs.
#ifndef BNLDEV_BENCH_REPLAY_H
#define BNLDEV_BENCH_REPLAY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "methods/generator.h"
#include "regimes.h"

namespace bench {

class Replay {
 public:
  // Records `deviates` deviates of the regime from the seed -999, the
  // inputs cycling with period `cycle` as in the benchmark.
  Replay(const Regime& regime, std::size_t deviates, std::size_t cycle);

  // The next deviate of the replay; after the last recorded one it starts
  // again from the seed.
  float next();

  // Replays the whole recording once and compares every deviate with the
  // recorded one; false when the replay left the recorded path.
  bool faithful();

  std::size_t deviates() const { return results_.size(); }

 private:
  void rewind();
  float deviate(float pp, std::int32_t n);
  float rejection(float p, std::int32_t n, float m);
  float rejection_double(float p, std::int32_t n);

  std::vector<float> p_;
  std::vector<std::int32_t> n_;
  std::vector<float> y_;  // single-precision method
  std::vector<float> t_;
  std::vector<double> y_double_;  // double-precision method
  std::vector<double> t_double_;
  std::vector<float> results_;
  std::vector<std::uint32_t> words_;  // the direct method's threshold per input
  std::vector<float> g_;              // the waiting-time method's exp(-m) per input
  std::size_t index_ = 0;
  std::size_t y_index_ = 0;
  std::size_t t_index_ = 0;
  std::size_t y_double_index_ = 0;
  std::size_t t_double_index_ = 0;
  deviates::Generator generator_{-999, {}, 0};
};

}  // namespace bench

#endif
