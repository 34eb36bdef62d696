/*
 * Repeats the draw recorded on a variable of a .dta file and compares it with the stored values.
 * verify finds the receipt among the variable's characteristics, parse_call splits its call into
 * fields, and those fields choose the rows and the arguments for one call of the plug-in on a
 * separate dataset. The checks of the file, the call, the stream seed and the row order come first
 * and throw UsageError, so the plug-in runs only once they pass. The file's own columns stay in
 * dta for the comparison at the end.
 */
#include "verify.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "command.h"
#include "condition.h"
#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"
#include "errors.h"
#include "missing_values.h"
#include "shown_text.h"

namespace runner {

namespace {

// Strips spaces only, not tabs. Text of nothing but spaces must return early, since substr would
// throw on a start of npos.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The limit of 10 digits keeps std::stoull from overflowing on text that passes here. Empty text
// and signs are refused.
bool all_digits(const std::string& text) {
  return !text.empty() && text.size() <= 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// The call as the receipt's rbinomdev_call has it:
//   [by VARLIST:] rbinomdev PVAR NVAR [if EXP] [in RANGE], seed(S) [stream(J)] [accurate]
struct ReceiptCall {
  std::string pvar;
  std::string nvar;
  // The expression without its if, and below it the range without its in; each is empty when the
  // call has none.
  std::string condition;
  std::string range;
  std::string seed;
  // A call without stream() means stream 0, which starts at the seed itself.
  std::string stream = "0";
  bool accurate = false;
};

ReceiptCall parse_call(const std::string& text, const std::string& where) {
  // Builds the error and leaves the throw to the caller, so that each exit from the parser is
  // visible where it happens.
  const auto fault = [&](const std::string& why) {
    return UsageError(where + ": the receipt's call \"" + shown_text(text) + "\" " + why);
  };
  ReceiptCall call;
  const std::size_t command = text.find("rbinomdev ");
  // The last ", seed(" is taken, so that a comma in the condition does not end it early.
  const std::size_t options = text.rfind(", seed(");
  if (command == std::string::npos || options == std::string::npos || options < command) {
    throw fault("is not a call of rbinomdev with seed()");
  }
  // The names after by are not kept: the row order is checked later from the receipt's sortedby.
  const std::string prefix = trimmed(text.substr(0, command));
  if (!prefix.empty() && !(prefix.rfind("by ", 0) == 0 && prefix.back() == ':')) {
    throw fault("has a prefix other than by:");
  }
  // 10 is the length of "rbinomdev " with its space. What stays in rest is the two variables and
  // then any if and in.
  std::string rest = trimmed(text.substr(command + 10, options - command - 10));
  // Cuts the first word off rest and returns it, or an empty string when rest is used up. Each
  // call changes rest, so PVAR must be taken before NVAR.
  const auto word = [&]() {
    const std::size_t end = rest.find(' ');
    std::string first = rest.substr(0, end);
    rest = end == std::string::npos ? "" : trimmed(rest.substr(end));
    return first;
  };
  call.pvar = word();
  call.nvar = word();
  if (call.pvar.empty() || call.nvar.empty()) {
    throw fault("names fewer than two variables");
  }
  // in RANGE comes last; no expression holds the word in.
  if (rest.rfind("in ", 0) == 0) {
    call.range = trimmed(rest.substr(3));
    rest.clear();
  } else if (const std::size_t in = rest.rfind(" in "); in != std::string::npos) {
    call.range = trimmed(rest.substr(in + 4));
    rest = trimmed(rest.substr(0, in));
  }
  if (rest.rfind("if ", 0) == 0) {
    call.condition = trimmed(rest.substr(3));
  } else if (!rest.empty()) {
    throw fault("has " + shown_text(rest) + " where if or in may stand");
  }
  // Skips the comma, so the tail starts at seed(. Options are split at spaces, and one with a
  // space inside its parentheses is therefore refused as unknown. A repeated option takes its last
  // value.
  std::string tail = trimmed(text.substr(options + 1));
  while (!tail.empty()) {
    const std::size_t end = tail.find(' ');
    const std::string option = tail.substr(0, end);
    tail = end == std::string::npos ? "" : trimmed(tail.substr(end));
    // The text between the parentheses when the option is name(...): for "seed(12)" that is 8 - 4
    // - 2 = 2 characters from position 5, "12".
    const auto inside = [&](const std::string& name) -> std::optional<std::string> {
      if (option.rfind(name + "(", 0) == 0 && option.back() == ')') {
        return option.substr(name.size() + 1, option.size() - name.size() - 2);
      }
      return std::nullopt;
    };
    if (const auto seed = inside("seed")) {
      call.seed = *seed;
    } else if (const auto stream = inside("stream")) {
      call.stream = *stream;
    } else if (option == "accurate") {
      call.accurate = true;
    } else {
      throw fault("has the option " + shown_text(option) + ", which bnlrun does not know");
    }
  }
  // all_digits must stand before each std::stoull, which would throw its own exception on other
  // text. The bounds also make both numbers fit the 32 bits that verify converts them to.
  if (!all_digits(call.seed) || std::stoull(call.seed) < 1 ||
      std::stoull(call.seed) > 2147483646ULL || !all_digits(call.stream) ||
      std::stoull(call.stream) > 1000) {
    throw fault("has a seed() or stream() out of its range");
  }
  return call;
}

// An observation number of an in range as the host reads it: a number from
// 1, f, l, or -k for the k-th from the last.
std::uint32_t range_bound(const std::string& text, std::uint32_t rows, const std::string& where) {
  if (text == "f" || text == "F") {
    return 1;
  }
  if (text == "l" || text == "L") {
    return rows;
  }
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (all_digits(digits)) {
    const unsigned long long value = std::stoull(digits);
    if (value >= 1 && value <= rows) {
      // With 100 rows, -1 gives 100 - 1 + 1 = 100 and -100 gives 1. The test above, on the digits
      // without their sign, keeps the subtraction from going below zero.
      return static_cast<std::uint32_t>(negative ? rows - value + 1 : value);
    }
  }
  throw UsageError(where + ": the receipt's range in " + shown_text(text) +
                   " is not an observation of the " + std::to_string(rows) + " in the file");
}

// Whether the rows are in the order of the variables (numbers, with the
// missing values above them, and text by its bytes); the first row out of
// it, if any.
std::optional<std::uint32_t> first_out_of_order(const DtaTable& dta,
                                                const std::vector<std::string>& by) {
  std::vector<std::size_t> columns;
  for (const std::string& name : by) {
    const auto at = std::find(dta.names.begin(), dta.names.end(), name);
    if (at == dta.names.end()) {
      // A sort variable that the file lacks counts as out of order from the first observation.
      return 1;
    }
    columns.push_back(static_cast<std::size_t>(at - dta.names.begin()));
  }
  // Compares each row with the one before it, so a file of no rows or one row is in order.
  for (std::uint32_t r = 1; r < dta.data.rows(); ++r) {
    for (const std::size_t c : columns) {
      const DtaColumn& column = dta.metadata.columns[c];
      int order = 0;
      if (column.is_string) {
        order = column.strings[r - 1].compare(column.strings[r]);
      } else {
        const std::vector<double>& values = dta.data.column(dta.names[c]);
        order = values[r - 1] < values[r] ? -1 : values[r - 1] > values[r] ? 1 : 0;
      }
      // The first variable that differs settles the pair, and later ones count only on a tie: (1,
      // 9) before (2, 3) is in order.
      if (order < 0) {
        break;
      }
      if (order > 0) {
        // r counts from 0 and observations from 1, so this names the later row of the pair.
        return r + 1;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int verify(const Options& options, const std::string& plugin_file) {
  const std::string file = shown_name(options.data);
  const std::string where = options.result + " of " + file;
  require_dta_support(options.data);
  if (!is_dta_name(options.data)) {
    throw UsageError(file +
                     ": verify reads the study's .dta file, whose variable keeps the "
                     "receipt");
  }
  // With an error_code these tests return false on a failure instead of throwing, so the user gets
  // the UsageError.
  std::error_code error;
  if (!std::filesystem::exists(options.data, error)) {
    throw UsageError(file + ": no such file");
  }
  if (!std::filesystem::is_regular_file(options.data, error)) {
    throw UsageError(file + ": not a regular file; verify reads the study's .dta file");
  }
  DtaTable dta = read_dta(options.data);
  // The contents of the characteristic rbinomdev_NAME on the result variable, or nothing when it
  // has none. Only the call is required; the other entries are used when present.
  const auto receipt = [&](const std::string& name) -> std::optional<std::string> {
    for (const Characteristic& c : dta.metadata.characteristics) {
      if (c.variable == options.result && c.name == "rbinomdev_" + name) {
        return c.contents;
      }
    }
    return std::nullopt;
  };
  const auto call_text = receipt("call");
  if (!call_text) {
    throw UsageError(where +
                     ": no receipt (the characteristic rbinomdev_call that rbinomdev "
                     "writes on its result; it is kept when the data are saved)");
  }
  const ReceiptCall call = parse_call(*call_text, where);
  // The three must be numeric columns, since their values are read as doubles below.
  for (const std::string& name : {options.result, call.pvar, call.nvar}) {
    const auto at = std::find(dta.names.begin(), dta.names.end(), name);
    if (at == dta.names.end()) {
      throw UsageError(where + ": the file has no variable " + shown_text(name));
    }
    if (dta.metadata.columns[static_cast<std::size_t>(at - dta.names.begin())].is_string) {
      throw UsageError(where + ": " + shown_text(name) + " is a string variable");
    }
  }
  const auto seed = static_cast<std::uint32_t>(std::stoul(call.seed));
  const auto stream = static_cast<std::uint32_t>(std::stoul(call.stream));
  // The plug-in takes no stream number, so the seed and stream are turned into the one seed that
  // starts the stream. A stream seed in the receipt must match it digit for digit.
  const std::string start = std::to_string(stream_seed(seed, stream));
  if (receipt("stream_seed") && *receipt("stream_seed") != start) {
    throw UsageError(where + ": the receipt's stream seed " + shown_text(*receipt("stream_seed")) +
                     " is not that of seed " + call.seed + ", stream " + call.stream + " (" +
                     start + ")");
  }
  // The draws follow the order of the rows at the call.
  const std::string sorted = trimmed(receipt("sortedby").value_or(""));
  if (!sorted.empty()) {
    std::vector<std::string> by;
    for (std::size_t at = 0; at < sorted.size();) {
      // min turns npos into the end of the text, which ends the loop after the last name. Doubled
      // spaces give empty pieces, which are skipped.
      const std::size_t end = std::min(sorted.find(' ', at), sorted.size());
      if (end > at) {
        by.push_back(sorted.substr(at, end - at));
      }
      at = end + 1;
    }
    if (const auto row = first_out_of_order(dta, by)) {
      throw UsageError(where + ": the rows are not in the order of the draws, sorted by " + sorted +
                       " (observation " + std::to_string(*row) +
                       " is out of it); sort them so and save the file again");
    }
  }

  const emulated_host::Dataset& data = dta.data;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!call.range.empty()) {
    const std::size_t slash = call.range.find('/');
    const std::string first = call.range.substr(0, slash);
    // A range of one number stands for both ends: in 7 is 7/7.
    const std::string last = slash == std::string::npos ? first : call.range.substr(slash + 1);
    range = std::make_pair(range_bound(first, data.rows(), where),
                           range_bound(last, data.rows(), where));
  }
  std::optional<Condition> condition;
  if (!call.condition.empty()) {
    condition =
        Condition(call.condition, where + ": the receipt's if", [&](const std::string& name) {
          return std::find(dta.names.begin(), dta.names.end(), name) != dta.names.end();
        });
    // A string variable in the if ends the run here, before anything is drawn. This must precede
    // the move of condition into the selection below.
    for (const std::string& name : condition->columns()) {
      const auto at = std::find(dta.names.begin(), dta.names.end(), name);
      if (dta.metadata.columns[static_cast<std::size_t>(at - dta.names.begin())].is_string) {
        throw UsageError(where + ": the receipt's if reads the string variable " +
                         shown_text(name) + ", which bnlrun cannot evaluate");
      }
    }
  }

  // The call again, as the command makes it: the inputs, a result all
  // missing and the marks, with the seed of the stream.
  Selection selection(true, std::move(condition), range, data.rows());
  // Has as many rows as the file, so row r is the same observation in both. The result goes to its
  // own column k, and the stored values stay untouched for the comparison.
  emulated_host::Dataset redraw(data.rows());
  std::vector<double> call_marks = selection.marks(data, call.pvar, call.nvar);
  redraw.add_column("p", data.column(call.pvar));
  redraw.add_column("n", data.column(call.nvar));
  redraw.add_column("k");
  redraw.add_column("mark", std::move(call_marks));
  emulated_host::CallRequest request;
  request.variables = {"p", "n", "k"};
  request.if_column = "mark";
  // The stream's seed comes first and accurate after it, the order that Options::plugin_arguments
  // describes.
  request.arguments = {start};
  if (call.accurate) {
    request.arguments.push_back("accurate");
  }
  emulated_host::Plugin plugin(plugin_file);
  const emulated_host::CallResult outcome = plugin.call(redraw, request);
  // A violation counts as a failure even when the plug-in returns 0, and the values are then not
  // compared.
  if (outcome.return_code != 0 || !outcome.violations.empty()) {
    std::cerr << "bnlrun verify: the plug-in's call failed (r(" << outcome.return_code << "))\n";
    return exit_call_failed;
  }

  // The values of the call's observations; the others are the user's.
  const std::vector<double>& kept = data.column(options.result);
  const std::vector<double>& drawn = redraw.column("k");
  // Read back from redraw, because call_marks was moved into it.
  const std::vector<double>& marks = redraw.column("mark");
  std::uint64_t compared = 0;
  std::uint64_t differing = 0;
  std::optional<std::uint32_t> first;
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    if (!selected(marks[r])) {
      continue;
    }
    ++compared;
    // Feeds the tally that the report below takes its counts from, so it runs for equal and
    // differing rows alike.
    selection.count_result(marks[r], drawn[r]);
    // Compared by bits because == would take 0 and -0 as equal.
    if (emulated_host::to_bits(kept[r]) != emulated_host::to_bits(drawn[r])) {
      ++differing;
      if (!first) {
        first = r;
      }
    }
  }
  const Tally& tally = selection.tally();
  // A difference is reported even under quiet, which silences only the report of equality and its
  // note.
  if (first) {
    std::cout << "bnlrun verify: " << where << " DIFFERS from its redraw by " << *call_text
              << ": first at observation " << *first + 1 << " (" << format_value(kept[*first])
              << " in the file, " << format_value(drawn[*first]) << " redrawn); " << differing
              << " of the " << compared << " observations of the call differ\n";
    return exit_differs;
  }
  if (!options.quiet) {
    std::cout << "bnlrun verify: " << where << " is EQUAL to its redraw by " << *call_text << ": "
              << compared << " observations of the call, " << tally.drawn << " deviates drawn, "
              << compared - tally.values << " missing";
    const auto version = receipt("version");
    const auto platform = receipt("platform");
    if (version || platform) {
      std::cout << " (drawn by version " << version.value_or("?") << " on "
                << platform.value_or("?") << ")";
    }
    std::cout << '\n';
    const auto recorded = receipt("drawn");
    // A differing count is only a note: the values were equal, so the status stays 0.
    if (recorded && *recorded != std::to_string(tally.drawn)) {
      std::cout << "note: the receipt counts " << *recorded << " deviates drawn\n";
    }
  }
  return 0;
}

}  // namespace runner
