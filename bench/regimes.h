// The regimes that the benchmark measures, shared by the plug-in's and the
// C++ peers' benchmarks. The mixed regime changes n and p on every
// observation: n cycles 10, 100, 1000 and p 0.1, 0.3, 0.7 so that every
// pair of neighbours differs in both.
#ifndef BNLDEV_BENCH_REGIMES_H
#define BNLDEV_BENCH_REGIMES_H

#include <cstddef>
#include <cstdint>

namespace bench {

struct Regime {
  const char* name;
  std::int32_t n;  // 0 for the mixed regime
  double p;
};

constexpr Regime regimes[] = {
    {"n=10,p=0.3", 10, 0.3},
    {"n=24,p=0.7", 24, 0.7},
    {"n=50,p=0.01", 50, 0.01},
    {"n=100,p=0.3", 100, 0.3},
    {"n=1000,p=0.5", 1000, 0.5},
    {"n=1000,p=0.9", 1000, 0.9},
    {"n=1e6,p=0.5", 1000000, 0.5},
    {"n=1e7,p=0.3", 10000000, 0.3},
    {"n=2^24,p=0.5", 16777216, 0.5},
    {"n=1e8,p=0.3", 100000000, 0.3},
    {"mixed", 0, 0.0},
};
constexpr std::size_t regime_count = sizeof regimes / sizeof regimes[0];

constexpr std::int32_t mixed_n[3] = {10, 100, 1000};
constexpr double mixed_p[3] = {0.1, 0.3, 0.7};

// The trial count and probability of observation i (from 0) of a regime.
inline std::int32_t n_at(const Regime& r, std::size_t i) { return r.n != 0 ? r.n : mixed_n[i % 3]; }
inline double p_at(const Regime& r, std::size_t i) {
  return r.n != 0 ? r.p : mixed_p[(i + i / 3) % 3];
}

}  // namespace bench

#endif
