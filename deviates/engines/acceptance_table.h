// The acceptance test of the single-precision rejection method decided from
// the acceptance word, for the candidates of a run of one input, by a table
// over k.
//
// A candidate k with y (a single) is accepted unless u > t, where
// u = uniform_of(w) for its acceptance word w and
//
//   t = single((spread * (1 + double(single(y y)))) * exp(e)),
//
// e = acceptance_exponent(frame, k) and exp correctly rounded
// (candidate_accepted in rejection_method.h; its brackets of exp decide as
// that exact form would). For one frame, e depends on k alone, and so does
// the set of singles y whose candidate single(single(s y) + m) has the
// floor k: c is non-decreasing in y (s > 0, roundings to nearest keep the
// order), so that set is an interval [y_first, y_last] of singles, found
// by bisection with the method's own c. And t is non-decreasing in |y|:
// single(y y), 1 + x, spread * x (spread > 0), x * exp(e) (exp(e) >= 0) and
// the rounding to single each keep the order. So over that interval t lies
// between t_low, t at the y of least |y| (0 where the interval holds both
// signs), and t_high, t at the y of greatest |y|: t_low <= t <= t_high for
// every y the candidate k can have, each the method's own bound at some y.
//
// uniform_of is non-decreasing in the word (uniform.h), so "u > t_low" is
// "w >= A" for the first word A whose uniform lies above t_low, and
// "u > t_high" is "w >= R" likewise. Hence for a candidate k:
//
//   w <  A          ⇒ u <= t_low <= t: accepted;
//   w >= R          ⇒ u > t_high >= t: rejected;
//   A <= w < R      : decided by the exact form, t from y and the exp(e)
//                     the entry keeps (the correctly rounded double), as
//                     the method's last fallback makes it.
//
// A and R are found with the method's own uniform_of, so both rules hold
// to the bit; nothing in them is an estimate. An entry keeps A, R (as the
// span of words from it) and exp(e): 16 bytes, so that a candidate whose k
// has one needs neither its exponent (two log-factorial lookups and four
// operations) nor a bracket of exp. deviates/proofs/acceptance_proof.cpp
// checks the entries against candidate_accepted at the extreme y of every
// k and at the words at and next to both thresholds (docs/maths.md, The
// acceptance test in the acceptance word).
//
// An entry costs a correctly rounded exp and four searches (a few tenths
// of a microsecond), so it is made only for a k met fill_at times in the
// run; until then the candidate takes the method's own test. The table
// covers 2^16 k about the run's mean, static and zero-filled like the
// log-factorial window; a table aimed at another frame clears only the
// entries touched since.
#ifndef BNLDEV_DEVIATES_ACCEPTANCE_TABLE_H
#define BNLDEV_DEVIATES_ACCEPTANCE_TABLE_H

#include <cstdint>

#include "bit_cast.h"
#include "maths/exact_maths.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "methods/rejection_shared.h"

