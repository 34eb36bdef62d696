// Binomial deviates, as the plug-in draws them: the entry points of one
// deviate, and DeviateStream, over the one static workspace. The methods
// and their frame are in methods/ (the direct method for few trials, the
// waiting-time method for means below one and the rejection method with a
// Lorentzian comparison function for everything else; beside them the
// accurate methods: the same frame and direct method, inversion for means
// below one and the rejection method in double precision for the rest);
// the engines that draw rows and runs ahead are in engines/.
//
// Stability rule: every deviate of both sets of methods is frozen, and so is
// the number and order of the uniform draws behind it, since they fix the
// generator position for all later observations. The precision of each
// operation is written out in the types and casts (docs/maths.md, Strict
// arithmetic).

#include "bnldev.h"

#include <cstdint>

#include "engines/range_thresholds.h"
#include "engines/rejection_blocks.h"
#include "engines/row_engine.h"
#include "methods/decision_counts.h"
#include "methods/direct_method.h"
#include "methods/generator.h"
#include "methods/inversion_method.h"
#include "methods/method_frame.h"
#include "methods/rejection_method.h"
#include "methods/rejection_method_double.h"
#include "methods/waiting_time_method.h"
#include "workspace.h"

namespace deviates {

#if defined(BNLDEV_DECISION_COUNTS)
DecisionCounts decision_counts;
#endif

namespace {

// The workspace of the plug-in's entry points and its streams: the one
// static instance, in zero-filled storage (workspace.h).
Workspace static_workspace;

struct DrawnMethods {
  Workspace& workspace;
  Draws& draws;
  float direct(float p, std::int32_t n) { return direct_method(workspace.direct, p, n, draws); }
  float waiting_time(float m, std::int32_t n) {
    return waiting_time_method(workspace.waiting_time, m, n, draws);
  }
  float rejection(float p, std::int32_t n, float m) {
    return rejection_method(workspace.rejection, p, n, m, draws);
  }
  float rejection_double(float p, std::int32_t n) {
    return rejection_method_double(workspace.rejection_double, p, n, draws);
  }
  float inversion(float p, std::int32_t n) {
    return inversion_method(workspace.inversion, p, n, draws);
  }
};

inline float default_drawn(Workspace& workspace, float pp, std::int32_t n, Draws& draws) {
  DrawnMethods methods{workspace, draws};
  return method_frame<false>(pp, n, methods);
}

inline float accurate_drawn(Workspace& workspace, float pp, std::int32_t n, Draws& draws) {
  DrawnMethods methods{workspace, draws};
  return method_frame<true>(pp, n, methods);
}

}  // namespace

float default_deviate(Workspace& workspace, float pp, std::int32_t n) {
  Draws draws(workspace.generator);
  const float b = default_drawn(workspace, pp, n, draws);
  draws.finish();
  return b;
}

float accurate_deviate(Workspace& workspace, float pp, std::int32_t n) {
  start_accurate(workspace.generator);
  Draws draws(workspace.generator);
  const float b = accurate_drawn(workspace, pp, n, draws);
  draws.finish();
  return b;
}

}  // namespace deviates

float deviates::binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  static_workspace.generator.state = *state;
  const float b = default_deviate(static_workspace, pp, n);
  *state = static_workspace.generator.state;
  return b;
}

float deviates::accurate_binomial_deviate(float pp, std::int32_t n, std::int32_t* state) {
  static_workspace.generator.state = *state;
  const float b = accurate_deviate(static_workspace, pp, n);
  *state = static_workspace.generator.state;
  return b;
}

