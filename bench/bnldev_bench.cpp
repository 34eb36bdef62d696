// Nanoseconds per binomial deviate: the plug-in's bnldev alone, a whole
// plug-in call through the emulated host per observation (with the
// generator words its deviates take), one uniform draw alone, the
// generator's chain alone per word, the C++ peers (the standard library's,
// Boost.Random's and GSL's binomial generators, each with its own Mersenne
// Twister) on the same regimes, and a plug-in of the same shape drawing
// from Boost's binomial distribution, called through the same host. One
// iteration is one deviate, one word (or one call over the whole dataset,
// reported per observation).
#include <benchmark/benchmark.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <algorithm>
#include <boost/random/binomial_distribution.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bnldev.h"
#include "draw_counting.h"
#include "emulated_host.h"
#include "methods/generator.h"
#include "methods/log_gamma.h"
#include "regimes.h"
#include "replay.h"

namespace {

using bench::regimes;

using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);

// The plug-in built beside the benchmark, or the file that
// BNLDEV_BENCH_PLUGIN names (a plug-in of another revision, of the same
// interface, timed in the same harness).
emulated_host::Plugin& plugin() {
  static emulated_host::Plugin loaded([] {
    const char* path = std::getenv("BNLDEV_BENCH_PLUGIN");
    return std::string(path != nullptr && *path != '\0' ? path : BNLDEV_PLUGIN_FILE);
  }());
  return loaded;
}

// The Boost plug-in (bench/boost_plugin.cpp), loaded the same way.
emulated_host::Plugin& boost_plugin() {
  static emulated_host::Plugin loaded(BOOST_PLUGIN_FILE);
  return loaded;
}

bnldev_function bnldev() {
  static const auto f = reinterpret_cast<bnldev_function>(plugin().symbol("bnldev"));
  return f;
}

// Per-observation inputs of a regime, cycled over: the period of the rows
// of "p new every row", a multiple of 9 so that the mixed regime's pattern
// repeats whole too.
constexpr std::size_t cycle = bench::fresh_rows;
static_assert(cycle % 9 == 0, "the mixed regime repeats every 9 rows");

struct Inputs {
  std::vector<float> p_single;
  std::vector<std::int32_t> n;
  std::vector<double> p;
};

Inputs inputs(const bench::Regime& r) {
  Inputs in;
  for (std::size_t i = 0; i < cycle; ++i) {
    in.n.push_back(bench::n_at(r, i));
    in.p.push_back(bench::p_at(r, i));
    in.p_single.push_back(static_cast<float>(bench::p_at(r, i)));
  }
  return in;
}

// The number of generator steps from the seed -999 to `end`, less the 40 of
// the table's build: the uniform draws made since the seed.
std::int64_t draws_from_minus_999(std::int32_t end) {
  std::int64_t x = 999;
  for (int i = 0; i < 40; ++i) {
    x = x * 16807 % 2147483647;
  }
  for (std::int64_t draws = 0; draws < 4000000000LL; ++draws) {
    if (x == end) {
      return draws;
    }
    x = x * 16807 % 2147483647;
  }
  return -1;
}

// At least 10^7 deviates per repetition for every peer, and 3 x 10^6 for
// the plug-in (alone, and as three calls over 10^6 observations), which
// keeps the whole run within minutes; BNLDEV_BENCH_DEVIATES sets another
// number for the peers (for a run under a profiler), and 3/10 of it for the
// plug-in.
benchmark::IterationCount deviates_per_run = 10000000;

benchmark::IterationCount plugin_deviates_per_run() {
  return std::max<benchmark::IterationCount>(deviates_per_run * 3 / 10, 1);
}

// The deviates of bnldev_alone from the stream that the plug-in's loop
// draws from (the deviate library linked in, built as the plug-in's is).
void stream_alone(benchmark::State& state, const bench::Regime& r) {
  const Inputs in = inputs(r);
  deviates::DeviateStream stream(false);
  stream.start(-999);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stream.next(in.p_single[i], in.n[i]));
    if (++i == cycle) {
      i = 0;
    }
  }
  stream.finish();
}

