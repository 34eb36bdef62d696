// Binomial deviates: the reflection frame, the direct method for few trials,
// the waiting-time method for means below one, and the rejection method with
// a Lorentzian comparison function for everything else. Beside them, the
// accurate methods: the same frame and direct method, inversion for means
// below one and the rejection method in double precision for the rest.
//
// Stability rule: every deviate of both sets of methods is frozen, and so is
// the number and order of the uniform draws behind it, since they fix the
// generator position for all later observations. The precision of each
// operation is written out in the types and casts (docs/maths.md, Strict
// arithmetic).

#include "bnldev.h"

#include <cstdint>

#include "decision_counts.h"
#include "direct_method.h"
#include "inversion_method.h"
#include "range_thresholds.h"
#include "rejection_blocks.h"
#include "rejection_method.h"
#include "rejection_method_double.h"
#include "row_engine.h"
#include "table_stages.h"
#include "uniform.h"
#include "waiting_time_method.h"

namespace deviates {

#if defined(BNLDEV_DECISION_COUNTS)
DecisionCounts decision_counts;
#endif

namespace {

constexpr std::int32_t direct_method_limit = 25;  // n below this: direct method
// From 2^24 trials on a single no longer counts them (en + 1 rounds back to
// en), so the rejection method runs in double precision there.
constexpr std::int32_t double_precision_limit = 1 << 24;

// The state of each method, kept across calls: caches of pure functions of
// the inputs, which never change a result.
DirectState direct_state;
WaitingTimeState waiting_time_state;
InversionState inversion_state;
RejectionState rejection_state;
RejectionDoubleState rejection_double_state;

// The default methods' frame: the reflection and the choice of method, for
// the methods of `methods`, which draw one deviate at a time (DrawnMethods)
// or from the draws made ahead for rows of changing inputs (RowMethods).
template <typename Methods>
inline float default_frame(float pp, std::int32_t n, Methods& methods) {
  // Work with a probability of at most one half and reflect the result back.
  // A NaN probability takes the reflected branch.
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  const float m = static_cast<float>(n) * p;
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = methods.direct(p, n);
  } else if (static_cast<double>(m) < 1.0) {
    b = methods.waiting_time(m, n);
  } else if (n < double_precision_limit) {
    b = methods.rejection(p, n, m);
  } else {
    b = methods.rejection_double(p, n);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

struct DrawnMethods {
  Draws& draws;
  float direct(float p, std::int32_t n) { return direct_method(direct_state, p, n, draws); }
  float waiting_time(float m, std::int32_t n) {
    return waiting_time_method(waiting_time_state, m, n, draws);
  }
  float rejection(float p, std::int32_t n, float m) {
    return rejection_method(rejection_state, p, n, m, draws);
  }
  float rejection_double(float p, std::int32_t n) {
    return rejection_method_double(rejection_double_state, p, n, draws);
  }
};

inline float default_deviate(float pp, std::int32_t n, Draws& draws) {
  DrawnMethods methods{draws};
  return default_frame(pp, n, methods);
}

// The accurate methods' frame.
inline float accurate_deviate(float pp, std::int32_t n, Draws& draws) {
  // The same reflection as above.
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  // The mean in double, as the double-precision rejection method forms it;
  // a NaN p takes the rejection method, whose result is that NaN.
  const double m = static_cast<double>(n) * static_cast<double>(p);
  float b = 0.0F;
  if (n < direct_method_limit) {
    b = direct_method(direct_state, p, n, draws);
  } else if (m < 1.0) {
    b = inversion_method(inversion_state, p, n, draws);
  } else {
    b = rejection_method_double(rejection_double_state, p, n, draws);
  }
  if (p != pp) {
    b = static_cast<float>(n) - b;
  }
  return b;
}

}  // namespace
}  // namespace deviates

float deviates::binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  Draws draws(*state);
  const float b = default_deviate(pp, n, draws);
  draws.finish(*state);
  return b;
}

float deviates::accurate_binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  start_accurate(*state, shuffle_table.word);
  Draws draws(*state);
  const float b = accurate_deviate(pp, n, draws);
  draws.finish(*state);
  return b;
}

