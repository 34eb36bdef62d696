// bnlrun: loads the plug-in into the emulated host, performs one plug-in
// call on a CSV table or a .dta file and writes the table back out.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "condition.h"
#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"
#include "errors.h"
#include "file_io.h"
#include "options.h"
#include "progress.h"
#include "shown_text.h"
#include "verify.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using emulated_host::Dataset;
using runner::InputError;
using runner::Options;
using runner::Progress;
using runner::shown_name;
using runner::shown_text;
using runner::UsageError;

fs::path executable_directory(const char* argv0) {
#if defined(_WIN32)
  char buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    return fs::path(std::string(buffer, length)).parent_path();
  }
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    return self.parent_path();
  }
#endif
  return fs::absolute(argv0).parent_path();
}

// An observation number of the range: a whole number from 1 to the number of
// observations, or f and l for the first and the last.
std::uint32_t parse_bound(const std::string& text, std::uint32_t rows) {
  if (text == "f" || text == "F") {
    return 1;
  }
  if (text == "l" || text == "L") {
    return rows;
  }
  std::uint64_t value = 0;
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos ||
      (value = std::stoull(text)) == 0 || value > rows) {
    throw UsageError("--in: " + shown_text(text) + " is not an observation number from 1 to " +
                     std::to_string(rows));
  }
  return static_cast<std::uint32_t>(value);
}

std::pair<std::uint32_t, std::uint32_t> parse_range(const std::string& text, std::uint32_t rows) {
  const auto slash = text.find('/');
  const std::string first = text.substr(0, slash);
  const std::string last = slash == std::string::npos ? first : text.substr(slash + 1);
  const auto range = std::make_pair(parse_bound(first, rows), parse_bound(last, rows));
  if (range.first > range.second) {
    throw UsageError("--in: the first observation " + std::to_string(range.first) +
                     " lies beyond the last " + std::to_string(range.second));
  }
  return range;
}

void require_column(const std::vector<std::string>& names, const std::string& file,
                    const std::string& name, const std::string& role) {
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    // The columns the file has, the first few of them.
    std::string columns;
    const std::size_t shown = std::min<std::size_t>(names.size(), 12);
    for (std::size_t c = 0; c < shown; ++c) {
      columns += (c == 0 ? "" : ", ") + shown_text(names[c]);
    }
    if (shown < names.size()) {
      columns += ", ... (" + std::to_string(names.size()) + " in all)";
    }
    throw UsageError(role + " " + shown_text(name) + ": no such column in " + file +
                     "; its columns are " + columns);
  }
}

// Whether a name can be a variable of a .dta file of format 118: valid
// UTF-8 of 1 to 32 characters (128 bytes at most), letters (any UTF-8
// letter beyond ASCII), digits and _, not starting with a digit, and not
// one of the host's reserved words.
bool is_dta_variable_name(const std::string& name) {
  static const char* const reserved[] = {
      "_all", "_b", "byte", "_coef", "_cons", "double", "float", "if",   "in",    "int",
      "long", "_n", "_N",   "_pi",   "_pred", "_rc",    "_skip", "strL", "using", "with"};
  if (name.empty() || name.size() > 128 || !runner::is_utf8(name)) {
    return false;
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if ((c & 0xC0U) == 0x80U) {
      continue;  // inside a UTF-8 sequence
    }
    ++characters;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC2;
    const bool digit = c >= '0' && c <= '9';
    if (!(letter || (digit && i > 0))) {
      return false;
    }
  }
  if (characters > 32) {
    return false;
  }
  for (const char* word : reserved) {
    if (name == word) {
      return false;
    }
  }
  return true;
}

constexpr char dta_name_rule[] =
    " cannot be a variable of a .dta file: 1 to 32 letters, digits and _ in valid UTF-8, "
    "not starting with a digit, and not a reserved word";

// PVAR, NVAR and RESULT must be names the output can hold.
void check_variable_name(const std::string& name, const std::string& role, bool dta_output) {
  if (name.empty()) {
    throw UsageError(role + " is empty; give a column name");
  }
  if (dta_output && !is_dta_variable_name(name)) {
    throw UsageError(role + " " + shown_text(name) + dta_name_rule);
  }
}

// Every variable of a .dta output: names the format holds, and no more of
// them than it holds.
void check_dta_columns(const std::vector<std::string>& names, const std::string& data_name) {
  constexpr std::size_t most_variables = 32767;  // format 118
  if (names.size() > most_variables) {
    throw UsageError(data_name + " has " + std::to_string(names.size()) +
                     " columns with RESULT; a .dta file of format 118 holds at most " +
                     std::to_string(most_variables) + " variables");
  }
  for (const std::string& name : names) {
    if (!is_dta_variable_name(name)) {
      throw UsageError("column " + shown_text(name) + " of " + data_name + dta_name_rule);
    }
  }
}