namespace deviates {

namespace acceptance_detail {

// The least x of [lowest, highest] at which reaches(x) holds, highest + 1
// if none, for a predicate that is false and then true: from a guess, a
// step doubled until the two sides are bracketed, then bisection. Each
// probe is the predicate itself, so the result is exact whatever the guess;
// a good guess only makes it short.
template <class Reaches>
std::int64_t first_reaching(std::int64_t lowest, std::int64_t highest, std::int64_t guess,
                            Reaches reaches) {
  guess = guess < lowest ? lowest : guess > highest ? highest : guess;
  // reaches(low) false or low = lowest - 1; reaches(high) or high = highest + 1.
  // Distances in unsigned arithmetic, which holds any two keys' difference.
  const auto distance = [](std::int64_t from, std::int64_t to) {
    return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
  };
  const auto moved = [](std::int64_t from, std::uint64_t by, bool up) {
    const auto start = static_cast<std::uint64_t>(from);
    return static_cast<std::int64_t>(up ? start + by : start - by);
  };
  constexpr std::uint64_t longest_step = std::uint64_t{1} << 62;
  std::int64_t low = guess;
  std::int64_t high = guess;
  std::uint64_t step = 1;
  if (reaches(guess)) {
    for (;;) {
      if (step > distance(lowest, high) || step > longest_step) {
        low = lowest - 1;
        break;
      }
      low = moved(high, step, false);
      if (!reaches(low)) {
        break;
      }
      high = low;
      step += step;
    }
  } else {
    for (;;) {
      if (step > distance(low, highest) || step > longest_step) {
        high = highest + 1;
        break;
      }
      high = moved(low, step, true);
      if (reaches(high)) {
        break;
      }
      low = high;
      step += step;
    }
  }
  for (;;) {
    const std::uint64_t width = distance(low, high);
    if (width <= 1) {
      return high;
    }
    const std::int64_t middle = moved(low, width / 2, true);
    if (reaches(middle)) {
      high = middle;
    } else {
      low = middle;
    }
  }
}

// The finite singles in the order of their values as integers: the key of
// y is its bits for y >= 0 and minus the bits of |y| below (-0 and +0 both
// 0), so that the keys of a and b compare as a and b do.
inline std::int32_t key_of(float y) {
  const std::uint32_t bits = bits_of(y);
  return (bits & 0x80000000U) != 0 ? -static_cast<std::int32_t>(bits & 0x7fffffffU)
                                   : static_cast<std::int32_t>(bits);
}

inline float single_of_key(std::int32_t key) {
  return key >= 0 ? bit_cast<float>(static_cast<std::uint32_t>(key))
                  : bit_cast<float>(0x80000000U | static_cast<std::uint32_t>(-key));
}

constexpr std::int32_t highest_key = 0x7f7fffff;  // the largest finite single

// The key of the first single y whose candidate single(single(s y) + m)
// is at least the whole number bound (0 <= bound <= 2^24): at y = -max the
// candidate is at most -max + m < 0, at y = max it is max or infinity, so
// the key lies inside the finite singles.
inline std::int32_t first_y_key(const RejectionFrame& frame, float bound) {
  // The sum single(x) + m reaches bound from x = bound - m - h on, h half
  // the gap below bound (to nearest), and single(s y) is within a unit of
  // s y: so the y of (bound - m - h) / s lies a few singles from the first,
  // and the search from it takes a few probes where one from (bound - m) / s
  // would take some thirty near the mean.
  const double half_gap = bound > 0.0F
                              ? 0.5 * (static_cast<double>(bound) -
                                       static_cast<double>(bit_cast<float>(bits_of(bound) - 1U)))
                              : 0.0;
  const double guess = (static_cast<double>(bound) - static_cast<double>(frame.m) - half_gap) /
                       static_cast<double>(frame.s);
  return static_cast<std::int32_t>(
      first_reaching(-highest_key, highest_key, key_of(static_cast<float>(guess)),
                     [&frame, bound](std::int64_t key) {
                       const float sy = frame.s * single_of_key(static_cast<std::int32_t>(key));
                       const float c = sy + frame.m;
                       return c >= bound;
                     }));
}

// One past the last word 2^31 - 2 a draw can take.
constexpr std::int64_t words_end = 2147483647;

// The first word whose uniform lies above t (words_end if none): the words
// before it are those the acceptance test with bound t accepts.
// The search starts where scale w reaches the midpoint between above, the
// least single above t, and the single below it, from which uniform_of
// rounds to above: a word or two from the first.
inline std::int64_t word_guess(float above) {
  const double below = static_cast<double>(bit_cast<float>(bits_of(above) - 1U));
  const double guess = 0.5 * (static_cast<double>(above) + below) * static_cast<double>(modulus);
  return guess < 1.0                               ? 0
         : guess >= static_cast<double>(words_end) ? words_end - 1
                                                   : static_cast<std::int64_t>(guess);
}

inline std::uint32_t first_word_above(float t) {
  const std::int64_t start = t > 0.0F && t < 1.0F ? word_guess(bit_cast<float>(bits_of(t) + 1U))
                             : t >= 1.0F          ? words_end - 1
                                                  : 0;
  return static_cast<std::uint32_t>(first_reaching(0, words_end - 1, start, [t](std::int64_t w) {
    return uniform_of(static_cast<std::int32_t>(w)) > t;
  }));
}

}  // namespace acceptance_detail

// What an entry holds for a candidate k of the frame: a word w below
// accept_below is accepted, a word from words_end - reject_span on
// rejected, and between them t is made from y and exp_e = exp(e),
// correctly rounded. The span rejected is kept rather than its first word
// so that the entry of zeros, the one not made yet, leaves every word
// between with exp_e = 0, which no made entry does: where exp(e) = 0 both
// bounds are 0 and every word (from 1) is rejected.
struct AcceptanceEntry {
  double exp_e;
  std::uint32_t accept_below;
  std::uint32_t reject_span;
};

// The bound t of the acceptance test as the method's exact form makes it,
// from y and exp(e).
inline float acceptance_bound(const RejectionFrame& frame, float y, double exp_e) {
  const float yy = y * y;
  const double lorentz = 1.0 + static_cast<double>(yy);
  return static_cast<float>((frame.spread * lorentz) * exp_e);
}

// The entry of candidate k with exponent e, and the extreme ys it was made
// from (y_near of least |y|, y_far of greatest), for the proof.
struct AcceptanceBounds {
  AcceptanceEntry entry;
  bool empty;  // no single y gives k
  float y_first;
  float y_last;
  float y_near;
  float y_far;
  float t_low;
  float t_high;
};

inline AcceptanceBounds acceptance_bounds(const RejectionFrame& frame, std::int64_t k, float e) {
  using acceptance_detail::first_y_key;
  using acceptance_detail::single_of_key;
  AcceptanceBounds out{};
  out.entry.exp_e = maths::exp(static_cast<double>(e));
  // k and k + 1 are whole singles: c has the floor k iff k <= c < k + 1.
  const std::int32_t first = first_y_key(frame, static_cast<float>(k));
  const std::int32_t last = first_y_key(frame, static_cast<float>(k + 1)) - 1;
  if (last < first) {
    // No y gives k: no candidate will ask, but should one, every word is
    // left to the exact form.
    out.empty = true;
    out.entry.accept_below = 0;
    out.entry.reject_span = 0;
    return out;
  }
  out.y_first = single_of_key(first);
  out.y_last = single_of_key(last);
  // |key| is the bits of |y|: the least and greatest |y| of the interval.
  const std::int32_t abs_first = first < 0 ? -first : first;
  const std::int32_t abs_last = last < 0 ? -last : last;
  const std::int32_t near = first <= 0 && last >= 0 ? 0
                            : abs_first < abs_last  ? abs_first
                                                    : abs_last;
  const std::int32_t far = abs_first > abs_last ? abs_first : abs_last;
  out.y_near = single_of_key(near);
  out.y_far = single_of_key(far);
  out.t_low = acceptance_bound(frame, out.y_near, out.entry.exp_e);
  out.t_high = acceptance_bound(frame, out.y_far, out.entry.exp_e);
  out.entry.accept_below = acceptance_detail::first_word_above(out.t_low);
  out.entry.reject_span = static_cast<std::uint32_t>(acceptance_detail::words_end) -
                          acceptance_detail::first_word_above(out.t_high);
  return out;
}

// The entries of one frame for the k about its mean, made for a k once it
// has been met fill_at times without one.
class AcceptanceTable {
 public:
  static constexpr std::int32_t size = 1 << 16;
  static constexpr std::uint16_t fill_at = 4;