namespace deviates {
namespace {

// One deviate of a stream. The two sets of methods in functions of their
// own: both inlined into one, the direct method's loop came out slower.
template <float (*frame)(Workspace&, float, std::int32_t, Draws&)>
__attribute__((noinline)) float stream_deviate(Workspace& workspace, float pp, std::int32_t n) {
  Draws draws(workspace.generator);
  const float b = frame(workspace, pp, n, draws);
  draws.finish();
  return b;
}

// One deviate of a repeated input that the direct or the waiting-time
// method takes, the method known from the repeat before: the draws are
// local to this function, so the state and the word stay in registers.
// Through method_frame, out of line with its methods taking the draws by
// reference, they went through memory on every draw, a store and a load on
// the generator's chain, and the choice of method was made again for every
// deviate.
__attribute__((noinline)) float direct_repeat(Workspace& workspace, float p, std::int32_t n,
                                              bool reflected) {
  Draws draws(workspace.generator);
  const float b = direct_method(workspace.direct, p, n, draws);
  draws.finish();
  return reflected ? static_cast<float>(n) - b : b;
}

// The same for the waiting-time method. Its deviates are mostly 0 and 1
// (its mean is below 1), so its loop's test of the running product against exp(-m) after
// each draw is a branch that the draws make unpredictable. Here the first
// two draws are made at once and the second is kept, or undone in the
// shuffle table, by the first's test, with no branch: only a deviate from
// 2 on, or a draw that would rebuild the table, goes on in the method's
// loop, from where the two left it. Every draw and every product is the
// loop's, in the same order; the method takes n >= 25, so neither of the
// first two draws meets the cap at n.
__attribute__((noinline)) float waiting_time_repeat(Workspace& workspace, float m, std::int32_t n,
                                                    bool reflected) {
  Generator& generator = workspace.generator;
  const float g = waiting_time_limit(workspace.waiting_time, m);
  std::int32_t s = generator.state;
  std::int32_t w = generator.word;
  float t = 1.0F;
  std::int64_t j = 0;
  if (!Generator::rebuilds(s, w)) {
    const std::int32_t w1 = generator.step(s, w);
    const std::int32_t s1 = s;
    const float t1 = t * uniform_by_minimum(w1);
    const std::int32_t w2 = generator.step(s, w);
    const float t2 = t1 * uniform_by_minimum(w2);
    // The tests as whole numbers and the choices as masks, so that the
    // compiler makes no branch of them.
    const std::int32_t first_ends = t1 < g ? 1 : 0;
    // The second draw is the method's where the first does not end the
    // deviate and the second does not rebuild the table first.
    const std::int32_t second = (first_ends ^ 1) & (Generator::rebuilds(s1, w1) ? 0 : 1);
    const std::int32_t keep = -second;
    generator.keep_or_give_back(keep, w1, w2, s);
    s = s1 ^ ((s1 ^ s) & keep);
    w = w1 ^ ((w1 ^ w2) & keep);
    // At most one of the two ends the deviate (the second is drawn only
    // where the first does not): their sum is one test.
    if (first_ends + (second & (t2 < g ? 1 : 0)) != 0) {
      generator.state = s;
      generator.word = w;
      const float b = static_cast<float>(first_ends ^ 1);
      return reflected ? static_cast<float>(n) - b : b;
    }
    j = 1 + second;
    t = second != 0 ? t2 : t1;
  }
  generator.state = s;
  generator.word = w;
  Draws draws(generator);
  for (; j <= n; ++j) {
    t *= draws.next();
    if (t < g) {
      break;
    }
  }
  draws.finish();
  const float b = static_cast<float>(j <= n ? j : n);
  return reflected ? static_cast<float>(n) - b : b;
}

// Rows whose input changes from one row to the next, in the default
// methods, drawn from the row engine's draws made ahead while it is active
// (row_engine.h; with SSE2, which every x86 target has; elsewhere one
// deviate at a time). Its rows take the methods of method_frame with the
// uniforms drawn ahead; what it does not serve, the double-precision
// rejection method and a NaN p, is drawn one deviate at a time from the
// generator handed back.
#if defined(__SSE2__)
// Hands the generator back to the workspace where the row engine holds it.
inline void hand_back_rows(Workspace& workspace) {
  if (workspace.rows.active()) {
    workspace.rows.finish();
  }
}

struct RowMethods {
  Workspace& workspace;
  float direct(float p, std::int32_t n) { return workspace.rows.direct(p, n); }
  float waiting_time(float m, std::int32_t n) {
    return workspace.rows.waiting_time(waiting_time_limit(workspace.waiting_time, m), n);
  }
  float rejection(float p, std::int32_t n, float m) {
    if (!(p == p)) {
      return handed_back(
          [&](Draws& draws) { return rejection_method(workspace.rejection, p, n, m, draws); });
    }
    const RejectionFrame frame = rejection_frame(workspace.rejection, p, n, m);
    const RangeThresholds* thresholds = workspace.sighted.thresholds(frame, p, n);
    return thresholds != nullptr ? workspace.rows.rejection(frame, *thresholds)
                                 : workspace.rows.rejection(frame);
  }
  float rejection_double(float p, std::int32_t n) {
    return handed_back([&](Draws& draws) {
      return rejection_method_double(workspace.rejection_double, p, n, draws);
    });
  }
  // Not met: the accurate methods' rows are drawn one deviate at a time.
  float inversion(float p, std::int32_t n) {
    return handed_back(
        [&](Draws& draws) { return inversion_method(workspace.inversion, p, n, draws); });
  }