// A plug-in file is a regular file (or a link to one): a FIFO or a device
// would block the loader or feed it endless bytes.
void check_plugin_file(const fs::path& path, const std::string& given) {
  const bool named = !given.empty();
  const std::string shown = named ? "--plugin " + shown_name(given) : shown_name(path.string());
  struct stat status;
  if (::stat(path.string().c_str(), &status) != 0) {
    throw UsageError(shown + ": no such file" +
                     (named ? ""
                            : " (bnlrun loads the bnldev.plugin beside it; "
                              "name another with --plugin FILE)"));
  }
  if (!S_ISREG(status.st_mode)) {
    throw UsageError(shown + ": " + runner::file_kind(status.st_mode) + ", not a plug-in file");
  }
}

// The input as the run keeps it: a .dta table, or a CSV table with every
// cell as read.
struct InputTable {
  std::optional<runner::DtaTable> dta;
  std::optional<runner::CsvTable> csv;
  char delimiter = ',';
  Dataset& data() { return csv ? csv->data : dta->data; }
  const std::vector<std::string>& names() const { return csv ? csv->names : dta->names; }
};

// A .dta table as a CSV table: string values as they are, numbers as the
// CSV writer writes them.
runner::CsvTable as_csv(const runner::DtaTable& dta) {
  runner::CsvTable csv;
  csv.names = dta.names;
  csv.numeric.assign(dta.names.size(), false);
  csv.differing_rows.resize(dta.names.size());
  for (std::size_t c = 0; c < dta.names.size(); ++c) {
    runner::TextColumn cells;
    const runner::DtaColumn& column = dta.metadata.columns[c];
    if (column.is_string) {
      for (const std::string& text : column.strings) {
        cells.push_back(text);
      }
    } else {
      for (const double value : dta.data.column(dta.names[c])) {
        cells.push_back(runner::format_value(value));
      }
    }
    csv.cells.push_back(std::move(cells));
  }
  return csv;
}

// The call's variables of a .dta table must be numeric.
void require_numeric(const runner::DtaTable& dta, const std::string& file, const std::string& name,
                     const std::string& role) {
  for (std::size_t c = 0; c < dta.names.size(); ++c) {
    const runner::DtaColumn& column = dta.metadata.columns[c];
    if (dta.names[c] == name && column.is_string) {
      const auto first = std::find_if(column.strings.begin(), column.strings.end(),
                                      [](const std::string& text) { return !text.empty(); });
      throw UsageError(role + " " + shown_text(name) + " of " + file + " is a string variable" +
                       (first == column.strings.end()
                            ? std::string()
                            : " (observation " +
                                  std::to_string(first - column.strings.begin() + 1) + ": \"" +
                                  shown_text(*first) + "\")") +
                       "; the call's variables must be numeric");
    }
  }
}

// The call as rbinomdev would have been typed for it: its receipt's
// rbinomdev_call (and label).
std::string command_call(const Options& options) {
  std::string call = "rbinomdev " + options.pvar + " " + options.nvar;
  if (!options.if_condition.empty()) {
    call += " if " + options.if_condition;
  }
  if (!options.in_range.empty()) {
    call += " in " + options.in_range;
  }
  call += ", seed(" + *options.seed + ")";
  if (options.stream) {
    call += " stream(" + *options.stream + ")";
  }
  if (options.accurate) {
    call += " accurate";
  }
  return call;
}

// How RESULT was drawn, for a note of the .dta file it is written to.
std::string drawing_note(const Options& options) {
  std::string note = options.result + ": binomial deviates of " + options.pvar + " and " +
                     options.nvar + " drawn by bnlrun " + BNLRUN_VERSION +
                     " with the bnldev plug-in";
  if (options.command_form()) {
    return note + ", as " + command_call(options);
  }
  if (options.seed) {
    note += ", seed " + *options.seed;
  }
  if (!options.arguments.empty()) {
    note += options.seed ? ", and the plug-in arguments" : ", the plug-in arguments";
    for (const std::string& argument : options.arguments) {
      note += " \"" + argument + "\"";
    }
  }
  if (!options.seed && options.arguments.empty()) {
    note += ", the default seed -999";
  }
  if (!options.if_condition.empty()) {
    note += ", if " + options.if_condition;
  }
  if (!options.in_range.empty()) {
    note += ", in " + options.in_range;
  }
  return note;
}

// Whether a note of the data is one that bnlrun wrote about RESULT, which a
// new draw into RESULT replaces.
bool is_drawing_note(const std::string& note, const std::string& result) {
  const std::string start = result + ": binomial deviates of ";
  return note.compare(0, start.size(), start) == 0 &&
         note.find(" drawn by bnlrun ") != std::string::npos;
}

// The platform, as the receipt's rbinomdev_platform names it.
std::string platform_text() {
#if defined(_WIN32)
  const char* os = "Windows";
#elif defined(__APPLE__)
  const char* os = "MacOSX";
#else
  const char* os = "Unix";
#endif
#if defined(__x86_64__) || defined(_M_X64)
  const char* machine = "x86-64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  const char* machine = "arm64";
#elif defined(__i386__) || defined(_M_IX86)
  const char* machine = "x86";
#else
  const char* machine = "other";
#endif
  return std::string(os) + " " + machine + ", " + std::to_string(8 * sizeof(void*)) +
         "-bit, bnlrun " + BNLRUN_VERSION;
}

