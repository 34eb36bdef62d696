// The single-precision rejection method for a run of observations with the
// same (n, p), evaluated many candidates at a time.
//
// Drawn one deviate at a time, each candidate waits for the last: its tan,
// log-gamma lookups, exp and unpredictable acceptance branch form one chain
// that the processor cannot overlap with the next candidate's. But which
// draws are candidates does not depend on those results. A candidate out of
// range is followed by the next candidate; one in range by its acceptance
// uniform, and then, accepted or not, by the next candidate, whether of the
// same deviate or of the next observation's. So over draws made ahead
// (draws_ahead.h) the candidates are found from the range test alone, and
// the range test is two integer comparisons on the table word
// (range_thresholds.h). The candidates found are then evaluated in stages,
// each a loop without a dependency from one candidate to the next, by the
// very functions of rejection_method.h, so every decision is the one the
// deviate-at-a-time method takes; the accepted ones are the run's deviates,
// in order. What the last deviate served did not take is undone exactly.
#ifndef BNLDEV_DEVIATES_REJECTION_BLOCKS_H
#define BNLDEV_DEVIATES_REJECTION_BLOCKS_H

#include <cstdint>

#include "draws_ahead.h"
#include "range_thresholds.h"
#include "rejection_method.h"
#include "uniform.h"

namespace deviates {

class RejectionBlocks {
 public:
  // Candidates per block: few for a run just begun, which may end at the
  // next observation, more as the run goes on.
  static constexpr int first_block = 4;
  static constexpr int largest_block = 256;

  // Takes over the generator for a run of (pp, n), where the default
  // methods take the single-precision rejection method with the reflected p
  // and its mean m. False, with nothing taken, where the draws cannot be
  // made ahead (draws_ahead.h).
  bool start(RejectionState& state, float pp, float p, std::int32_t n, float m,
             const RangeThresholds& thresholds, std::int32_t generator_state,
             std::int32_t generator_word) {
    if (!draws_.start(generator_state, generator_word)) {
      return false;
    }
    frame_ = rejection_frame(state, p, n, m);
    thresholds_ = thresholds;
    reflected_ = p != pp;
    en_ = static_cast<float>(n);
    taken_ = 0;
    next_candidate_ = 0;
    head_ = tail_ = 0;
    block_ = first_block;
    return true;
  }

  // The next observation's deviate.
  float next() {
    if (head_ == tail_) {
      evaluate_block();
    }
    const float k = deviates_[head_];
    taken_ = ends_[head_];
    ++head_;
    return reflected_ ? en_ - k : k;
  }

  // Ends the run: the draws after the last deviate served are undone.
  void finish(std::int32_t& generator_state, std::int32_t& generator_word) {
    draws_.finish(taken_, generator_state, generator_word);
  }

 private:
  // Finds the next block of candidates, evaluates them and queues the
  // deviates of those accepted. Called with the queue empty.
  void evaluate_block() {
    // The words before the last deviate served are taken for good.
    draws_.drop(taken_);
    next_candidate_ -= taken_;
    taken_ = 0;
    head_ = tail_ = 0;
    while (tail_ == 0) {
      int found = find_candidates();
      bracket_candidates(found);
      for (int i = 0; i < found; ++i) {
        exponents_[i] = acceptance_exponent(frame_, ks_[i]);
      }
      test_candidates(found);
      // What the loose brackets left undecided, redone whole by the
      // deviate-at-a-time steps (a few in 10^4).
      for (int i = 0; i < found; ++i) {
        if (outcomes_[i] == undecided) {
          RangeCandidate candidate{};
          const float u = uniform_of(draws_[positions_[i]]);
          if (!candidate_in_range(frame_, candidate_angle(u), candidate)) {
            // Not met on the method's domain (range_thresholds.h), but
            // should a word put in range be out of it, the candidates
            // found before it stand and the next one starts after it.
            found = i;
            next_candidate_ = positions_[i] + 1;
            break;
          }
          ks_[i] = candidate.k;
          const float e = acceptance_exponent(frame_, candidate.k);
          const float v = uniform_of(draws_[positions_[i] + 1]);
          outcomes_[i] = candidate_accepted(frame_, candidate, e, v) ? accepted : rejected;
        }
      }
      for (int i = 0; i < found; ++i) {
        deviates_[tail_] = static_cast<float>(ks_[i]);
        ends_[tail_] = positions_[i] + 2;
        tail_ += outcomes_[i] == accepted ? 1 : 0;
      }
      if (block_ < largest_block) {
        block_ += block_;
      }
    }
  }

  // The first stage: each candidate's y from the loose bracket of tan, and
  // its k where the bracket rounds to one single y (as candidate_in_range
  // decides it then). The angle lies in (0, 3.1416), the bracket's domain:
  // the uniform is positive and at most 1 - 2^-23.
  void bracket_candidates(int found) {
    // An odd block's last candidate goes in both lanes.
    const int last = found - 1;
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      const maths::TwoDoubles tan_theta = maths::tan_cheap_approximation_pair(
          candidate_angle(uniform_of(draws_[positions_[i]])),
          candidate_angle(uniform_of(draws_[positions_[second]])));
      bracket_candidate(i, tan_theta.first);
      bracket_candidate(second, tan_theta.second);
    }
  }

