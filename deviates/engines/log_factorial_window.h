// The log-factorial part of the rejection methods' exponent for a run of one
// n, held densely for the k about the run's mean.
//
// The exponent of a candidate k begins (ln n! - ln k!) - ln (n - k)!, the
// same operations on the same values of the tables of log_gamma.h, and that
// part depends on n and k alone. Looked up in those tables it takes two
// tagged entries (16 bytes each in double) in two clusters; at 10^6 trials
// and more the candidates of a run ask for so many that the lookups miss
// the second-level cache, and the clusters of both sides, wider than half a
// table each from about 10^8 trials, evict each other. Here the part is
// kept once per k, 8 bytes (4 in single), in a window of 2^16 k indexed by
// k less the window's base, where the candidates are thickest. A value is
// computed, by the same operations, the first time its k is asked for. So
// the window changes no result, only where a value is found.
//
// An entry holds the value's bits exclusive-or the bits of a NaN, which no
// part takes: 0, the bits of static storage before anything is written, is
// an empty entry. Clearing writes 0 to the entries listed as filled, one by
// one, not as a whole span, which the compiler would make a memset.
//
// One window per precision, in the blocks' engine of that precision: one
// stream draws from an engine at a time, and a run that finds the window
// aimed elsewhere re-aims it, which clears only the entries filled since the
// last aim.
#ifndef BNLDEV_DEVIATES_LOG_FACTORIAL_WINDOW_H
#define BNLDEV_DEVIATES_LOG_FACTORIAL_WINDOW_H

#include <cstdint>

#include "bit_cast.h"

namespace deviates {

// The unsigned integer of a Real's size.
template <typename Real>
struct WindowBits;
template <>
struct WindowBits<float> {
  using type = std::uint32_t;
};
template <>
struct WindowBits<double> {
  using type = std::uint64_t;
};

template <typename Real>
class LogFactorialWindow {
  using Bits = typename WindowBits<Real>::type;

 public:
  static constexpr std::int64_t size = std::int64_t{1} << 16;

  // Aims the window at the k of n about centre (0 <= centre <= n). The
  // values are kept where n is the same and the centre within an eighth of
  // the window of the last; otherwise the entries filled are cleared.
  void aim(std::int64_t n, std::int64_t centre) {
    const std::int64_t base = centre > size / 2 ? centre - size / 2 : 0;
    const std::int64_t moved = base > base_ ? base - base_ : base_ - base;
    if (n == n_ && moved < size / 8) {
      return;
    }
    for (int i = 0; i < filled_; ++i) {
      entries_[filled_at_[i]] = 0;
    }
    filled_ = 0;
    n_ = n;
    base_ = base;
  }

  // The part of k, from compute(k) the first time. k outside the window is
  // computed every time.
  template <typename Compute>
  Real part(std::int64_t k, Compute compute) {
    const auto index = static_cast<std::uint64_t>(k - base_);
    if (index >= static_cast<std::uint64_t>(size)) {
      return compute(k);
    }
    const Bits entry = entries_[index];
    if (entry != 0) {
      return bit_cast<Real>(static_cast<Bits>(entry ^ empty_bits()));
    }
    return fill(static_cast<std::uint16_t>(index), compute(k));
  }

 private:
  static Bits empty_bits() { return bit_cast<Bits>(static_cast<Real>(__builtin_nan(""))); }

  __attribute__((noinline)) Real fill(std::uint16_t index, Real value) {
    entries_[index] = static_cast<Bits>(bit_cast<Bits>(value) ^ empty_bits());
    filled_at_[filled_] = index;
    ++filled_;
    return value;
  }

  // Every member starts at zero, so that the window takes no room in the
  // plug-in's file: aimed at n = 0 with nothing filled, and the first aim
  // at a run's n (from 25) re-aims it.
  std::int64_t n_ = 0;
  std::int64_t base_ = 0;
  int filled_ = 0;  // at most size: each entry is filled once per aim
  std::uint16_t filled_at_[size] = {};
  Bits entries_[size] = {};
};

}  // namespace deviates

#endif