namespace deviates {
namespace {

// One deviate of a stream. The two sets of methods in functions of their
// own: both inlined into one, the direct method's loop came out slower.
template <float (*frame)(float, std::int32_t, Draws&)>
__attribute__((noinline)) float stream_deviate(float pp, std::int32_t n, std::int32_t& state,
                                               std::int32_t& word) {
  Draws draws(state, word);
  const float b = frame(pp, n, draws);
  draws.finish(state, word);
  return b;
}

// Rows whose input changes from one row to the next, in the default
// methods, drawn from the row engine's draws made ahead while it is active
// (row_engine.h; with SSE2, which every x86 target has; elsewhere one
// deviate at a time). Its rows take the methods of default_frame with the
// uniforms drawn ahead; what it does not serve, the double-precision
// rejection method and a NaN p, is drawn one deviate at a time from the
// generator handed back.
#if defined(__SSE2__)
RowEngine row_engine;

// Hands the generator back to the stream's state and word where the row
// engine holds it.
inline void hand_back_rows(std::int32_t& state, std::int32_t& word) {
  if (row_engine.active()) {
    row_engine.finish(state, word);
  }
}

// The inputs the rejection rows meet, by a hash of p and n, with how often
// each has been met since it took its entry. An input met often enough, as
// in a design that cycles through a few (n, p), has its range thresholds
// found (some 1.5 us) and its rows find their candidates from them; an
// input met once, or a few times among many others, never pays for them.
struct SightedInput {
  std::uint32_t p_bits;  // entries of p = +0, which never comes here, are empty
  std::int32_t n;
  int sightings;
  RangeThresholds thresholds;
};
constexpr unsigned sighted_bits = 6;
constexpr int sightings_to_find_thresholds = 64;
SightedInput sighted_inputs[1U << sighted_bits] = {};

inline const RangeThresholds* sighted_thresholds(const RejectionFrame& frame, float p,
                                                 std::int32_t n) {
  const std::uint32_t p_bits = bits_of(p);
  SightedInput& entry =
      sighted_inputs[((p_bits ^ static_cast<std::uint32_t>(n) * 0x85ebca6bU) * 0x9e3779b1U) >>
                     (32 - sighted_bits)];
  if (entry.p_bits != p_bits || entry.n != n) {
    entry = {p_bits, n, 1, {}};
    return nullptr;
  }
  if (entry.sightings < sightings_to_find_thresholds) {
    if (++entry.sightings < sightings_to_find_thresholds) {
      return nullptr;
    }
    entry.thresholds = range_thresholds(frame);
  }
  return &entry.thresholds;
}

struct RowMethods {
  std::int32_t& state;
  std::int32_t& word;
  float direct(float p, std::int32_t n) { return row_engine.direct(p, n); }
  float waiting_time(float m, std::int32_t n) {
    return row_engine.waiting_time(waiting_time_limit(waiting_time_state, m), n);
  }
  float rejection(float p, std::int32_t n, float m) {
    if (!(p == p)) {
      DrawnMethods drawn{handed_back()};
      const float b = drawn.rejection(p, n, m);
      drawn.draws.finish(state, word);
      return b;
    }
    const RejectionFrame frame = rejection_frame(rejection_state, p, n, m);
    const RangeThresholds* thresholds = sighted_thresholds(frame, p, n);
    return thresholds != nullptr ? row_engine.rejection(frame, *thresholds)
                                 : row_engine.rejection(frame);
  }
  float rejection_double(float p, std::int32_t n) {
    DrawnMethods drawn{handed_back()};
    const float b = drawn.rejection_double(p, n);
    drawn.draws.finish(state, word);
    return b;
  }
  Draws& handed_back() {
    row_engine.finish(state, word);
    draws = Draws(state, word);
    return draws;
  }
  Draws draws{0, 0};
};

// A row of the default methods from the row engine, started where it is
// not active yet and draws_ahead.h takes the generator; one deviate at a
// time where it refuses.
__attribute__((noinline)) float row_deviate(float pp, std::int32_t n, std::int32_t& state,
                                            std::int32_t& word) {
  if (!row_engine.active() && !row_engine.start(state, word)) {
    Draws draws(state, word);
    const float b = default_deviate(pp, n, draws);
    draws.finish(state, word);
    return b;
  }
  RowMethods methods{state, word};
  return default_frame(pp, n, methods);
}
inline bool rows_active() { return row_engine.active(); }
#else
inline void hand_back_rows(std::int32_t&, std::int32_t&) {}
inline bool rows_active() { return false; }
#endif

// The runs of one input that a stream draws in blocks (one stream is open
// at a time), one engine per rejection method, and the range thresholds of
// the last few inputs run so, which take some sixty range tests to find: a
// hash of p and n picks the entry.
RejectionBlocks<TableStages> single_blocks;
RejectionBlocks<DoubleStages> double_blocks;

struct ThresholdEntry {
  std::uint32_t p_bits;
  std::int32_t n;
  RangeThresholds thresholds;
};
constexpr unsigned threshold_table_bits = 4;
ThresholdEntry single_thresholds[1U << threshold_table_bits] = {};
ThresholdEntry double_thresholds[1U << threshold_table_bits] = {};

// The entry of (p, n); n = -1, which never comes here, marks an empty one.
ThresholdEntry& threshold_entry(ThresholdEntry* table, float p, std::int32_t n) {
  const std::uint32_t p_bits = bits_of(p);
  return table[((p_bits ^ static_cast<std::uint32_t>(n) * 0x85ebca6bU) * 0x9e3779b1U) >>
               (32 - threshold_table_bits)];
}

// A run is drawn in blocks from its third observation on where the input's
// thresholds are at hand, and from its sixteenth where they must be found
// first (some 1.5 us, which the blocks win back over about as many
// deviates): short runs of ever new inputs, such as groups of a few
// observations, stay with the deviate-at-a-time path.
constexpr int repeats_with_thresholds = 2;
constexpr int repeats_to_find_thresholds = 15;

// Starts the run of the engine whose thresholds an entry holds, finding
// them first where the entry holds another input's and the run is long
// enough; false where it does not start.
template <typename Frame, typename Engine>
bool start_run(Engine& engine, ThresholdEntry* table, const Frame& frame, float pp, float p,
               std::int32_t n, int repeats, std::int32_t& state, std::int32_t& word) {
  ThresholdEntry& entry = threshold_entry(table, p, n);
  if (entry.p_bits != bits_of(p) || entry.n != n) {
    if (repeats < repeats_to_find_thresholds) {
      return false;
    }
    entry = {bits_of(p), n, range_thresholds(frame)};
  }
  hand_back_rows(state, word);
  return engine.start(frame, p != pp, n, entry.thresholds, state, word);
}

// Which rejection method, if any, an input takes, as default_deviate and
// accurate_deviate choose: with the reflected probability p a number, the
// single-precision method for n from 25 to 2^24 - 1 and a mean (in single)
// of at least 1 in the default methods, the double-precision one from 2^24
// on there and for a mean (in double) of at least 1 in the accurate ones.
DeviateStream::Run rejection_run(bool accurate, float pp, std::int32_t n, float& p, float& m) {
  p = static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  m = static_cast<float>(n) * p;
  if (!(p == p) || n < direct_method_limit) {
    return DeviateStream::Run::none;
  }
  if (accurate) {
    return static_cast<double>(n) * static_cast<double>(p) < 1.0 ? DeviateStream::Run::none
                                                                 : DeviateStream::Run::double_;
  }
  if (static_cast<double>(m) < 1.0) {
    return DeviateStream::Run::none;
  }
  return n < double_precision_limit ? DeviateStream::Run::single : DeviateStream::Run::double_;
}

}  // namespace
}  // namespace deviates

