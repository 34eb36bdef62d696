// Nanoseconds per call of the correctly rounded exp, log and tan against the
// C library's, for independent calls over a prepared array of arguments in
// each domain the deviates use.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bit_cast.h"
#include "maths/exact_maths.h"
#include "splitmix64.h"

namespace {

constexpr std::size_t kCount = 4096;  // fits in L1 with room for the tables

using test_support::SplitMix64;

double uniform(SplitMix64& s, double lo, double hi) { return lo + (hi - lo) * s.unit(); }

// Nearly the whole span where exp is finite and nonzero: it overflows just above 709.78 and rounds
// to zero below about -745.13. Arguments under about -708.4 give subnormal results, so those are
// timed too.
std::vector<double> exp_args() {
  std::vector<double> v(kCount);
  SplitMix64 s(1);
  for (double& x : v) x = uniform(s, -745.0, 709.0);
  return v;
}

// Rounding to float and widening back leaves arguments of at most 24 significant bits, like those
// of a caller working in single precision.
std::vector<double> exp_args_moderate() {
  std::vector<double> v(kCount);
  SplitMix64 s(2);
  for (double& x : v) x = static_cast<float>(uniform(s, -20.0, 20.0));
  return v;
}

std::vector<double> log_args() {
  std::vector<double> v(kCount);
  SplitMix64 s(3);
  for (double& x : v) x = static_cast<float>(uniform(s, 0x1p-24, 1.0));
  return v;
}

std::vector<double> log_args_wide() {
  std::vector<double> v(kCount);
  SplitMix64 s(4);
  for (double& x : v) {
    // The remainder is at most 0x7feffffffffffffe, so adding 1 gives patterns from 1, the smallest
    // subnormal, to 0x7fefffffffffffff, the largest finite double. Drawing bit patterns instead of
    // values spreads the arguments over the exponent range.
    std::uint64_t b = s.next() % 0x7fefffffffffffffULL + 1;  // positive finite
    x = deviates::bit_cast<double>(b);
  }
  return v;
}

std::vector<double> tan_args() {
  std::vector<double> v(kCount);
  SplitMix64 s(5);
  // The upper end lies just past pi, so arguments fall on both sides of the pole at pi/2.
  for (double& x : v) x = uniform(s, 0.0, 3.1416);
  return v;
}

template <double (*F)(double)>
void run(benchmark::State& state, const std::vector<double>& args) {
  for (auto _ : state) {
    for (double x : args) benchmark::DoNotOptimize(F(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
  // kIsRate divides the calls by the elapsed time and kInvert takes the reciprocal, so the stored
  // value is in seconds: 1000 iterations of 4096 arguments in 0.02048 s give 5e-9, or 5 ns.
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations() * args.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// std::exp, std::log and std::tan are overloaded; the wrappers pin the double versions to the
// signature that run expects.
double libc_exp(double x) { return std::exp(x); }
double libc_log(double x) { return std::log(x); }
double libc_tan(double x) { return std::tan(x); }

// Filled during static initialisation, outside the timed loops, from fixed seeds; both sides of a
// comparison read the same array.
const std::vector<double> kExp = exp_args();
const std::vector<double> kExpModerate = exp_args_moderate();
const std::vector<double> kLog = log_args();
const std::vector<double> kLogWide = log_args_wide();
const std::vector<double> kTan = tan_args();

void BM_exp_ours(benchmark::State& s) { run<deviates::maths::exp>(s, kExp); }
void BM_exp_libc(benchmark::State& s) { run<libc_exp>(s, kExp); }
void BM_exp_float_args_ours(benchmark::State& s) { run<deviates::maths::exp>(s, kExpModerate); }
void BM_exp_float_args_libc(benchmark::State& s) { run<libc_exp>(s, kExpModerate); }
void BM_log_float_args_ours(benchmark::State& s) { run<deviates::maths::log>(s, kLog); }
void BM_log_float_args_libc(benchmark::State& s) { run<libc_log>(s, kLog); }
void BM_log_all_ours(benchmark::State& s) { run<deviates::maths::log>(s, kLogWide); }
void BM_log_all_libc(benchmark::State& s) { run<libc_log>(s, kLogWide); }
void BM_tan_ours(benchmark::State& s) { run<deviates::maths::tan>(s, kTan); }
void BM_tan_libc(benchmark::State& s) { run<libc_tan>(s, kTan); }

BENCHMARK(BM_exp_ours);
BENCHMARK(BM_exp_libc);
BENCHMARK(BM_exp_float_args_ours);
BENCHMARK(BM_exp_float_args_libc);
BENCHMARK(BM_log_float_args_ours);
BENCHMARK(BM_log_float_args_libc);
BENCHMARK(BM_log_all_ours);
BENCHMARK(BM_log_all_libc);
BENCHMARK(BM_tan_ours);
BENCHMARK(BM_tan_libc);

}  // namespace
