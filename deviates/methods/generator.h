// The uniform generator as the deviate routines use it: the generator as a
// value, and its draws inside one deviate. The sequence is that of ran1,
// draw for draw.
#ifndef BNLDEV_DEVIATES_METHODS_GENERATOR_H
#define BNLDEV_DEVIATES_METHODS_GENERATOR_H

#include <cstdint>

namespace deviates {

constexpr std::int32_t modulus = 2147483647;
constexpr int table_size = 32;
// slot = word / (1 + (modulus - 1) / 32) = word / 2^26; the word is never
// negative.
constexpr int slot_shift = 26;
constexpr double scale = 1.0 / modulus;       // the double nearest 1/(2^31 - 1)
constexpr double cap_threshold = 0.99999988;  // 1 - 1.2e-7
constexpr float capped_result = 0.99999988F;  // 1 - 2^-23, the largest single below 1

// x <- 16807 x mod (2^31 - 1), for 0 <= x <= 2^31 - 1. The product fits in
// 46 bits; since 2^31 = 1 (mod 2^31 - 1), its high part above bit 31 adds to
// its low 31 bits, and one conditional subtraction completes the reduction.
// The result is the residue in [0, 2^31 - 2], as by Schrage's factorisation
// (which takes 2^31 - 1 to 0 as well).
inline std::int32_t generator_step(std::int32_t x) {
  const std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 16807U;
  std::uint32_t r =
      static_cast<std::uint32_t>(product & 0x7fffffffU) + static_cast<std::uint32_t>(product >> 31);
  if (r >= static_cast<std::uint32_t>(modulus)) {
    r -= static_cast<std::uint32_t>(modulus);
  }
  return static_cast<std::int32_t>(r);
}

struct Generator;

// The state and the word after a rebuild of the table of `generator` from
// `state` (ran1.cpp), returned by value so that the draws' copies never
// have their address taken and stay in registers.
struct Rebuilt {
  std::int32_t state;
  std::int32_t word;
};
Rebuilt rebuilt_table(Generator& generator, std::int32_t state);

// The generator: the state, the shuffle table of ran1 and the word last
// taken out of it (0 before the first table is built, so that the first draw
// builds it). A value: whoever holds one draws from it, and a copy draws the
// same sequence. All zero is a generator whose first draw builds the table
// from a state of 1, so a static one lies in zero-filled storage.
//
// Its draws are made on a state and a word that the drawing code holds
// beside it, in registers, and hands back when it is done (Draws,
// draws_ahead.h); the table is changed in place. The same four members make
// any other source of words (a test's list of words) one that the methods
// and engines draw from in the same way.
//
// The word lies after the table, not beside the state: next to each other,
// the two are handed back from the draws' locals by one 64-bit copy, whose
// load of the draws' two 32-bit stores cannot be forwarded from them and
// waits for both to be written (some 15 cycles on every deviate).
struct Generator {
  std::int32_t state;
  std::int32_t entries[table_size];
  std::int32_t word;

  // The draw step, written here alone: the state steps, the word that the
  // last word's slot holds is taken out and returned, and the new state
  // takes its place.
  std::int32_t step(std::int32_t& s, std::int32_t& w) {
    s = generator_step(s);
    const unsigned slot = static_cast<std::uint32_t>(w) >> slot_shift;
    w = entries[slot];
    entries[slot] = s;
    return w;
  }

  // Undoes the step that took `taken` out after the word `before`: the
  // word goes back to the slot that `before` names. Steps undone in reverse
  // order give the table back as it was.
  void give_back(std::int32_t before, std::int32_t taken) {
    entries[static_cast<std::uint32_t>(before) >> slot_shift] = taken;
  }

  // Keeps the step that took `taken` out after the word `before` and put
  // the state s in its place where `keep` is all ones, or undoes it where
  // `keep` is zero, as a mask so that no branch is made of it: for a draw
  // made before it is known to be needed.
  void keep_or_give_back(std::int32_t keep, std::int32_t before, std::int32_t taken,
                         std::int32_t s) {
    entries[static_cast<std::uint32_t>(before) >> slot_shift] = taken ^ ((taken ^ s) & keep);
  }

  // Whether a draw from the state s and word w rebuilds the table first: a
  // state of zero or below (a seed) or no table yet.
  static bool rebuilds(std::int32_t s, std::int32_t w) { return s <= 0 || w == 0; }
  void rebuild(std::int32_t& s, std::int32_t& w) {
    const Rebuilt fresh = rebuilt_table(*this, s);
    s = fresh.state;
    w = fresh.word;
  }

