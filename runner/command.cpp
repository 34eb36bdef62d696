/*
 * Decides which observations of a dataset are drawn, keeps a tally of what it meets, and turns
 * that tally and the plug-in's arguments into lines for the user. Selection::marks gives each row
 * a mark and fills the tally on the way; count_result adds to the same tally once results exist.
 * data_messages and stream_refusal only read a tally, so it must be filled before they are asked.
 * argument_warnings stands apart and looks at the argument texts alone.
 */
#include "command.h"

#include <cmath>
#include <cstdlib>

#include "emulated_host.h"
#include "missing_values.h"
#include "shown_text.h"

namespace runner {

using emulated_host::is_missing;
using emulated_host::system_missing;

namespace {

// A stream of a seed holds 2097152 steps of the generator; filling the
// shuffle table takes 40.
constexpr std::uint64_t stream_steps = 2097152;
constexpr std::uint64_t table_steps = 40;

std::string plural(std::uint64_t count, const std::string& one, const std::string& more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

Selection::Selection(bool command_form, std::optional<Condition> condition,
                     std::optional<std::pair<std::uint32_t, std::uint32_t>> range,
                     std::uint32_t observations)
    : command_form_(command_form),
      condition_(std::move(condition)),
      range_(range),
      observations_(observations) {}

std::vector<std::string> Selection::columns() const {
  return condition_ ? condition_->columns() : std::vector<std::string>{};
}

bool selected(double mark) { return mark != mark_left; }

// The tally is not cleared here, so marking twice with one Selection counts the rows twice.
std::vector<double> Selection::marks(const emulated_host::Dataset& data, const std::string& pvar,
                                     const std::string& nvar) {
  std::vector<const std::vector<double>*> condition_columns;
  // The pointers follow the order of columns(), since the condition receives its values as a bare
  // array without names.
  for (const std::string& name : columns()) {
    condition_columns.push_back(&data.column(name));
  }
  const std::vector<double>& p = data.column(pvar);
  const std::vector<double>& n = data.column(nvar);
  std::vector<double> out(data.rows());
  std::vector<double> values(condition_columns.size());
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    for (std::size_t c = 0; c < condition_columns.size(); ++c) {
      values[c] = (*condition_columns[c])[r];
    }
    // Rows count from 0 and observations from 1. Without a condition the values array is empty,
    // and mark() does not read it.
    out[r] = mark(r + 1, p[r], n[r], values.data());
  }
  return out;
}

double Selection::mark(std::uint32_t observation, double p, double n, const double* values) {
  // Both ends of the range are included. A row left out here or by the condition stays out of the
  // tally altogether.
  if (range_ && (observation < range_->first || observation > range_->second)) {
    return mark_left;
  }
  if (condition_ && !condition_->selects(values, observation, observations_)) {
    return mark_left;
  }
  Tally& t = tally_;
  ++t.selected;
  if (is_missing(p) || is_missing(n)) {
    // The plug-in stores the missing value itself and does not draw.
    return command_form_ ? system_missing() : mark_drawn;
  }
  // From here both inputs are non-missing. The counts below overlap: a row with p = -0.5 and n =
  // -1.5 adds to p_below, n_negative and n_fraction_any, but not to n_fraction, which leaves
  // negative numbers out.
  ++t.given;
  t.n_unit += n >= 0 && n <= 1;
  t.p_outside += p < 0 || p > 1;
  t.p_whole += p == std::trunc(p);
  t.n_fraction_any += n != std::trunc(n);
  t.p_below += p < 0;
  t.p_above += p > 1;
  t.n_negative += n < 0;
  t.n_fraction += n >= 0 && n != std::floor(n);
  t.n_huge += n >= 2147483648.0;
  // Outside the command form such a row is still marked as drawn, yet it returns before t.drawn
  // grows, so the step estimates leave it out.
  if (p < 0 || p > 1 || n < 0 || n != std::floor(n) || n >= 2147483648.0) {
    return command_form_ ? system_missing() : mark_drawn;
  }
  ++t.drawn;
  // From 2^24 on, single precision no longer holds every whole number.
  t.single += n >= 16777216.0;
  if (n <= 24) {
    t.small_trials += static_cast<std::uint64_t>(n);
  } else {
    ++t.large;
    // The mean as the plug-in's methods see it, in single precision.
    const double pp = p <= 0.5 ? p : 1 - p;
    // The smaller tail decides the class: n = 100 with p = 0.995 gives pp = 0.005 and a mean of
    // about 0.5, which counts as waiting.
    const double mean =
        static_cast<double>(static_cast<float>(n)) * static_cast<double>(static_cast<float>(pp));
    if (mean < 1) {
      ++t.waiting;
    } else if (n < 1000000 || n >= 16777216) {
      ++t.rejection;
    } else {
      ++t.long_rejection;
    }
  }
  return mark_drawn;
}

// Takes the mark that marks() gave the row; a selected row whose result is missing adds nothing.
void Selection::count_result(double mark, double result) {
  if (selected(mark) && !is_missing(result)) {
    ++tally_.values;
  }
}

std::vector<std::string> data_messages(const Tally& t, const std::string& pvar,
                                       const std::string& nvar, bool command_form,
                                       const std::optional<std::string>& stream) {
  std::vector<std::string> lines;
  // Catches swapped variables. Either some p lies outside [0, 1], such as 10 beside n = 0.3, or
  // each p is whole while some n is a fraction, as with single trials (p = 1, n = 0.3). The test
  // on given keeps an empty selection from passing as 0 == 0.
  if (t.given > 0 && t.n_unit == t.given &&
      (t.p_outside > 0 || (t.p_whole == t.given && t.n_fraction_any > 0))) {
    lines.push_back("warning: every number of trials in " + nvar + " lies between 0 and 1, and " +
                    pvar + " does not look like probabilities.");
    lines.push_back(
        "  bnlrun takes the probability first: bnlrun DATA PVAR NVAR RESULT, the reverse of "
        "rbinomial(n, p).");
    lines.push_back("  Did you mean PVAR " + nvar + " and NVAR " + pvar + "?");
  }
  if (!command_form) {
    if (t.outside_domain() > 0) {
      lines.push_back("note: " + plural(t.outside_domain(), "observation", "observations") +
                      " outside rbinomdev's domain (a probability outside [0, 1], a negative or "
                      "fractional number of trials, or 2147483648 trials or more) drawn as the "
                      "plug-in reads them; with --seed they get a missing result, as rbinomdev "
                      "gives");
    }
    return lines;
  }
  if (t.p_below) {
    lines.push_back("note: " + plural(t.p_below, "probability", "probabilities") +
                    " below 0; result missing");
  }
  if (t.p_above) {
    lines.push_back("note: " + plural(t.p_above, "probability", "probabilities") +
                    " above 1; result missing (a percentage such as 25 must be given as 0.25)");
  }
  if (t.n_negative) {
    lines.push_back("note: " + std::to_string(t.n_negative) + " negative " +
                    (t.n_negative == 1 ? "number" : "numbers") + " of trials; result missing");
  }
  if (t.n_fraction) {
    lines.push_back("note: " + plural(t.n_fraction, "number", "numbers") +
                    " of trials not whole; result missing");
  }
  if (t.n_huge) {
    lines.push_back("note: " + plural(t.n_huge, "number", "numbers") +
                    " of trials of 2147483648 or more; result missing");
  }
  if (t.single) {
    lines.push_back("note: " + plural(t.single, "observation", "observations") +
                    " with 16777216 or more trials; their results are single-precision numbers "
                    "(multiples of 2 or more, see docs/maths.md)");
  }
  if (stream && t.drawn > 0) {
    // t.large already counts one step for each draw above 24 trials, so the weights come on top: 2
    // in all for waiting, 6 for rejection, 40 for long_rejection. With 350000 rejection draws this
    // gives 2100040, enough for the note, while stream_refusal counts only 350040 and lets the
    // call run.
    const std::uint64_t likely = t.small_trials + table_steps + t.large + t.waiting +
                                 5 * t.rejection + 39 * t.long_rejection;
    if (likely > stream_steps) {
      lines.push_back("note: this call is likely to use about " + std::to_string(likely) +
                      " steps of the generator, more than");
      lines.push_back("  the 2097152 of --stream " + *stream +
                      "; its last draws may come from stream " +
                      std::to_string(std::stoul(*stream) + 1) + ".");
    }
  }
  return lines;
}

std::optional<std::string> stream_refusal(const Tally& t, const std::string& stream) {
  if (t.drawn == 0) {
    return std::nullopt;
  }
  // A lower bound: one step per trial up to 24 trials, one per larger draw, plus the table. 100000
  // draws of 20 trials need 2000040 and pass; with 21 trials they need 2100040 and are refused.
  const std::uint64_t least = t.small_trials + table_steps + t.large;
  if (least <= stream_steps) {
    return std::nullopt;
  }
  return "--stream " + stream + " holds 2097152 steps of the generator; this call needs at least " +
         std::to_string(least) + " and would run into stream " +
         std::to_string(std::stoul(stream) + 1) +
         ". Draw fewer observations per call (--in or --if), each with a stream of its own; no "
         "output written";
}

std::vector<std::string> argument_warnings(const std::vector<std::string>& arguments) {
  std::vector<std::string> lines;
  if (arguments.empty()) {
    return lines;
  }
  const std::string& first = arguments[0];
  // The length is tested before std::stoull runs, so a long row of digits cannot make it throw out
  // of range.
  const bool digits = !first.empty() && first.size() <= 10 &&
                      first.find_first_not_of("0123456789") == std::string::npos &&
                      std::stoull(first) >= 1 && std::stoull(first) <= 2147483646ULL;
  if (!digits) {
    // The plug-in's reading: the leading number, its fraction dropped,
    // saturated to 32 bits; a positive state negated; 0 the default.
    const double value = std::strtod(first.c_str(), nullptr);
    long long s = 0;
    // NaN goes first because it fails both comparisons below and has no integer value to convert
    // to.
    if (std::isnan(value)) {
      s = -2147483648LL;
    } else if (value >= 2147483648.0) {
      s = 2147483647;
    } else if (value <= -2147483649.0) {
      s = -2147483648LL;
    } else {
      s = static_cast<long long>(value);
    }
    // Follows seed_state in the plug-in: "12.7" becomes 12, then -12, and is reported as seed 12;
    // "-5" is reported as seed 5; "0.9" and text without a leading number give 0, the default
    // seed.
    if (s > 0) {
      s = -s;
    }
    std::string reading;
    if (s == 0) {
      reading = "the default seed -999";
    } else if (s == -2147483648LL) {
      reading = "the state -2147483648, which draws as the seed 1";
    } else {
      reading = "the seed " + std::to_string(-s);
    }
    lines.push_back("warning: --arg \"" + shown_text(first) + "\": the plug-in reads it as " +
                    reading + "; --seed takes a seed in digits and refuses anything else");
  }
  // The match is exact, as in the plug-in's accurate_methods, so "Accurate" draws the warning too.
  if (arguments.size() >= 2 && arguments[1] != "accurate") {
    lines.push_back("warning: plug-in argument \"" + shown_text(arguments[1]) +
                    "\": the plug-in knows only accurate there; this call uses the default "
                    "methods (--accurate asks for the accurate ones)");
  }
  if (arguments.size() > 2) {
    lines.push_back("warning: the plug-in ignores every argument after the second");
  }
  return lines;
}

}  // namespace runner