void deviates::DeviateStream::start(std::int32_t state) {
  state_ = state;
  word_ = shuffle_table.word;
  last_n_ = -1;
  repeats_ = 0;
  run_ = Run::not_yet_known;
  in_run_ = false;
#if defined(__SSE2__)
  // A stream left unfinished leaves nothing to hand back.
  row_engine.forget();
#endif
  if (accurate_) {
    start_accurate(state_, word_);
  }
}

// The common cases first, with nothing to save around the calls they end
// in: an observation of the run under way, a repeat of an input that no
// rejection method takes, and a new input, whose method is only looked at
// once it repeats.
float deviates::DeviateStream::next(float pp, std::int32_t n) {
  const std::uint32_t pp_bits = bits_of(pp);
  if (pp_bits == last_pp_bits_ && n == last_n_) {
    if (in_run_) {
      return run_ == Run::single ? single_blocks.next() : double_blocks.next();
    }
    if (run_ == Run::none) {
      return repeat_deviate(pp, n);
    }
    return next_repeat(pp, n);
  }
  return next_input(pp, n);
}

// A new input: the run under way, if any, ends, and the input's method is
// only looked at once it repeats. Out of line, so that the common cases
// above save no registers.
__attribute__((noinline)) float deviates::DeviateStream::next_input(float pp, std::int32_t n) {
  if (in_run_) {
    finish_run();
  }
  last_pp_bits_ = bits_of(pp);
  last_n_ = n;
  repeats_ = 0;
  run_ = Run::not_yet_known;
  return one_deviate(pp, n);
}