void bnldev_alone(benchmark::State& state, const bench::Regime& r) {
  const Inputs in = inputs(r);
  const bnldev_function f = bnldev();
  std::int32_t seed = -999;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(in.p_single[i], in.n[i], &seed));
    if (++i == cycle) {
      i = 0;
    }
  }
  // The mean number of uniform draws per deviate, from a separate run.
  std::int32_t s = -999;
  const std::size_t deviates = static_cast<std::size_t>(std::min<benchmark::IterationCount>(
      plugin_deviates_per_run(), r.n >= 1000000 ? 200000 : 1000000));
  for (std::size_t j = 0; j < deviates; ++j) {
    f(in.p_single[j % cycle], in.n[j % cycle], &s);
  }
  state.counters["draws"] =
      static_cast<double>(draws_from_minus_999(s)) / static_cast<double>(deviates);
}

// The same deviates replayed with recorded y and t and no maths (replay.h):
// the floor of the algorithm. The recording is checked against the replay
// before the timing, and cycled over.
void replay(benchmark::State& state, const bench::Regime& r) {
  const std::size_t recorded = r.n >= 1000000 ? 200000 : 1000000;
  bench::Replay replayed(r, recorded, cycle);
  if (!replayed.faithful()) {
    state.SkipWithError("the replay left the recorded path");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(replayed.next());
  }
}

// A whole plug-in call over a dataset of 10^6 observations, per observation;
// with `accurate`, the accurate methods (the call's second argument).
constexpr std::uint32_t dataset_rows = 1000000;
constexpr std::int32_t call_seed = 12345;

emulated_host::Dataset regime_dataset(const bench::Regime& r, bool missing) {
  emulated_host::Dataset data(dataset_rows);
  std::vector<double> p;
  std::vector<double> n;
  for (std::uint32_t i = 0; i < dataset_rows; ++i) {
    p.push_back(missing ? emulated_host::system_missing() : bench::p_at(r, i));
    n.push_back(bench::n_at(r, i));
  }
  data.add_column("p", p);
  data.add_column("n", n);
  data.add_column("k");
  return data;
}

// The generator words that the call's deviates took, per observation: the
// same rows drawn from the call's seed through DeviateStream, the stream
// that the plug-in's loop draws from (the deviate library linked in, built
// as the plug-in's is), every deviate checked against the one the call
// stored, and the draws counted from the seed to the state that the stream
// hands back at its finish, where the draws it made ahead and did not use
// are undone. Every draw is one generator step and one table word, and the
// table's build at the seed is not a draw. Negative where a deviate
// differs from the call's or the state is not reached: the count would
// then not be the call's.
double words_per_observation(const bench::Regime& r, const emulated_host::Dataset& data) {
  const std::vector<double>& stored = data.column("k");
  deviates::DeviateStream stream(false);
  stream.start(-call_seed);
  bool same = true;
  for (std::uint32_t i = 0; i < dataset_rows; ++i) {
    const float deviate = stream.next(static_cast<float>(bench::p_at(r, i)), bench::n_at(r, i));
    same = same && deviate >= 0.0F &&
           static_cast<double>(static_cast<std::uint32_t>(deviate)) == stored[i];
  }
  const std::int32_t end = stream.finish();
  const std::optional<std::int64_t> draws =
      draw_counting::draws_between(-call_seed, end, std::int64_t{1} << 31);
  if (!same || !draws) {
    return -1.0;
  }
  return static_cast<double>(*draws) / dataset_rows;
}

// A plain check of a peer plug-in's results: every one a whole number from
// 0 to n, and their sum within 6 standard deviations of the sum of the
// means. A fault in its loop (a store in the wrong place, a distribution
// kept across a change of input) shows far beyond that.
bool plausible(const bench::Regime& r, const emulated_host::Dataset& data) {
  const std::vector<double>& stored = data.column("k");
  double sum = 0.0;
  double mean = 0.0;
  double variance = 0.0;
  for (std::uint32_t i = 0; i < dataset_rows; ++i) {
    const double n = bench::n_at(r, i);
    const double p = bench::p_at(r, i);
    const double k = stored[i];
    if (!(k >= 0.0 && k <= n && k == static_cast<double>(static_cast<std::int64_t>(k)))) {
      return false;
    }
    sum += k;
    mean += n * p;
    variance += n * p * (1.0 - p);
  }
  return std::abs(sum - mean) <= 6.0 * std::sqrt(variance);
}

// Which plug-in a call benchmark loads.
enum class Loaded { ours, boost };

