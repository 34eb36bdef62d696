// The rules of the rbinomdev command, applied by bnlrun to the observations
// of one call: which observations the call selects and which of them it
// draws for, the counts behind its warning and notes, and the lines it shows.
#ifndef BNLDEV_RUNNER_COMMAND_H
#define BNLDEV_RUNNER_COMMAND_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "condition.h"

namespace emulated_host {
class Dataset;
}

namespace runner {

// The counts of one call over its selected observations with both inputs
// present (the command's counts, in its own names).
struct Tally {
  std::uint64_t selected = 0;        // in the condition and the range
  std::uint64_t given = 0;           // ... with both inputs present
  std::uint64_t n_unit = 0;          // ... and trials from 0 to 1
  std::uint64_t p_outside = 0;       // ... and a probability outside [0, 1]
  std::uint64_t p_whole = 0;         // ... and a whole probability
  std::uint64_t n_fraction_any = 0;  // ... and trials not whole
  std::uint64_t p_below = 0;
  std::uint64_t p_above = 0;
  std::uint64_t n_negative = 0;
  std::uint64_t n_fraction = 0;      // trials from 0 on, not whole
  std::uint64_t n_huge = 0;          // trials of 2^31 or more
  std::uint64_t drawn = 0;           // inside the domain: the plug-in draws for them
  std::uint64_t single = 0;          // drawn with 2^24 trials or more
  std::uint64_t small_trials = 0;    // the sum of the trials of those drawn with 24 or fewer
  std::uint64_t large = 0;           // drawn with more than 24 trials
  std::uint64_t waiting = 0;         // ... whose mean is below 1
  std::uint64_t rejection = 0;       // ... otherwise, outside 10^6 to 2^24 - 1 trials
  std::uint64_t long_rejection = 0;  // ... otherwise, within them
  std::uint64_t values = 0;          // selected with a result (r(N))

  std::uint64_t outside_domain() const { return given - drawn; }
};

// What a call does with an observation: leaves it alone, asks the plug-in
// for a deviate, or (the command's form) gives it a missing result without
// moving the generator.
constexpr double mark_left = 0.0;
constexpr double mark_drawn = 1.0;

// Marks the observations of a call and counts them.
class Selection {
 public:
  // `command_form`: the command's domain rule (otherwise every selected
  // observation goes to the plug-in, as the plug-in's own call has it).
  Selection(bool command_form, std::optional<Condition> condition,
            std::optional<std::pair<std::uint32_t, std::uint32_t>> range,
            std::uint32_t observations);

  // The columns the condition reads, in the order mark() takes them.
  std::vector<std::string> columns() const;

  // The mark of observation `observation` (from 1), with its inputs and the
  // values of columns(): mark_left, mark_drawn or the missing value (a
  // missing result).
  double mark(std::uint32_t observation, double p, double n, const double* values);

  // The marks of every observation of a table held whole, in order, from
  // its columns `pvar`, `nvar` and those of the condition.
  std::vector<double> marks(const emulated_host::Dataset& data, const std::string& pvar,
                            const std::string& nvar);

  // Counts a result of a selected observation after the call.
  void count_result(double mark, double result);

  const Tally& tally() const { return tally_; }

 private:
  bool command_form_;
  std::optional<Condition> condition_;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range_;
  std::uint32_t observations_;
  Tally tally_;
};

// Whether a mark selects the observation (for the result's write-back).
bool selected(double mark);

// The command's lines about the data, in its order: the warning about
// swapped inputs, the notes on the domain and on single-precision results
// and, with a stream, on its likely length. In the plug-in's own form, the
// warning and one note on what rbinomdev would have left missing.
std::vector<std::string> data_messages(const Tally& tally, const std::string& pvar,
                                       const std::string& nvar, bool command_form,
                                       const std::optional<std::string>& stream);

// When the call needs more steps than a stream holds, the refusal.
std::optional<std::string> stream_refusal(const Tally& tally, const std::string& stream);

// Warnings on the plug-in arguments of its own form, where the plug-in reads
// them otherwise than they look: a first argument that is not a seed in
// digits (the seed the plug-in takes from it is named), a second that is
// not exactly accurate, and arguments after those, which it ignores.
std::vector<std::string> argument_warnings(const std::vector<std::string>& arguments);

}  // namespace runner

#endif