// The date and time as the host writes them, 4 Jan 2027 09:12:01.
std::string current_date() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#if defined(_WIN32)
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%d %s %d %02d:%02d:%02d", parts.tm_mday,
                months[parts.tm_mon % 12], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                parts.tm_sec);
  return text;
}

// The receipt that rbinomdev writes on its result, for a call in the
// command's form.
std::vector<runner::Characteristic> receipt(const Options& options, const std::string& label,
                                            const runner::Tally& tally) {
  const std::string methods = options.accurate ? "accurate" : "default";
  const std::string stream = options.stream.value_or("0");
  const std::string start = options.plugin_arguments().front();
  std::vector<runner::Characteristic> all;
  const auto add = [&](const std::string& name, const std::string& value) {
    all.push_back({options.result, "rbinomdev_" + name, value});
  };
  add("label", label);
  add("call", command_call(options));
  add("version", BNLRUN_VERSION);
  add("seed", *options.seed);
  add("stream", stream);
  add("stream_seed", start);
  add("methods", methods);
  add("platform", platform_text());
  add("sortedby", "");
  add("drawn", std::to_string(tally.drawn));
  add("date", current_date());
  return all;
}

// A variable label holds 80 characters: the call cut there, by characters.
std::string label_text(const std::string& call) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < call.size(); ++i) {
    if ((static_cast<unsigned char>(call[i]) & 0xC0U) != 0x80U && ++characters > 80) {
      return call.substr(0, i);
    }
  }
  return call;
}

// Whether a characteristic is one of the data's notes, note0 (their count)
// among them.
bool is_data_note(const runner::Characteristic& c) {
  return c.variable == "_dta" && c.name.size() > 4 && c.name.size() <= 13 &&
         c.name.compare(0, 4, "note") == 0 &&
         c.name.find_first_not_of("0123456789", 4) == std::string::npos;
}

// Amends the metadata of a .dta output (`names`: its variables, RESULT
// among them): the characteristics of the input kept in their order, but
// the receipt of an earlier draw into RESULT, and its notes replaced by
// this one's (the other notes then renumbered from 1 in their places, with
// their count in _dta[note0], as the host keeps them). In the command's
// form, RESULT's label becomes the call where the user has none (or has
// the one an earlier draw gave it); that label, for the receipt, or
// nothing.
std::string amend_dta_metadata(runner::DtaMetadata& metadata, const std::vector<std::string>& names,
                               const Options& options) {
  std::vector<runner::Characteristic>& all = metadata.characteristics;
  std::optional<std::string> earlier_label;
  const bool earlier_note = std::any_of(all.begin(), all.end(), [&](const auto& c) {
    return is_data_note(c) && c.name != "note0" && is_drawing_note(c.contents, options.result);
  });
  std::vector<runner::Characteristic> kept;
  std::optional<std::size_t> count_at;
  std::uint64_t count = 0;
  for (runner::Characteristic& c : all) {
    if (c.variable == options.result && c.name.rfind("rbinomdev_", 0) == 0) {
      if (c.name == "rbinomdev_label") {
        earlier_label = c.contents;
      }
      continue;
    }
    if (earlier_note && is_data_note(c)) {
      if (c.name == "note0") {
        count_at = kept.size();
      } else if (is_drawing_note(c.contents, options.result)) {
        continue;
      } else {
        c.name = "note" + std::to_string(++count);
      }
    }
    kept.push_back(std::move(c));
  }
  if (count_at) {
    kept[*count_at].contents = std::to_string(count);
  }
  all = std::move(kept);
  // (Notes the library read where the characteristics are not read.)
  std::vector<std::string>& pending = metadata.notes;
  pending.erase(std::remove_if(
                    pending.begin(), pending.end(),
                    [&](const std::string& note) { return is_drawing_note(note, options.result); }),
                pending.end());
  pending.push_back(drawing_note(options));
  if (!options.command_form()) {
    return "";
  }
  const auto at = std::find(names.begin(), names.end(), options.result);
  runner::DtaColumn& column = metadata.columns[static_cast<std::size_t>(at - names.begin())];
  if (column.label.empty() || (earlier_label && column.label == *earlier_label)) {
    column.label = label_text(command_call(options));
  }
  return column.label;
}

// A DATA that names nothing is refused with what DATA may be.
void check_data_exists(const std::string& name) {
  if (name != "-" && !fs::exists(fs::symlink_status(name))) {
    throw InputError(shown_name(name) + ": cannot open: " + std::strerror(ENOENT) +
                     "; DATA is a CSV file, a .dta file, or - for standard input");
  }
}

// The --if condition, parsed before any work; every name in it but _n and
// _N is a column, checked once the columns are known.
std::optional<runner::Condition> parse_condition(const Options& options) {
  if (options.if_condition.empty()) {
    return std::nullopt;
  }
  return runner::Condition(options.if_condition, "--if",
                           [](const std::string& name) { return name != "_n" && name != "_N"; });
}

// The call's columns, read as numbers: the variables and the columns of the
// condition.
std::vector<std::string> numeric_columns(const Options& options,
                                         const std::optional<runner::Condition>& condition) {
  std::vector<std::string> numeric = {options.pvar, options.nvar, options.result};
  if (condition) {
    for (const std::string& name : condition->columns()) {
      if (std::find(numeric.begin(), numeric.end(), name) == numeric.end()) {
        numeric.push_back(name);
      }
    }
  }
  return numeric;
}

