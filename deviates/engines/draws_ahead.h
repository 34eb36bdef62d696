// Draws made ahead of the deviates that take them, and undone exactly when
// they are not taken.
//
// A draw steps the state, takes the word of the slot that the last word
// points at out of the shuffle table and puts the new state in its place.
// Undone in reverse order, each draw gives its word back to the slot it was
// taken from (which the word before it names), so the table, the word and
// the state come back to what they were, bit for bit. The one draw that
// cannot be undone so is a rebuild of the table; start refuses a generator
// on which one could happen.
//
// The words are held in a ring, so that forgetting the words taken moves
// nothing (no memmove).
#ifndef BNLDEV_DEVIATES_DRAWS_AHEAD_H
#define BNLDEV_DEVIATES_DRAWS_AHEAD_H

#include <cstdint>

#include "methods/generator.h"

namespace deviates {

// Over a source of words: the Generator, or a test's words (generator.h).
template <typename Source = Generator>
class DrawsAhead {
 public:
  static constexpr int capacity = 4096;  // a power of 2, for the ring

  // Takes over the generator: from here until finish (or take_all) its
  // state and shuffle word are the ones held here, and its table changes
  // with the draws. False, with nothing taken, where a later draw could
  // rebuild the table (Generator::never_rebuilds).
  bool start(Source& generator) {
    if (!generator.never_rebuilds()) {
      return false;
    }
    generator_ = &generator;
    base_state_ = state_ = generator.state;
    base_word_ = word_ = generator.word;
    first_ = 0;
    count_ = 0;
    return true;
  }

  // The generator taken over by the last start.
  Source& generator() const { return *generator_; }

  // The words held, the i-th of them and its uniform, uniform_of(word).
  int count() const { return count_; }
  std::int32_t operator[](int i) const { return words_[slot(i)]; }
  float uniform(int i) const { return uniforms_[slot(i)]; }
  // The uniforms from the i-th on, in one piece up to the end of the ring:
  // up to the capacity for a caller that never drops words after start.
  const float* uniforms_from(int i) const { return &uniforms_[slot(i)]; }
  // The words from the i-th on, the same way.
  const std::int32_t* words_from(int i) const { return &words_[slot(i)]; }
  // How many entries of the ring lie from the i-th word's to the ring's end,
  // held or not: words_from(i) may be read that far.
  int in_one_piece_from(int i) const { return capacity - slot(i); }

  // Draws until at least `total` words are held (total <= capacity).
  void fill(int total) {
    if (total <= count_) {
      return;
    }
    std::int32_t state = state_;
    std::int32_t word = word_;
    Source& generator = *generator_;
    for (int i = count_; i < total; ++i) {
      generator.step(state, word);
      words_[slot(i)] = word;
      states_[slot(i)] = state;
    }
    state_ = state;
    word_ = word;
    // Apart from the chain, so that the compiler can make several at once.
    make_uniforms(count_, total);
    count_ = total;
  }

  // Draws made a few at a time from inside another loop, so that the
  // generator's chain, one dependent step after another, runs beside that
  // loop's independent work instead of before it. The words are the ones
  // fill would draw next; done() holds them.
  struct Cursor {
    std::int32_t state;
    std::int32_t word;
    int next;  // position of the next word drawn
    int end;   // where the cursor stops
  };

  // A cursor for up to `extra` words after those held, within the ring.
  Cursor cursor(int extra) const {
    const int room = capacity - count_;
    return {state_, word_, count_, count_ + (extra < room ? extra : room)};
  }

  // One draw by the cursor, unless it is at its end.
  void step(Cursor& c) {
    if (c.next < c.end) {
      generator_->step(c.state, c.word);
      words_[slot(c.next)] = c.word;
      states_[slot(c.next)] = c.state;
      ++c.next;
    }
  }

  // Holds the cursor's words, with their uniforms.
  void done(const Cursor& c) {
    state_ = c.state;
    word_ = c.word;
    make_uniforms(count_, c.next);
    count_ = c.next;
  }

  // Hands the generator back as it is after the last word held, all of
  // which the caller takes for good, and holds nothing: the caller draws on
  // from there itself and hands the generator back by resume.
  void take_all() {
    generator_->state = state_;
    generator_->word = word_;
    first_ = 0;
    count_ = 0;
  }

  // Takes the generator back after the caller's own draws, with no check:
  // from a generator that start took, every later one is one it takes.
  void resume() {
    base_state_ = state_ = generator_->state;
    base_word_ = word_ = generator_->word;
    first_ = 0;
    count_ = 0;
  }

  // Forgets the first `taken` words, which deviates have taken for good.
  void drop(int taken) {
    if (taken == 0) {
      return;
    }
    base_state_ = states_[slot(taken - 1)];
    base_word_ = words_[slot(taken - 1)];
    first_ = slot(taken);
    count_ -= taken;
  }

  // Undoes every draw from the `taken`-th on and hands the generator back
  // as it is after the first `taken` draws.
  void finish(int taken) {
    for (int i = count_ - 1; i >= taken; --i) {
      generator_->give_back(i == 0 ? base_word_ : words_[slot(i - 1)], words_[slot(i)]);
    }
    generator_->state = taken == 0 ? base_state_ : states_[slot(taken - 1)];
    generator_->word = taken == 0 ? base_word_ : words_[slot(taken - 1)];
    count_ = 0;
  }

 private:
  // Where the i-th word held lies in the ring.
  int slot(int i) const { return (first_ + i) & (capacity - 1); }

  // The uniforms of the words held from `from` to `to`, in the one or two
  // pieces they take in the ring.
  void make_uniforms(int from, int to) {
    if (from >= to) {
      return;
    }
    const int start = slot(from);
    const int first_piece = to - from < capacity - start ? to - from : capacity - start;
    uniforms_of(&words_[start], &uniforms_[start], first_piece);
    uniforms_of(&words_[0], &uniforms_[0], to - from - first_piece);
  }

  // Every member starts at zero, so that a static instance lies in
  // zero-filled storage.
  std::int32_t base_state_ = 0;  // before the first word held
  std::int32_t base_word_ = 0;
  std::int32_t state_ = 0;  // after the last
  std::int32_t word_ = 0;
  int first_ = 0;  // the ring's slot of the first word held
  int count_ = 0;
  std::int32_t words_[capacity] = {};  // read past the words held, by whole comparisons
  std::int32_t states_[capacity] = {};
  float uniforms_[capacity] = {};
  Source* generator_ = nullptr;  // the generator taken over, after the arrays
};

}  // namespace deviates

#endif