  void bracket_candidate(int i, double tan_theta) {
    const maths::Bracket y = maths::bracket_around(tan_theta, maths::tan_cheap_bound);
    const float y_low = static_cast<float>(y.lo);
    const float y_high = static_cast<float>(y.hi);
    const float sy = frame_.s * y_low;
    const float c = sy + frame_.m;
    const bool in_range = (c >= 0.0F) & (static_cast<double>(c) < frame_.upper);
    ys_[i] = y_low;
    // Out of range, which the thresholds rule out, k is left at 0 and the
    // candidate to the deviate-at-a-time steps.
    ks_[i] = static_cast<std::int32_t>(in_range ? c : 0.0F);
    outcomes_[i] = static_cast<Outcome>(undecided - ((y_low == y_high) & in_range) * undecided);
  }

  // The second stage: the acceptance test of each candidate whose y is
  // known, with the loose bracket of exp, as candidate_accepted takes it
  // (with y known, both ends of y y are y y). Below -650 the bracket is
  // [0, the upper end of exp(-650)'s]; above 650, which the exponent of a
  // binomial probability never reaches, the test is left undecided.
  void test_candidates(int found) {
    const int last = found - 1;
    for (int i = 0; i < found; i += 2) {
      const int second = i < last ? i + 1 : i;
      const double e_first = exponents_[i];
      const double e_second = exponents_[second];
      const maths::TwoExps exp_e = maths::exp_cheap_approximation_pair(
          e_first < -650.0 ? -650.0 : e_first, e_second < -650.0 ? -650.0 : e_second);
      test_candidate(i, e_first, exp_e.first);
      test_candidate(second, e_second, exp_e.second);
    }
  }

  void test_candidate(int i, double e, double exp_e) {
    const float y = ys_[i];
    const float yy = y * y;
    const double lorentz = frame_.spread * (1.0 + static_cast<double>(yy));
    const maths::Bracket bracket = maths::bracket_around(exp_e, maths::exp_cheap_bound);
    const double exp_low = e < -650.0 ? 0.0 : bracket.lo;
    const float u = uniform_of(draws_[positions_[i] + 1]);
    const bool rejects = u > static_cast<float>(lorentz * bracket.hi);
    const bool accepts = !(u > static_cast<float>(lorentz * exp_low));
    // Combined without branches, which the uniform would make unpredictable.
    const int known = (outcomes_[i] != undecided) & (e <= 650.0) & (rejects | accepts);
    outcomes_[i] = static_cast<Outcome>(undecided - known * (undecided - accepts));
  }

  // Lists the positions of the next block_ candidates, drawing ahead as
  // needed: a candidate in range takes two words, one out of range one.
  int find_candidates() {
    int found = 0;
    while (found < block_) {
      // Enough words for every candidate still wanted to be in range, and
      // one more so that the last candidate has its uniform.
      const int wanted = next_candidate_ + 2 * (block_ - found) + 1;
      draws_.fill(wanted < DrawsAhead::capacity ? wanted : DrawsAhead::capacity);
      const int last = draws_.count() - 1;
      while (found < block_ && next_candidate_ < last) {
        const int in_range = thresholds_.in_range(draws_[next_candidate_]) ? 1 : 0;
        positions_[found] = next_candidate_;
        found += in_range;
        next_candidate_ += 1 + in_range;
      }
      if (draws_.count() == DrawsAhead::capacity && found < block_) {
        // The buffer is full: evaluate what there is, or, where it holds
        // nothing but candidates out of range, which the observation now
        // drawn rejects in any case, forget them.
        if (found > 0) {
          break;
        }
        draws_.drop(next_candidate_);
        next_candidate_ = 0;
      }
    }
    return found;
  }

  DrawsAhead draws_;
  RejectionFrame frame_{};
  RangeThresholds thresholds_{};
  bool reflected_ = false;
  float en_ = 0.0F;
  int taken_ = 0;           // words taken by the deviates served
  int next_candidate_ = 0;  // position of the next candidate's word
  int block_ = first_block;
  // The stages' values, one per candidate of the block.
  enum Outcome : std::uint8_t { rejected, accepted, undecided };
  int positions_[largest_block] = {};
  float ys_[largest_block] = {};
  std::int32_t ks_[largest_block] = {};
  float exponents_[largest_block] = {};
  Outcome outcomes_[largest_block] = {};
  // The queue of deviates found and not yet served, with the position after
  // each one's last word.
  float deviates_[largest_block] = {};
  int ends_[largest_block] = {};
  int head_ = 0;
  int tail_ = 0;
};

}  // namespace deviates

#endif