// The columns a call reads, which the file must have.
void require_call_columns(const std::vector<std::string>& names, const std::string& data_name,
                          const Options& options,
                          const std::optional<runner::Condition>& condition) {
  require_column(names, data_name, options.pvar, "PVAR");
  require_column(names, data_name, options.nvar, "NVAR");
  if (condition) {
    for (const std::string& name : condition->columns()) {
      require_column(names, data_name, name, "--if: column");
    }
  }
  // As the command's generate(): a RESULT that the data have is changed
  // only when asked for.
  if (!options.replace && std::find(names.begin(), names.end(), options.result) != names.end()) {
    throw UsageError("RESULT " + shown_text(options.result) + " is a column of " + data_name +
                     "; --replace lets the call change it in the selected observations, or "
                     "name a new column");
  }
}

// The lines about the options and the data, and the counts at the end, on
// standard error. --quiet leaves out the notes and the counts; warnings
// stay.
void show_lines(const std::vector<std::string>& lines, const Options& options) {
  bool in_note = false;
  for (const std::string& line : lines) {
    if (line.rfind("  ", 0) != 0) {
      in_note = line.rfind("note:", 0) == 0;
    }
    if (!(options.quiet && in_note)) {
      std::cerr << line << '\n';
    }
  }
}

void show_summary(const runner::Tally& tally, const Options& options) {
  if (options.quiet || !options.command_form()) {
    return;
  }
  const std::uint64_t missing = tally.selected - tally.values;
  std::cerr << "bnlrun: " << tally.values << (tally.values == 1 ? " deviate" : " deviates")
            << " drawn, " << missing << " missing (seed " << *options.seed;
  if (options.stream) {
    std::cerr << ", stream " << *options.stream << " (its seed "
              << options.plugin_arguments().front() << ")";
  }
  std::cerr << ", " << (options.accurate ? "accurate" : "default") << " methods)\n";
}

// The selection of the call that the options ask for.
runner::Selection make_selection(
    const Options& options, std::optional<runner::Condition> condition,
    const std::optional<std::pair<std::uint32_t, std::uint32_t>>& range, std::uint32_t rows) {
  return runner::Selection(options.command_form(), std::move(condition), range, rows);
}

// The mark column of a call, which no table's column can be named.
const std::string mark_column = std::string("\x01mark");

