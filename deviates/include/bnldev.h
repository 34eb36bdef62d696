// The deviate library as the plug-in front end sees it: one binomial deviate
// at a time, from the caller's generator state. Everything else in deviates/
// is private to the library.
#ifndef BNLDEV_DEVIATES_BNLDEV_H
#define BNLDEV_DEVIATES_BNLDEV_H

#include <cstdint>

namespace deviates {

// What the deviate routines keep between deviates and calls (workspace.h,
// private to the library).
struct Workspace;

// One binomial deviate: the number of successes in n trials of probability
// pp, as a single-precision whole number. `state` is the generator state of
// the caller; a state of zero or below reseeds the generator from it.
float binomial_deviate(float pp, std::int32_t n, std::int32_t* state);

// The same with the accurate methods, which follow the binomial law where
// the methods above depart from it: n below 25 by the same direct method;
// a mean n pp (in double) below 1 by inversion, one uniform per deviate; any
// other count by the rejection method in double precision, which the
// methods above use from 2^24 trials on. Its own stream: for the same state
// it gives other deviates than binomial_deviate for 25 to 2^24 - 1 trials
// and for means below 1, and where the state reseeds the generator it drops
// the first 128 draws after the rebuilt table (start_accurate in generator.h),
// whose first uniforms lean low, so that even a call's first deviate
// follows the law.
float accurate_binomial_deviate(float pp, std::int32_t n, std::int32_t* state);

// A run of deviates from one generator state, as the plug-in's observation
// loop draws them: start takes the caller's state, next draws the deviate of
// one observation (the same as binomial_deviate, or accurate_binomial_deviate
// for a stream of the accurate methods, with the stream's state), and finish
// hands the state back. Between start and finish the generator, its shuffle
// table included, is the stream's, which may draw ahead of the deviates it
// has handed out and undoes those draws at finish: no other draw may come
// in between, only one stream may be open at a time, and the stream must be
// finished before any other draw, even when the run stops early.
//
// Inside, the stream is in one of three states, and who holds the
// generator (its state and shuffle word; the table changes in place)
// follows from it:
//
//   one at a time  the workspace's generator holds it; every deviate is
//                  drawn on its own, as one call per deviate draws it.
//   rows           the row engine holds it, with words drawn ahead
//                  (default methods, x86 only; deviates/engines/row_engine.h).
//   run            a blocks engine holds it, single or double precision
//                  (run_), with words drawn ahead (deviates/engines/rejection_blocks.h).
//
// start(state) puts the state in the generator and begins one at a time
// (a row engine left holding a generator by a stream never finished is let
// go, without undoing; the accurate methods drop their first draws from a
// seed). next(pp, n) with an input other than the last ends a run (the
// engine undoes its draws beyond the last deviate served and hands the
// generator back) and draws the deviate from the row engine, which takes
// the generator where it is not holding it yet, in the default methods on
// x86 (rows; one at a time where its draws cannot be made ahead), or one at
// a time. The same input again: in a run, from the engine; for an input no
// rejection method takes, one at a time by the method its first repeat
// found, the row engine handing the generator back first (the first repeat
// stays with a row engine already holding it, and never starts one); for
// one that a rejection method takes, the engine of that method takes the
// generator from its third observation on where the input's range
// thresholds are at hand and from its sixteenth where they must be found
// (run; the row engine hands it back first), else the deviate is drawn as
// a new input's. finish() ends a run, has the row engine hand the
// generator back and returns the state. Every hand-back undoes the draws
// made ahead that no deviate took, so the generator is always where one
// call per deviate would have left it.
class DeviateStream {
 public:
  // A stream of the library's own workspace, the one binomial_deviate and
  // accurate_binomial_deviate draw from.
  explicit DeviateStream(bool accurate);
  // A stream of the given workspace and its generator.
  DeviateStream(bool accurate, Workspace& workspace) : workspace_(workspace), accurate_(accurate) {}
  void start(std::int32_t state);
  float next(float pp, std::int32_t n);
  std::int32_t finish();

  // Which rejection method a run of the last input would take, if any, or
  // not yet known (a new input).
  enum class Run { not_yet_known, none, single, double_ };
  // How the repeats of an input that no rejection method takes are drawn
  // (run_ none): by the direct or the waiting-time method with what its
  // first repeat found, or through the choice of method every time.
  enum class Repeat { framed, direct, waiting_time };

 private:
  float one_deviate(float pp, std::int32_t n);
  float repeat_deviate(float pp, std::int32_t n);
  float repeat_after_rows(float pp, std::int32_t n);
  float next_input(float pp, std::int32_t n);
  float next_repeat(float pp, std::int32_t n);
  void finish_run();

  Workspace& workspace_;
  bool accurate_;
  // The last observation's input and how many observations after it have
  // had it; a run of an input that takes a rejection method (run_) is drawn
  // in blocks once it is long enough, while in_run_.
  std::uint32_t last_pp_bits_ = 0;
  std::int32_t last_n_ = -1;
  int repeats_ = 0;
  Run run_ = Run::none;
  bool in_run_ = false;
  // For run_ none: the method of the repeats, the reflected p, the mean and
  // whether the deviates are n less the method's.
  Repeat repeat_ = Repeat::framed;
  float repeat_p_ = 0.0F;
  float repeat_m_ = 0.0F;
  bool reflected_ = false;
};

}  // namespace deviates

#endif