  // Aims the table at the frame's k about centre (0 <= centre <= n): kept
  // where the frame is the one it holds, else cleared.
  void aim(const RejectionFrame& frame, std::int64_t centre) {
    const Key key{frame.n, bits_of(frame.m), bits_of(frame.s), bits_of(frame.plog),
                  bits_of(frame.pclog)};
    if (key.n == key_.n && key.m == key_.m && key.s == key_.s && key.plog == key_.plog &&
        key.pclog == key_.pclog) {
      return;
    }
    for (int i = 0; i < touched_; ++i) {
      visits_[touched_at_[i]] = 0;
      entries_[touched_at_[i]] = {};
    }
    touched_ = 0;
    key_ = key;
    base_ = centre > size / 2 ? centre - size / 2 : 0;
  }

  // The entry of k: the entry of zeros for a k outside the table.
  const AcceptanceEntry& entry(std::int64_t k) const {
    const auto index = static_cast<std::uint64_t>(k - base_);
    return entries_[index < static_cast<std::uint64_t>(size) ? index : size];
  }

  // Counts a candidate k whose entry is not made, with its exponent e; the
  // fill_at-th makes it.
  void visit(const RejectionFrame& frame, std::int64_t k, float e) {
    const auto index = static_cast<std::uint64_t>(k - base_);
    if (index >= static_cast<std::uint64_t>(size)) {
      return;
    }
    std::uint16_t& visits = visits_[index];
    if (visits == 0) {
      touched_at_[touched_] = static_cast<std::uint16_t>(index);
      ++touched_;
    }
    if (visits < fill_at && ++visits == fill_at) {
      fill(frame, k, e, index);
    }
  }

 private:
  __attribute__((noinline)) void fill(const RejectionFrame& frame, std::int64_t k, float e,
                                      std::uint64_t index) {
    entries_[index] = acceptance_bounds(frame, k, e).entry;
  }

  // The frame the entries belong to: everything an entry depends on
  // (en, oldg, upper and spread follow from n and s).
  struct Key {
    std::int32_t n;
    std::uint32_t m;
    std::uint32_t s;
    std::uint32_t plog;
    std::uint32_t pclog;
  };

  // Every member starts at zero: aimed at n = 0, which no run has, with no
  // entry made.
  Key key_{};
  std::int64_t base_ = 0;
  int touched_ = 0;  // at most size: each k is touched once per aim
  std::uint16_t touched_at_[size] = {};
  std::uint16_t visits_[size] = {};
  // The last entry stays zeros, for the k outside.
  AcceptanceEntry entries_[size + 1] = {};
};

}  // namespace deviates

#endif