// A streamed table's rows with the call's mark beside each: marked as they
// are read, and, as they are written, a missing result where the command
// gives one without a draw.
class MarkedRows : public emulated_host::RowSource {
 public:
  MarkedRows(emulated_host::RowSource& inner, const std::vector<std::string>& names,
             const Options& options, runner::Selection& selection)
      : inner_(inner), width_(names.size()), selection_(selection) {
    const auto index = [&](const std::string& name) {
      return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    p_ = index(options.pvar);
    n_ = index(options.nvar);
    result_ = index(options.result);
    for (const std::string& name : selection.columns()) {
      condition_columns_.push_back(index(name));
    }
    condition_values_.resize(condition_columns_.size());
  }

  std::size_t read_rows(double* values, std::size_t count) override {
    scratch_.resize(count * width_);
    const std::size_t read = inner_.read_rows(scratch_.data(), count);
    for (std::size_t r = 0; r < read; ++r) {
      const double* row = &scratch_[r * width_];
      double* out = values + r * (width_ + 1);
      std::copy(row, row + width_, out);
      for (std::size_t c = 0; c < condition_columns_.size(); ++c) {
        condition_values_[c] = row[condition_columns_[c]];
      }
      out[width_] = selection_.mark(++read_, row[p_], row[n_], condition_values_.data());
    }
    return read;
  }

  bool full() const override { return inner_.full(); }

  void write_rows(const double* values, std::size_t count) override {
    scratch_.resize(count * width_);
    for (std::size_t r = 0; r < count; ++r) {
      const double* row = values + r * (width_ + 1);
      double* out = &scratch_[r * width_];
      std::copy(row, row + width_, out);
      const double mark = row[width_];
      if (emulated_host::is_missing(mark)) {
        out[result_] = emulated_host::system_missing();
      }
      selection_.count_result(mark, out[result_]);
    }
    inner_.write_rows(scratch_.data(), count);
  }

 private:
  emulated_host::RowSource& inner_;
  std::size_t width_;
  runner::Selection& selection_;
  std::size_t p_ = 0, n_ = 0, result_ = 0;
  std::vector<std::size_t> condition_columns_;
  std::vector<double> condition_values_;
  std::vector<double> scratch_;
  std::uint32_t read_ = 0;
};

// The input table: CSV, or a .dta file by its name; standard input is CSV.
InputTable read_table(const Options& options, const std::optional<runner::Condition>& condition,
                      Progress& progress) {
  const std::string& name = options.data;
  InputTable table;
  check_data_exists(name);
  if (name != "-" && runner::is_dta_name(name)) {
    table.dta = runner::read_dta(name);
    return table;
  }
  runner::InputFile input(name);
  runner::CsvLimits limits;
  limits.delimiter = runner::input_delimiter(options.delimiter, name);
  table.delimiter = limits.delimiter;
  limits.progress = [&](std::uint64_t rows) { progress.count(rows, "rows"); };
  if (const auto size = input.regular_size()) {
    // A first pass counts the records, so that each column is reserved once
    // and a table that cannot fit in memory is refused before it is read.
    limits.line_estimate = runner::count_records(input, limits.delimiter);
    progress.phase("reading " + input.name(),
                   limits.line_estimate > 0 ? limits.line_estimate - 1 : 0);
    limits.text_bytes = *size;
    input.rewind();
    limits.memory = runner::available_memory().value_or(0);
  }
  try {
    table.csv =
        runner::read_csv_table(input, input.name(), limits, numeric_columns(options, condition));
    input.check_unchanged();
    return table;
  } catch (const std::bad_alloc&) {
    throw InputError(input.name() + ": too large for memory: its values do not fit");
  }
}

// The plug-in call the options ask for, on the variables named, over the
// observations marked.
emulated_host::CallRequest call_request(const Options& options,
                                        std::vector<std::string> variables) {
  emulated_host::CallRequest request;
  request.variables = std::move(variables);
  request.if_column = mark_column;
  request.arguments = options.plugin_arguments();
  return request;
}

// What the call showed, on standard error; and, when the call failed or
// made requests the host refuses, the exit status, with nothing written.
std::optional<int> call_failure(const emulated_host::CallResult& outcome, const Options& options) {
  if (!outcome.shown_text.empty() && !options.quiet) {
    std::cerr << outcome.shown_text << '\n';
  }
  if (!outcome.violations.empty()) {
    // The host would have refused these requests; the table is not what a
    // host would hold after the call, so nothing is written.
    std::cerr << "bnlrun: the plug-in made " << outcome.violations.size()
              << " request(s) the host refuses, the first a " << outcome.violations.front()
              << "; no output written\n";
    return runner::exit_refused;
  }
  if (outcome.return_code != 0) {
    std::cerr << "r(" << outcome.return_code << ");\n";
    return runner::exit_call_failed;
  }
  return std::nullopt;
}

bool standard_output_is_terminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

// The rows a streamed table's window holds: as many as their values fit in
// window_bytes, from 2 to most_window_rows. The text the reader keeps of
// them is bounded apart, by bytes (CsvLimits::held_text_bytes), so that the
// window's memory holds for a file of any shape.
constexpr std::uint64_t window_bytes = 8 << 20;
constexpr std::uint64_t most_window_rows = 65536;
// The reader's and the writer's buffers, beside the window.
constexpr std::uint64_t buffer_bytes = 2 << 16;

// Once every row has passed the call, before the output is committed: the
// stream's length checked against the counts, and the lines about the data.
void check_counts(const runner::Selection& selection, const Options& options) {
  if (options.command_form() && options.stream) {
    if (const auto refusal = runner::stream_refusal(selection.tally(), *options.stream)) {
      throw UsageError(*refusal);
    }
  }
  show_lines(runner::data_messages(selection.tally(), options.pvar, options.nvar,
                                   options.command_form(), options.stream),
             options);
}

// The plug-in's call over a stream of rows, each with its mark beside it,
// in a window of `window` rows; then the rows after the call's last one,
// which the stream writes out as it passes them (`after_rows` runs once
// they have all passed), and the lines about the data. The exit status of
// a failed call, or nothing.
template <class Stream>
std::optional<int> call_over_stream(Stream& stream, std::uint32_t rows, std::uint64_t window,
                                    const Options& options, runner::Selection& selection,
                                    const fs::path& plugin_path, Progress& progress,
                                    const std::string& output_name,
                                    const std::function<void()>& after_rows = {}) {
  MarkedRows marked(stream, stream.value_names(), options, selection);
  std::vector<std::string> table_names = stream.value_names();
  table_names.push_back(mark_column);
  emulated_host::StreamedTable table(marked, table_names, rows, static_cast<std::uint32_t>(window));
  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(rows) + " observations", rows);
  const emulated_host::CallResult outcome =
      plugin.call(table, call_request(options, {options.pvar, options.nvar, options.result}));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return status;
  }
  progress.phase("writing " + output_name, rows);
  table.finish();
  if (after_rows) {
    after_rows();
  }
  progress.clear();
  check_counts(selection, options);
  return std::nullopt;
}

