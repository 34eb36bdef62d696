// The regimes that the benchmark measures, shared by the plug-in's and the
// C++ peers' benchmarks. The mixed regime changes n and p on every
// observation: n cycles 10, 100, 1000 and p 0.1, 0.3, 0.7 so that every
// pair of neighbours differs in both. The regime "p new every row" takes
// a probability uniform in (0, 1) and a trial count uniform from 25 to 2000
// afresh for every row, from a fixed sequence that every peer gets
// (bench/peers.py and bench/peers.R make the same one).
#ifndef BNLDEV_BENCH_REGIMES_H
#define BNLDEV_BENCH_REGIMES_H

#include <cstddef>
#include <cstdint>

namespace bench {

// How the inputs of a regime change from row to row.
enum class Rows { fixed, mixed, fresh_p };

struct Regime {
  const char* name;
  std::int32_t n;  // 0 where the inputs change from row to row
  double p;
  Rows rows;
};

constexpr Regime regimes[] = {
    {"n=10,p=0.3", 10, 0.3, Rows::fixed},
    {"n=24,p=0.7", 24, 0.7, Rows::fixed},
    {"n=50,p=0.01", 50, 0.01, Rows::fixed},
    {"n=100,p=0.3", 100, 0.3, Rows::fixed},
    {"n=1000,p=0.5", 1000, 0.5, Rows::fixed},
    {"n=1000,p=0.9", 1000, 0.9, Rows::fixed},
    {"n=1e6,p=0.5", 1000000, 0.5, Rows::fixed},
    {"n=1e7,p=0.3", 10000000, 0.3, Rows::fixed},
    {"n=2^24,p=0.5", 16777216, 0.5, Rows::fixed},
    {"n=1e8,p=0.3", 100000000, 0.3, Rows::fixed},
    {"mixed", 0, 0.0, Rows::mixed},
    {"p new every row", 0, 0.0, Rows::fresh_p},
};
constexpr std::size_t regime_count = sizeof regimes / sizeof regimes[0];

constexpr std::int32_t mixed_n[3] = {10, 100, 1000};
constexpr double mixed_p[3] = {0.1, 0.3, 0.7};

// The rows of "p new every row": the minimal-standard generator
// x <- 16807 x mod (2^31 - 1) from x = 12345, two steps a row, the first
// giving p = x / (2^31 - 1) and the second n = 25 + x mod 1976. Every step
// is exact in double, so R makes the same sequence. It repeats after
// fresh_rows rows, the period over which the benchmark cycles its inputs
// (each row's p differs from those of the few rows before it, which is
// what defeats the methods' caches of the last probabilities).
constexpr std::size_t fresh_rows = 9 * 1024;
struct FreshRow {
  std::int32_t n;
  double p;
};

inline const FreshRow& fresh_row(std::size_t i) {
  struct Table {
    FreshRow rows[fresh_rows];
    Table() : rows() {
      constexpr std::int64_t modulus = 2147483647;
      std::int64_t x = 12345;
      for (FreshRow& row : rows) {
        x = x * 16807 % modulus;
        row.p = static_cast<double>(x) / static_cast<double>(modulus);
        x = x * 16807 % modulus;
        row.n = static_cast<std::int32_t>(25 + x % 1976);
      }
    }
  };
  static const Table table;
  return table.rows[i % fresh_rows];
}

// The trial count and probability of observation i (from 0) of a regime.
inline std::int32_t n_at(const Regime& r, std::size_t i) {
  switch (r.rows) {
    case Rows::mixed:
      return mixed_n[i % 3];
    case Rows::fresh_p:
      return fresh_row(i).n;
    case Rows::fixed:
      break;
  }
  return r.n;
}

inline double p_at(const Regime& r, std::size_t i) {
  switch (r.rows) {
    case Rows::mixed:
      return mixed_p[(i + i / 3) % 3];
    case Rows::fresh_p:
      return fresh_row(i).p;
    case Rows::fixed:
      break;
  }
  return r.p;
}

}  // namespace bench

#endif