void plugin_call(benchmark::State& state, const bench::Regime& r, bool missing, bool accurate,
                 Loaded loaded) {
  emulated_host::Dataset data = regime_dataset(r, missing);
  emulated_host::CallRequest request;
  request.variables = {"p", "n", "k"};
  request.arguments = {std::to_string(call_seed)};
  if (accurate) {
    request.arguments.push_back("accurate");
  }
  emulated_host::Plugin& called = loaded == Loaded::ours ? plugin() : boost_plugin();
  for (auto _ : state) {
    const emulated_host::CallResult result = called.call(data, request);
    if (result.return_code != 0 || result.stores != dataset_rows) {
      state.SkipWithError("the call failed");
      break;
    }
  }
  if (state.error_occurred()) {
    return;
  }
  state.counters["per_observation"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * dataset_rows,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (missing || accurate) {
    return;
  }
  if (loaded == Loaded::boost) {
    if (!plausible(r, data)) {
      state.SkipWithError("the Boost plug-in's results are not binomial deviates of the inputs");
    }
    return;
  }
  // Counted once per regime, the same in every repetition.
  static std::map<std::string, double> counted;
  const auto found = counted.find(r.name);
  const double words =
      found != counted.end() ? found->second : counted[r.name] = words_per_observation(r, data);
  if (words < 0.0) {
    state.SkipWithError("the counted stream left the call's deviates");
    return;
  }
  state.counters["words"] = words;
}

// One uniform draw as the deviate routines make it: inline, the state and
// the shuffle word in registers.
void uniform_alone(benchmark::State& state) {
  deviates::Generator generator{-999, {}, 0};
  deviates::Draws draws(generator);
  for (auto _ : state) {
    benchmark::DoNotOptimize(draws.next());
  }
  draws.finish();
}

// The generator's chain alone, per word: the deviates' draw step, the
// words it takes out of the shuffle table summed so that none is dropped,
// and no uniform made. What a deviate that takes w words costs at least,
// w times over.
void chain_alone(benchmark::State& state) {
  deviates::Generator generator{-999, {}, 0};
  deviates::Draws draws(generator);
  std::uint64_t sum = 0;
  for (auto _ : state) {
    sum += static_cast<std::uint32_t>(draws.next_word());
  }
  benchmark::DoNotOptimize(sum);
  draws.finish();
}

// One call of ran1, the generator's own entry point (not inlined).
void ran1_call(benchmark::State& state) {
  deviates::Generator generator{-999, {}, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(deviates::ran1(generator));
  }
}

void std_peer(benchmark::State& state, const bench::Regime& r) {
  const Inputs in = inputs(r);
  std::mt19937 engine(12345);
  std::size_t i = 0;
  if (r.n != 0) {
    std::binomial_distribution<int> d(r.n, r.p);
    for (auto _ : state) {
      benchmark::DoNotOptimize(d(engine));
    }
    return;
  }
  std::binomial_distribution<int> d;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        d(engine, std::binomial_distribution<int>::param_type(in.n[i], in.p[i])));
    if (++i == cycle) {
      i = 0;
    }
  }
}

void boost_peer(benchmark::State& state, const bench::Regime& r) {
  const Inputs in = inputs(r);
  boost::random::mt19937 engine(12345);
  std::size_t i = 0;
  if (r.n != 0) {
    boost::random::binomial_distribution<int> d(r.n, r.p);
    for (auto _ : state) {
      benchmark::DoNotOptimize(d(engine));
    }
    return;
  }
  boost::random::binomial_distribution<int> d;
  using param = boost::random::binomial_distribution<int>::param_type;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d(engine, param(in.n[i], in.p[i])));
    if (++i == cycle) {
      i = 0;
    }
  }
}

void gsl_peer(benchmark::State& state, const bench::Regime& r) {
  const Inputs in = inputs(r);
  gsl_rng* engine = gsl_rng_alloc(gsl_rng_mt19937);
  gsl_rng_set(engine, 12345);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gsl_ran_binomial(engine, in.p[i], static_cast<unsigned>(in.n[i])));
    if (++i == cycle) {
      i = 0;
    }
  }
  gsl_rng_free(engine);
}