// A CSV table to a CSV table, streamed: a first pass counts the records of
// the file (standard input and other streams are first copied to a
// temporary file, counted as they are copied), then the call reads the
// rows as it advances and each row is written once the call has passed
// it. Memory holds a window of rows, whatever the rows of the table.
int run_streamed(const Options& options, std::optional<runner::Condition> condition,
                 const fs::path& plugin_path, Progress& progress, bool to_standard_output) {
  const std::string& name = options.data;
  check_data_exists(name);
  const std::string data_name = name == "-" ? "standard input" : shown_name(name);
  progress.phase("reading " + data_name);
  const char delimiter = runner::input_delimiter(options.delimiter, name);
  auto input = std::make_unique<runner::InputFile>(name);
  std::uint64_t records = 0;
  if (input->regular_size()) {
    records = runner::count_records(*input, delimiter);
    input->rewind();
  } else {
    runner::RecordCounter counter(delimiter);
    input = runner::InputFile::spool(
        *input, [&](const char* bytes, std::size_t size) { counter.add(bytes, size); });
    records = counter.records();
  }
  // Every record after the header is an observation.
  const std::uint64_t rows = records == 0 ? 0 : records - 1;
  if (rows > INT32_MAX) {
    throw InputError(input->name() + ": more observations than the host can number");
  }
  runner::CsvLimits limits;
  limits.delimiter = delimiter;
  limits.progress = [&](std::uint64_t read) { progress.count(read, "rows"); };
  runner::CsvStream stream(*input, input->name(), limits, numeric_columns(options, condition),
                           options.result, rows);
  const std::vector<std::string>& names = stream.names();
  require_call_columns(names, data_name, options, condition);
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, static_cast<std::uint32_t>(rows));
  }
  runner::Selection selection =
      make_selection(options, std::move(condition), range, static_cast<std::uint32_t>(rows));
  // What the window holds: the values of its rows with the call's mark, and
  // the reader's text of them up to its bound.
  const std::uint64_t row_bytes = (stream.value_names().size() + 1) * sizeof(double);
  const std::uint64_t window = std::clamp<std::uint64_t>(
      std::min(window_bytes / std::max<std::uint64_t>(row_bytes, 1), rows), 2, most_window_rows);
  const std::uint64_t held = window * row_bytes + limits.held_text_bytes + buffer_bytes;
  const std::uint64_t memory = runner::available_memory().value_or(0);
  if (memory > 0 && held > memory) {
    throw InputError(input->name() + ": too large for memory: a window of " +
                     std::to_string(window) + " rows of " + std::to_string(names.size()) +
                     " columns needs " + std::to_string(held >> 20) + " MiB, and " +
                     std::to_string(memory >> 20) + " MiB are available");
  }

  runner::Output output(to_standard_output ? "-" : options.output, options.force);
  stream.start_output(
      output, runner::output_delimiter(to_standard_output ? "-" : options.output, delimiter),
      [&](std::uint64_t written) { progress.count(written, "rows"); });
  if (const auto status =
          call_over_stream(stream, static_cast<std::uint32_t>(rows), window, options, selection,
                           plugin_path, progress, output.name(), [&]() {
                             stream.check_end();
                             input->check_unchanged();
                           })) {
    return *status;
  }
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  output.commit();
  progress.clear();
  show_summary(selection.tally(), options);
  return 0;
}

// A .dta file to a CSV table or a .dta file, streamed: the file's header
// gives its observations and their layout, the call reads a range of them
// at a time as it advances, and each is written once the call has passed
// it. Memory holds a window of rows, whatever the observations of the file.
int run_dta_streamed(const Options& options, std::optional<runner::Condition> condition,
                     const fs::path& plugin_path, Progress& progress, bool to_standard_output,
                     bool dta_output) {
  const std::string data_name = shown_name(options.data);
  progress.phase("reading " + data_name);
  runner::DtaStream stream(options.data, numeric_columns(options, condition), options.result);
  const std::vector<std::string>& names = stream.names();
  require_call_columns(names, data_name, options, condition);
  const std::uint32_t rows = stream.rows();
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, rows);
  }
  if (dta_output) {
    check_dta_columns(stream.output_names(), data_name);
  }
  runner::Selection selection = make_selection(options, std::move(condition), range, rows);
  // An observation as it is held, and the call's mark beside it.
  const std::uint64_t row_bytes = stream.row_bytes() + sizeof(double);
  const std::uint64_t window = std::clamp<std::uint64_t>(
      std::min<std::uint64_t>(window_bytes / std::max<std::uint64_t>(row_bytes, 1), rows), 2,
      most_window_rows);
  const std::uint64_t held = 2 * window * row_bytes + buffer_bytes;
  const std::uint64_t memory = runner::available_memory().value_or(0);
  if (memory > 0 && held > memory) {
    throw InputError(data_name + ": too large for memory: a window of " + std::to_string(window) +
                     " observations needs " + std::to_string(held >> 20) + " MiB, and " +
                     std::to_string(memory >> 20) + " MiB are available");
  }
  runner::Output output(to_standard_output ? "-" : options.output, options.force);
  const auto written = [&](std::uint64_t count) { progress.count(count, "rows"); };
  if (dta_output) {
    runner::DtaMetadata& metadata = stream.metadata();
    const std::string label = amend_dta_metadata(metadata, stream.output_names(), options);
    if (options.command_form()) {
      // The count of deviates drawn is known once every row has been read.
      metadata.late_characteristics = [&options, &selection, label]() {
        return receipt(options, label, selection.tally());
      };
    }
    stream.start_dta(output, written);
  } else {
    stream.start_csv(
        output, runner::output_delimiter(to_standard_output ? "-" : options.output, ','), written);
  }
  if (const auto status = call_over_stream(stream, rows, window, options, selection, plugin_path,
                                           progress, output.name())) {
    return *status;
  }
  stream.finish();
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  output.commit();
  progress.clear();
  show_summary(selection.tally(), options);
  return 0;
}