  // A row that the row engine does not serve, drawn one deviate at a time
  // by `method` from the generator that the engine hands back.
  template <typename Method>
  float handed_back(Method method) {
    workspace.rows.finish();
    Draws draws(workspace.generator);
    const float b = method(draws);
    draws.finish();
    return b;
  }
};

// A row of the default methods from the row engine, started where it is
// not active yet and draws_ahead.h takes the generator; one deviate at a
// time where it refuses.
__attribute__((noinline)) float row_deviate(Workspace& workspace, float pp, std::int32_t n) {
  if (!workspace.rows.active() && !workspace.rows.start(workspace.generator)) {
    Draws draws(workspace.generator);
    const float b = default_drawn(workspace, pp, n, draws);
    draws.finish();
    return b;
  }
  RowMethods methods{workspace};
  return method_frame<false>(pp, n, methods);
}
inline bool rows_active(const Workspace& workspace) { return workspace.rows.active(); }
#else
inline void hand_back_rows(Workspace&) {}
inline bool rows_active(const Workspace&) { return false; }
#endif

// A run is drawn in blocks from its third observation on where the input's
// thresholds are at hand, and from its sixteenth where they must be found
// first (some 1.5 us, which the blocks win back over about as many
// deviates): short runs of ever new inputs, such as groups of a few
// observations, stay with the deviate-at-a-time path.
constexpr int repeats_with_thresholds = 2;
constexpr int repeats_to_find_thresholds = 15;

// A run's input as the engine starts from it: the frame of its (n, p),
// whether its deviates are n less the method's (pp reflected to p), and
// whether the run is long enough for its range thresholds to be found.
template <typename Frame>
struct RunStart {
  Frame frame;
  float p;
  std::int32_t n;
  bool reflected;
  bool long_enough;
};

// Starts a run in the engine of `runs`, with the input's thresholds from
// its table, found first where the table holds another input's and the run
// is long enough; the row engine hands the generator back first. False
// where the run does not start.
template <typename Stages>
bool start_run(Workspace& workspace, BlockRuns<Stages>& runs,
               const RunStart<typename Stages::Frame>& run) {
  ThresholdTable::Entry& entry = runs.thresholds.entry(run.p, run.n);
  if (entry.p_bits != bits_of(run.p) || entry.n != run.n) {
    if (!run.long_enough) {
      return false;
    }
    entry = {bits_of(run.p), run.n, range_thresholds(run.frame)};
  }
  hand_back_rows(workspace);
  return runs.blocks.start(run.frame, run.reflected, run.n, entry.thresholds, workspace.generator);
}

// Which rejection method, if any, an input of this choice takes: the runs
// of one input drawn in blocks are those of the rejection methods with a
// number p.
DeviateStream::Run rejection_run(const MethodChoice& choice) {
  if (!(choice.p == choice.p)) {
    return DeviateStream::Run::none;
  }
  switch (choice.method) {
    case Method::rejection:
      return DeviateStream::Run::single;
    case Method::rejection_double:
      return DeviateStream::Run::double_;
    default:
      return DeviateStream::Run::none;
  }
}

// How the repeats of an input that no rejection method takes are drawn:
// by the direct or the waiting-time method straight away, or through the
// whole frame (inversion, and a NaN p).
DeviateStream::Repeat repeat_of(const MethodChoice& choice) {
  if (!(choice.p == choice.p)) {
    return DeviateStream::Repeat::framed;
  }
  switch (choice.method) {
    case Method::direct:
      return DeviateStream::Repeat::direct;
    case Method::waiting_time:
      return DeviateStream::Repeat::waiting_time;
    default:
      return DeviateStream::Repeat::framed;
  }
}

}  // namespace
}  // namespace deviates