// Short calls: a call over a few observations of one (n, p), per call, with
// a new seed on every call, as a loop over replications makes them. What
// such a call costs beyond its deviates is fixed: the table's build at the
// seed, the stream's start and finish, the host's loop. With one seed for
// every call the branch predictor would learn each call's branches.
void short_call(benchmark::State& state, std::int32_t n, double p, std::uint32_t rows) {
  emulated_host::Dataset data(rows);
  data.add_column("p", std::vector<double>(rows, p));
  data.add_column("n", std::vector<double>(rows, static_cast<double>(n)));
  data.add_column("k");
  constexpr std::size_t seeds = 4096;
  std::vector<emulated_host::CallRequest> requests(seeds);
  for (std::size_t i = 0; i < seeds; ++i) {
    requests[i].variables = {"p", "n", "k"};
    requests[i].arguments = {std::to_string(1000003 + 7919 * i)};
  }
  emulated_host::Plugin& called = plugin();
  std::size_t i = 0;
  for (auto _ : state) {
    const emulated_host::CallResult result = called.call(data, requests[i]);
    if (result.return_code != 0 || result.stores != rows) {
      state.SkipWithError("the call failed");
      break;
    }
    if (++i == seeds) {
      i = 0;
    }
  }
}

int register_all() {
  if (const char* text = std::getenv("BNLDEV_BENCH_DEVIATES")) {
    deviates_per_run = std::max<benchmark::IterationCount>(std::atoll(text), 1);
  }
  benchmark::RegisterBenchmark("uniform", uniform_alone)->Iterations(100000000);
  benchmark::RegisterBenchmark("ran1", ran1_call)->Iterations(100000000);
  benchmark::RegisterBenchmark("chain", chain_alone)->Iterations(100000000);
  for (const bench::Regime& r : regimes) {
    const std::string name = r.name;
    benchmark::RegisterBenchmark(("bnldev/" + name).c_str(), bnldev_alone, r)
        ->Iterations(plugin_deviates_per_run());
    benchmark::RegisterBenchmark(("stream/" + name).c_str(), stream_alone, r)
        ->Iterations(plugin_deviates_per_run());
    benchmark::RegisterBenchmark(("replay/" + name).c_str(), replay, r)
        ->Iterations(plugin_deviates_per_run());
    benchmark::RegisterBenchmark(("call/" + name).c_str(), plugin_call, r, false, false,
                                 Loaded::ours)
        ->Iterations(
            std::max<benchmark::IterationCount>(plugin_deviates_per_run() / dataset_rows, 1));
    benchmark::RegisterBenchmark(("call-accurate/" + name).c_str(), plugin_call, r, false, true,
                                 Loaded::ours)
        ->Iterations(
            std::max<benchmark::IterationCount>(plugin_deviates_per_run() / dataset_rows, 1));
    benchmark::RegisterBenchmark(("boost-call/" + name).c_str(), plugin_call, r, false, false,
                                 Loaded::boost)
        ->Iterations(
            std::max<benchmark::IterationCount>(plugin_deviates_per_run() / dataset_rows, 1));
    // The standard library's generator takes about 0.3 ms a deviate at
    // n = 10^8 (libstdc++ 12), hours for a run; it is left out from 2^26 on.
    if (r.n <= (1 << 26)) {
      benchmark::RegisterBenchmark(("std/" + name).c_str(), std_peer, r)
          ->Iterations(deviates_per_run);
    }
    benchmark::RegisterBenchmark(("boost/" + name).c_str(), boost_peer, r)
        ->Iterations(deviates_per_run);
    benchmark::RegisterBenchmark(("gsl/" + name).c_str(), gsl_peer, r)
        ->Iterations(deviates_per_run);
  }
  // The loop and the host alone: every probability missing, no deviate.
  benchmark::RegisterBenchmark("call/missing inputs", plugin_call, regimes[0], true, false,
                               Loaded::ours)
      ->Iterations(
          std::max<benchmark::IterationCount>(plugin_deviates_per_run() / dataset_rows, 1));
  for (const std::int32_t n : {10, 24}) {
    for (const std::uint32_t rows : {2U, 5U, 10U}) {
      benchmark::RegisterBenchmark(
          ("short-call/n=" + std::to_string(n) + ",obs=" + std::to_string(rows)).c_str(),
          short_call, n, 0.3, rows)
          ->Iterations(200000);
    }
  }
  return 0;
}

const int registered = register_all();

}  // namespace

BENCHMARK_MAIN();