// A CSV table to a .dta file, streamed: a first pass over the file (standard
// input is first copied to a temporary file) counts its records and finds
// each column's storage type and width, which the .dta header needs before
// the first observation; then the call reads the rows as it advances and
// each is written once the call has passed it.
int run_csv_to_dta(const Options& options, std::optional<runner::Condition> condition,
                   const fs::path& plugin_path, Progress& progress) {
  const std::string& name = options.data;
  check_data_exists(name);
  const std::string data_name = name == "-" ? "standard input" : shown_name(name);
  progress.phase("reading " + data_name);
  const char delimiter = runner::input_delimiter(options.delimiter, name);
  auto input = std::make_unique<runner::InputFile>(name);
  if (!input->regular_size()) {
    input = runner::InputFile::spool(*input, [](const char*, std::size_t) {});
  }
  runner::CsvSurvey survey = runner::survey_csv(*input, input->name(), delimiter);
  input->rewind();
  // A column of text beyond 2045 bytes is a strL, whose values the .dta
  // writer takes before the first observation: a second pass keeps them.
  std::vector<bool> long_text(survey.names.size(), false);
  const std::vector<std::string> call_columns = numeric_columns(options, condition);
  for (std::size_t c = 0; c < survey.names.size(); ++c) {
    long_text[c] =
        !survey.numbers[c] && survey.widest[c] > runner::widest_str &&
        std::find(call_columns.begin(), call_columns.end(), survey.names[c]) == call_columns.end();
  }
  if (std::find(long_text.begin(), long_text.end(), true) != long_text.end()) {
    survey.long_texts = runner::survey_csv(*input, input->name(), delimiter, long_text).long_texts;
    input->rewind();
  }
  if (survey.rows > INT32_MAX) {
    throw InputError(input->name() + ": more observations than the host can number");
  }
  const auto rows = static_cast<std::uint32_t>(survey.rows);
  runner::CsvLimits limits;
  limits.delimiter = delimiter;
  limits.progress = [&](std::uint64_t read) { progress.count(read, "rows"); };
  runner::CsvStream stream(*input, input->name(), limits, call_columns, options.result, rows);
  const std::vector<std::string>& names = stream.names();
  require_call_columns(names, data_name, options, condition);
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, rows);
  }
  std::vector<std::string> written = names;
  if (std::find(names.begin(), names.end(), options.result) == names.end()) {
    written.push_back(options.result);
  }
  check_dta_columns(written, data_name);
  runner::Selection selection = make_selection(options, std::move(condition), range, rows);
  const std::uint64_t row_bytes = (stream.value_names().size() + 1) * sizeof(double);
  const std::uint64_t window = std::clamp<std::uint64_t>(
      std::min<std::uint64_t>(window_bytes / std::max<std::uint64_t>(row_bytes, 1), rows), 2,
      most_window_rows);
  runner::Output output(options.output, options.force);
  // A new table: the drawing's note, and in the command's form the receipt
  // and RESULT's label.
  runner::DtaMetadata added;
  added.notes = {drawing_note(options)};
  std::string label;
  if (options.command_form()) {
    label = label_text(command_call(options));
    added.late_characteristics = [&options, &selection, label]() {
      return receipt(options, label, selection.tally());
    };
  }
  runner::DtaRowWriter writer(output, survey, stream.value_names(), options.result,
                              std::move(added), label);
  stream.start_rows(writer, [&](std::uint64_t count) { progress.count(count, "rows"); });
  if (const auto status = call_over_stream(stream, rows, window, options, selection, plugin_path,
                                           progress, output.name(), [&]() {
                                             stream.check_end();
                                             input->check_unchanged();
                                           })) {
    return *status;
  }
  writer.finish();
  output.commit();
  progress.clear();
  show_summary(selection.tally(), options);
  return 0;
}

// The plug-in file: the one named, as a path (never a name for the system's
// library search), else the bnldev.plugin beside bnlrun.
fs::path plugin_file(const Options& options, const char* argv0) {
  const fs::path path = options.plugin.empty() ? executable_directory(argv0) / "bnldev.plugin"
                                               : fs::absolute(options.plugin);
  check_plugin_file(path, options.plugin);
  return path;
}

