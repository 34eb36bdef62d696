// The log-factorial part of the rejection methods' exponent for a run of one
// n, held densely for the k about the run's mean.
//
// The exponent of a candidate k begins (ln n! - ln k!) - ln (n - k)!, the
// same operations on the same values of the tables of internal.h, and that
// part depends on n and k alone. Looked up in those tables it takes two
// tagged entries (16 bytes each in double) in two clusters; at 10^6 trials
// and more the candidates of a run ask for so many that the lookups miss
// the second-level cache, and the clusters of both sides, wider than half a
// table each from about 10^8 trials, evict each other. Here the part is
// kept once per k, 8 bytes (4 in single), in a window of 2^16 k indexed by
// k less the window's base, where the candidates are thickest. A value is
// computed, by the same operations, the first time its k is asked for; NaN,
// which no part takes, marks one not computed yet. So the window changes no
// result, only where a value is found.
//
// One window per precision, static: one plug-in call draws from one stream
// at a time, and a stream that finds the window aimed elsewhere re-aims it,
// which clears only the entries filled since the last aim.
#ifndef BNLDEV_DEVIATES_LOG_FACTORIAL_WINDOW_H
#define BNLDEV_DEVIATES_LOG_FACTORIAL_WINDOW_H

#include <cstdint>

namespace deviates {

template <typename Real>
class LogFactorialWindow {
 public:
  static constexpr std::int64_t size = std::int64_t{1} << 16;
  // Entries filled since the last aim, listed while they are few; beyond
  // that the span from the lowest to the highest is cleared whole, which
  // costs less than computing as many values did.
  static constexpr int listed = 4096;

  // Aims the window at the k of n about centre (0 <= centre <= n). The
  // values are kept where n is the same and the centre within an eighth of
  // the window of the last; otherwise the entries filled are cleared.
  void aim(std::int64_t n, std::int64_t centre) {
    const std::int64_t base = centre > size / 2 ? centre - size / 2 : 0;
    const std::int64_t moved = base > base_ ? base - base_ : base_ - base;
    if (n == n_ && moved < size / 8) {
      return;
    }
    clear();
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
    const Real value = values_[index];
    if (value == value) {
      return value;
    }
    return fill(static_cast<std::uint32_t>(index), compute(k));
  }

 private:
  __attribute__((noinline)) Real fill(std::uint32_t index, Real value) {
    values_[index] = value;
    if (filled_ < listed) {
      filled_at_[filled_] = index;
    }
    ++filled_;
    lowest_ = index < lowest_ ? index : lowest_;
    highest_ = index > highest_ ? index : highest_;
    return value;
  }

  void clear() {
    const Real empty = static_cast<Real>(__builtin_nan(""));
    if (!cleared_once_) {
      // Static storage starts at zero, a value a part can take.
      for (Real& value : values_) {
        value = empty;
      }
      cleared_once_ = true;
    } else if (filled_ <= listed) {
      for (int i = 0; i < filled_; ++i) {
        values_[filled_at_[i]] = empty;
      }
    } else {
      for (std::uint32_t i = lowest_; i <= highest_; ++i) {
        values_[i] = empty;
      }
    }
    filled_ = 0;
    lowest_ = static_cast<std::uint32_t>(size);
    highest_ = 0;
  }

  std::int64_t n_ = -1;
  std::int64_t base_ = 0;
  bool cleared_once_ = false;
  int filled_ = 0;
  std::uint32_t lowest_ = static_cast<std::uint32_t>(size);
  std::uint32_t highest_ = 0;
  std::uint32_t filled_at_[listed];
  Real values_[size];
};

// gammaln.cpp
extern LogFactorialWindow<float> log_factorial_window;
extern LogFactorialWindow<double> log_factorial_window_double;

}  // namespace deviates

#endif
