// splitmix64: a fixed sequence of 64-bit words, the same on every platform,
// from which the tests, the digests and the benchmarks build their inputs.
#ifndef BNLDEV_TESTS_SUPPORT_SPLITMIX64_H
#define BNLDEV_TESTS_SUPPORT_SPLITMIX64_H

#include <cstdint>

namespace test_support {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A double in [0, 1) with 53 random bits: exact, no rounding anywhere.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }

 private:
  std::uint64_t state_;
};

// The first word of the sequence seeded with `index`: a stream per index, so
// that work shared among threads draws the same inputs however it is shared.
inline std::uint64_t splitmix64_at(std::uint64_t index) { return SplitMix64(index).next(); }

}  // namespace test_support

#endif