int run(const Options& options, const char* argv0, Progress& progress) {
  if (options.verify) {
    return runner::verify(options, plugin_file(options, argv0).string());
  }
  runner::handle_signals();
  const bool to_standard_output = options.output.empty() || options.output == "-";
  const bool dta_output = !to_standard_output && runner::is_dta_name(options.output);
  // Refused before any work, rather than after the call.
  check_variable_name(options.pvar, "PVAR", dta_output);
  check_variable_name(options.nvar, "NVAR", dta_output);
  check_variable_name(options.result, "RESULT", dta_output);
  if (dta_output) {
    runner::require_dta_support(options.output);
  }
  if (!to_standard_output) {
    runner::check_output_target(options.output, options.force);
  }
  const fs::path plugin_path = plugin_file(options, argv0);
  std::optional<runner::Condition> condition = parse_condition(options);
  show_lines(runner::argument_warnings(options.command_form() ? std::vector<std::string>{}
                                                              : options.plugin_arguments()),
             options);
  // Streamed: a CSV table to either, and a .dta file that can be read a
  // range at a time; other .dta files are held whole (see docs/runner.md).
  const bool dta_input = options.data != "-" && runner::is_dta_name(options.data);
  if (!dta_output && !dta_input) {
    return run_streamed(options, std::move(condition), plugin_path, progress, to_standard_output);
  }
  if (dta_input && runner::DtaStream::streamable(options.data, numeric_columns(options, condition),
                                                 dta_output)) {
    return run_dta_streamed(options, std::move(condition), plugin_path, progress,
                            to_standard_output, dta_output);
  }
  if (!dta_input) {
    return run_csv_to_dta(options, std::move(condition), plugin_path, progress);
  }
  const std::string data_name = options.data == "-" ? "standard input" : shown_name(options.data);
  progress.phase("reading " + data_name);
  InputTable table = read_table(options, condition, progress);
  const std::vector<std::string> names = table.names();
  require_call_columns(names, data_name, options, condition);
  if (table.dta) {
    for (const auto& [name, role] :
         {std::pair{options.pvar, "PVAR"}, {options.nvar, "NVAR"}, {options.result, "RESULT"}}) {
      require_numeric(*table.dta, data_name, name, role);
    }
    if (condition) {
      for (const std::string& name : condition->columns()) {
        require_numeric(*table.dta, data_name, name, "--if: column");
      }
    }
  }
  Dataset& data = table.data();
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, data.rows());
  }
  if (const auto result = data.column_index(options.result)) {
    if (table.dta) {
      const auto at = std::find(table.dta->names.begin(), table.dta->names.end(), options.result);
      table.dta->metadata.columns[static_cast<std::size_t>(at - table.dta->names.begin())].type =
          runner::StorageType::double_type;
    }
  } else if (table.dta) {
    table.dta->add_numeric(options.result);
  } else {
    data.add_column(options.result);
  }
  if (dta_output) {
    check_dta_columns(table.dta->names, data_name);
  }

  // The call's own table, as the command makes one: the inputs, a result
  // all missing and the mark of each observation; the results go back to
  // RESULT in the selected observations only.
  runner::Selection selection = make_selection(options, std::move(condition), range, data.rows());
  Dataset call_data(data.rows());
  const std::string call_p = "\x01p", call_n = "\x01n", call_result = "\x01result";
  std::vector<double> marks = selection.marks(data, options.pvar, options.nvar);
  call_data.add_column(call_p, data.column(options.pvar));
  call_data.add_column(call_n, data.column(options.nvar));
  call_data.add_column(call_result);
  call_data.add_column(mark_column, std::move(marks));
  check_counts(selection, options);

  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(data.rows()) + " observations");
  const emulated_host::CallResult outcome =
      plugin.call(call_data, call_request(options, {call_p, call_n, call_result}));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return *status;
  }
  {
    const std::size_t result = *data.column_index(options.result);
    const std::vector<double>& drawn = call_data.column(call_result);
    const std::vector<double>& marks = call_data.column(mark_column);
    for (std::uint32_t r = 0; r < data.rows(); ++r) {
      if (runner::selected(marks[r])) {
        data.at(result, data.first_number() + r) = drawn[r];
        selection.count_result(marks[r], drawn[r]);
      }
    }
  }
  runner::Output output(to_standard_output ? "-" : options.output, options.force);
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  progress.phase("writing " + output.name(), data.rows());
  const auto written = [&](std::uint64_t rows) { progress.count(rows, "rows"); };
  const char delimiter =
      runner::output_delimiter(to_standard_output ? "-" : options.output, table.delimiter);
  if (dta_output) {
    const std::string label = amend_dta_metadata(table.dta->metadata, table.dta->names, options);
    if (options.command_form()) {
      for (runner::Characteristic& c : receipt(options, label, selection.tally())) {
        table.dta->metadata.characteristics.push_back(std::move(c));
      }
    }
    runner::write_dta(output, *table.dta);
  } else {
    if (!table.csv) {
      runner::CsvTable csv = as_csv(*table.dta);
      csv.data = std::move(table.dta->data);
      table.csv = std::move(csv);
    }
    runner::write_csv_table(output, *table.csv, table.csv->data, options.result, written,
                            delimiter);
  }
  output.commit();
  progress.clear();
  show_summary(selection.tally(), options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // The same bytes on every platform: no CR before each LF of the table or
  // of the messages.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  Options options;
  if (const auto status = runner::parse_command_line(argc, argv, options)) {
    return *status;
  }
  Progress progress(options.quiet);
  try {
    return run(options, argv[0], progress);
  } catch (const std::exception& error) {
    // Usage errors, bad input, a plug-in that does not load, memory: one
    // line each, and nothing written.
    progress.clear();
    const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    std::cerr << "bnlrun: " << (memory ? "out of memory" : error.what()) << '\n';
  }
  return runner::exit_usage;
}