  // Whether no draw from here on can rebuild the table, so that draws can be
  // made ahead and undone (draws_ahead.h): a state in [1, 2^31 - 2] (not 0,
  // a seed, or 2^31 - 1, which steps to 0) and no zero in the table. From a
  // state in that range every state stays in it, so every word stays
  // non-zero.
  bool never_rebuilds() const {
    if (state <= 0 || state >= modulus || word == 0) {
      return false;
    }
    for (const std::int32_t entry : entries) {
      if (entry == 0) {
        return false;
      }
    }
    return true;
  }
};

// Rebuilds the shuffle table from the generator's fresh state (ran1.cpp).
void build_table(Generator& generator);

// One draw, as a uniform in (0, 1) (ran1.cpp): the minimal-standard
// generator behind a 32-entry shuffle table. A state of zero or below
// rebuilds the table.
float ran1(Generator& generator);

// The uniform of a table word: the word scaled in double, rounded to
// single, and capped below 1.
inline float uniform_of(std::int32_t word) {
  const float r = static_cast<float>(scale * word);
  if (static_cast<double>(r) > cap_threshold) {
    return capped_result;
  }
  return r;
}

// uniform_of of a word with the cap as a minimum, which takes no branch,
// and of `count` words at once, in a loop the compiler can make several at
// a time. The cap as a minimum: every uncapped single here above
// 1 - 1.2e-7 is 1 - 2^-23 or 1 (the single below 1 - 2^-23, 1 - 2^-22, lies
// under it), and both cap to 1 - 2^-23, so the least of r and 1 - 2^-23 is
// the capped uniform, bit for bit.
inline float uniform_by_minimum(std::int32_t word) {
  const float r = static_cast<float>(scale * word);
  return r < capped_result ? r : capped_result;
}

inline void uniforms_of(const std::int32_t* __restrict words, float* __restrict uniforms,
                        int count) {
  for (int i = 0; i < count; ++i) {
    uniforms[i] = uniform_by_minimum(words[i]);
  }
}

// The number of table words whose uniform is below p: since uniform_of is
// non-decreasing in the word (a scaling, two roundings and a cap to a value
// above every uncapped one), a draw's uniform is below p exactly when its
// word is below this number. 0 for p <= 0 and for a NaN p, 2^31 when every
// uniform is below p. A binary search over all 2^31 words.
inline std::uint32_t words_below(float p) {
  std::uint32_t low = 0;
  std::uint32_t high = 0x80000000U;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (uniform_of(static_cast<std::int32_t>(middle)) < p) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The draws of one deviate from a source of words (a Generator, or a
// test's words): its state and word in locals for the length of the
// deviate, so that the compiler keeps them in registers, written back by
// finish; the table stays in the source.
template <typename Source>
class DrawsFrom {
 public:
  explicit DrawsFrom(Source& source) : source_(source), state_(source.state), word_(source.word) {}
  // Hands the state and the word back to the source.
  void finish() const {
    source_.state = state_;
    source_.word = word_;
  }

  // One draw, as the table word it takes out.
  std::int32_t next_word() {
    if (__builtin_expect(Source::rebuilds(state_, word_), 0)) {
      source_.rebuild(state_, word_);
    }
    return source_.step(state_, word_);
  }

  // One draw, as ran1 returns it.
  float next() { return uniform_of(next_word()); }

 private:
  Source& source_;
  std::int32_t state_;
  std::int32_t word_;
};

using Draws = DrawsFrom<Generator>;

// The accurate methods' start after seeding. Right after build_table the
// table holds the 32 states before the word in order of age, and the word
// (the newest of them) picks the entry that the first draw returns: slot 0,
// which the word itself fills, comes back whenever the word is below 2^26,
// so the first uniform of every seed is below 1/32 twice as often as it
// should be (0.0197 of 10^6 seeds below 0.01), and the next few draws
// still lean low while the entries keep their places. The accurate methods
// therefore draw and drop accurate_start_draws words after every rebuild,
// by which the returned words no longer show the table's order: measured
// over 10^7 seeds (validate/first_draws.cpp, validate/results/first_draws.md),
// the bias of the first 64 uniforms is gone from 64 dropped draws on; 128
// leave twice that margin. The default methods keep the frozen sequence.
constexpr int accurate_start_draws = 128;

// Rebuilds the table where a draw would (a state of zero or below, or no
// table yet) and drops accurate_start_draws words after it; a running
// generator is left alone.
inline void start_accurate(Generator& generator) {
  if (generator.state <= 0 || generator.word == 0) {
    Draws draws(generator);
    for (int i = 0; i < accurate_start_draws; ++i) {
      draws.next_word();
    }
    draws.finish();
  }
}

}  // namespace deviates

#endif