float deviates::DeviateStream::one_deviate(float pp, std::int32_t n) {
  if (accurate_) {
    return stream_deviate<accurate_deviate>(pp, n, state_, word_);
  }
#if defined(__SSE2__)
  return row_deviate(pp, n, state_, word_);
#else
  return stream_deviate<default_deviate>(pp, n, state_, word_);
#endif
}

// A repeat of an input that no rejection method takes: one deviate at a
// time, the row engine's generator handed back first (the direct method's
// thresholds on the words, kept for the probabilities met again, beat the
// uniforms drawn ahead for a run of one p).
float deviates::DeviateStream::repeat_deviate(float pp, std::int32_t n) {
  if (rows_active()) {
    return repeat_after_rows(pp, n);
  }
  return accurate_ ? stream_deviate<accurate_deviate>(pp, n, state_, word_)
                   : stream_deviate<default_deviate>(pp, n, state_, word_);
}

// The same where the row engine holds the generator, out of line so that
// the repeats that follow save no registers.
__attribute__((noinline)) float deviates::DeviateStream::repeat_after_rows(float pp,
                                                                           std::int32_t n) {
  hand_back_rows(state_, word_);
  return repeat_deviate(pp, n);
}

// A repeat of the last input, which a rejection method may take: its run is
// drawn in blocks once it is long enough (start_run).
__attribute__((noinline)) float deviates::DeviateStream::next_repeat(float pp, std::int32_t n) {
  float p = 0.0F;
  float m = 0.0F;
  run_ = rejection_run(accurate_, pp, n, p, m);
  // Counted up to where it no longer matters, so that it never overflows.
  if (repeats_ < repeats_to_find_thresholds) {
    ++repeats_;
  }
  if (run_ != Run::none && repeats_ >= repeats_with_thresholds) {
    in_run_ = run_ == Run::single ? start_run(single_blocks, single_thresholds,
                                              rejection_frame(rejection_state, p, n, m), pp, p, n,
                                              repeats_, state_, word_)
                                  : start_run(double_blocks, double_thresholds,
                                              rejection_double_frame(rejection_double_state, p, n),
                                              pp, p, n, repeats_, state_, word_);
    if (in_run_) {
      return run_ == Run::single ? single_blocks.next() : double_blocks.next();
    }
  }
  return one_deviate(pp, n);
}

void deviates::DeviateStream::finish_run() {
  if (run_ == Run::single) {
    single_blocks.finish(state_, word_);
  } else {
    double_blocks.finish(state_, word_);
  }
  in_run_ = false;
}

std::int32_t deviates::DeviateStream::finish() {
  if (in_run_) {
    finish_run();
  }
  hand_back_rows(state_, word_);
  shuffle_table.word = word_;
  return state_;
}