deviates::DeviateStream::DeviateStream(bool accurate) : DeviateStream(accurate, static_workspace) {}

void deviates::DeviateStream::start(std::int32_t state) {
  workspace_.generator.state = state;
  last_n_ = -1;
  repeats_ = 0;
  run_ = Run::not_yet_known;
  in_run_ = false;
#if defined(__SSE2__)
  // A stream left unfinished leaves nothing to hand back.
  workspace_.rows.forget();
#endif
  if (accurate_) {
    start_accurate(workspace_.generator);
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
      return run_ == Run::single ? workspace_.single_runs.blocks.next()
                                 : workspace_.double_runs.blocks.next();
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
    return stream_deviate<accurate_drawn>(workspace_, pp, n);
  }
#if defined(__SSE2__)
  return row_deviate(workspace_, pp, n);
#else
  return stream_deviate<default_drawn>(workspace_, pp, n);
#endif
}

// A repeat of an input that no rejection method takes: one deviate at a
// time, by the method found at the first repeat, the row engine's
// generator handed back first (the direct method's thresholds on the
// words, kept for the probabilities met again, beat the uniforms drawn
// ahead for a run of one p).
float deviates::DeviateStream::repeat_deviate(float pp, std::int32_t n) {
  if (rows_active(workspace_)) {
    return repeat_after_rows(pp, n);
  }
  switch (repeat_) {
    case Repeat::direct:
      return direct_repeat(workspace_, repeat_p_, n, reflected_);
    case Repeat::waiting_time:
      return waiting_time_repeat(workspace_, repeat_m_, n, reflected_);
    case Repeat::framed:
      break;
  }
  return accurate_ ? stream_deviate<accurate_drawn>(workspace_, pp, n)
                   : stream_deviate<default_drawn>(workspace_, pp, n);
}

// The same where the row engine holds the generator, out of line so that
// the repeats that follow save no registers.
__attribute__((noinline)) float deviates::DeviateStream::repeat_after_rows(float pp,
                                                                           std::int32_t n) {
  hand_back_rows(workspace_);
  return repeat_deviate(pp, n);
}

// A repeat of the last input, which a rejection method may take: its run is
// drawn in blocks once it is long enough (start_run).
// An input that no rejection method takes has its repeats drawn one at a
// time from here on; this one too, unless the row engine already holds the
// generator (as for data in pairs), since starting it for a run of one p
// would only undo its draws at the next repeat.
__attribute__((noinline)) float deviates::DeviateStream::next_repeat(float pp, std::int32_t n) {
  const MethodChoice choice = accurate_ ? choose_method<true>(pp, n) : choose_method<false>(pp, n);
  const float p = choice.p;
  const float m = choice.m;
  run_ = rejection_run(choice);
  if (run_ == Run::none) {
    repeat_ = repeat_of(choice);
    repeat_p_ = p;
    repeat_m_ = m;
    reflected_ = p != pp;
    return rows_active(workspace_) ? one_deviate(pp, n) : repeat_deviate(pp, n);
  }
  // Counted up to where it no longer matters, so that it never overflows.
  if (repeats_ < repeats_to_find_thresholds) {
    ++repeats_;
  }
  if (repeats_ >= repeats_with_thresholds) {
    Workspace& w = workspace_;
    const bool reflected = p != pp;
    const bool long_enough = repeats_ >= repeats_to_find_thresholds;
    in_run_ = run_ == Run::single
                  ? start_run(w, w.single_runs,
                              {rejection_frame(w.rejection, p, n, m), p, n, reflected, long_enough})
                  : start_run(w, w.double_runs,
                              {rejection_double_frame(w.rejection_double, p, n), p, n, reflected,
                               long_enough});
    if (in_run_) {
      return run_ == Run::single ? w.single_runs.blocks.next() : w.double_runs.blocks.next();
    }
  }
  return one_deviate(pp, n);
}

void deviates::DeviateStream::finish_run() {
  if (run_ == Run::single) {
    workspace_.single_runs.blocks.finish();
  } else {
    workspace_.double_runs.blocks.finish();
  }
  in_run_ = false;
}

std::int32_t deviates::DeviateStream::finish() {
  if (in_run_) {
    finish_run();
  }
  hand_back_rows(workspace_);
  return workspace_.generator.state;
}
