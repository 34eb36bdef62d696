// bnlrun: loads the plug-in into the emulated host, performs one plug-in
// call on a CSV table or a .dta file and writes the table back out.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"
#include "errors.h"
#include "file_io.h"
#include "options.h"
#include "progress.h"
#include "shown_text.h"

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

// How RESULT was drawn, for a note of the .dta file it is written to.
std::string drawing_note(const Options& options) {
  std::string note = options.result + ": binomial deviates of " + options.pvar + " and " +
                     options.nvar + " drawn by bnlrun " + BNLRUN_VERSION +
                     " with the bnldev plug-in";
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
  if (!options.if_column.empty()) {
    note += ", if " + options.if_column;
  }
  if (!options.in_range.empty()) {
    note += ", in " + options.in_range;
  }
  return note;
}

// A DATA that names nothing is refused with what DATA may be.
void check_data_exists(const std::string& name) {
  if (name != "-" && !fs::exists(fs::symlink_status(name))) {
    throw InputError(shown_name(name) + ": cannot open: " + std::strerror(ENOENT) +
                     "; DATA is a CSV file, a .dta file, or - for standard input");
  }
}

// The call's columns, read as numbers.
std::vector<std::string> numeric_columns(const Options& options) {
  std::vector<std::string> numeric = {options.pvar, options.nvar, options.result};
  if (!options.if_column.empty()) {
    numeric.push_back(options.if_column);
  }
  return numeric;
}

// The input table: CSV, or a .dta file by its name; standard input is CSV.
InputTable read_table(const Options& options, Progress& progress) {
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
    limits.text_bytes = *size;
    input.rewind();
    limits.memory = runner::available_memory().value_or(0);
  }
  try {
    table.csv = runner::read_csv_table(input, input.name(), limits, numeric_columns(options));
    input.check_unchanged();
    return table;
  } catch (const std::bad_alloc&) {
    throw InputError(input.name() + ": too large for memory: its values do not fit");
  }
}

// The plug-in call the options ask for, over the observations in range.
emulated_host::CallRequest call_request(
    const Options& options, const std::optional<std::pair<std::uint32_t, std::uint32_t>>& range) {
  emulated_host::CallRequest request;
  request.variables = {options.pvar, options.nvar, options.result};
  request.if_column = options.if_column;
  request.in_range = range;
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

// A CSV table to a CSV table, streamed: a first pass counts the records of
// the file (standard input and other streams are first copied to a
// temporary file, counted as they are copied), then the call reads the
// rows as it advances and each row is written once the call has passed
// it. Memory holds a window of rows, whatever the rows of the table.
int run_streamed(const Options& options, const fs::path& plugin_path, Progress& progress,
                 bool to_standard_output) {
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
  runner::CsvStream stream(*input, input->name(), limits, numeric_columns(options), options.result,
                           rows);
  const std::vector<std::string>& names = stream.names();
  require_column(names, data_name, options.pvar, "PVAR");
  require_column(names, data_name, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(names, data_name, options.if_column, "--if");
  }
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, static_cast<std::uint32_t>(rows));
  }
  // What the window holds: the values of its rows, and the reader's text of
  // them up to its bound.
  const std::uint64_t row_bytes = stream.value_names().size() * sizeof(double);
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
  emulated_host::StreamedTable table(stream, stream.value_names(), static_cast<std::uint32_t>(rows),
                                     static_cast<std::uint32_t>(window));
  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(rows) + " observations");
  const emulated_host::CallResult outcome = plugin.call(table, call_request(options, range));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return *status;
  }
  progress.phase("writing " + output.name());
  table.finish();
  stream.check_end();
  input->check_unchanged();
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  output.commit();
  progress.clear();
  return 0;
}

// A .dta file to a CSV table or a .dta file, streamed: the file's header
// gives its observations and their layout, the call reads a range of them
// at a time as it advances, and each is written once the call has passed
// it. Memory holds a window of rows, whatever the observations of the file.
int run_dta_streamed(const Options& options, const fs::path& plugin_path, Progress& progress,
                     bool to_standard_output, bool dta_output) {
  const std::string data_name = shown_name(options.data);
  progress.phase("reading " + data_name);
  runner::DtaStream stream(options.data, numeric_columns(options), options.result);
  const std::vector<std::string>& names = stream.names();
  require_column(names, data_name, options.pvar, "PVAR");
  require_column(names, data_name, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(names, data_name, options.if_column, "--if");
  }
  const std::uint32_t rows = stream.rows();
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, rows);
  }
  if (dta_output) {
    std::vector<std::string> written = names;
    if (std::find(names.begin(), names.end(), options.result) == names.end()) {
      written.push_back(options.result);
    }
    check_dta_columns(written, data_name);
  }
  const std::uint64_t row_bytes = stream.row_bytes();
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
    stream.start_dta(output, {drawing_note(options)}, written);
  } else {
    stream.start_csv(
        output, runner::output_delimiter(to_standard_output ? "-" : options.output, ','), written);
  }
  emulated_host::StreamedTable table(stream, stream.value_names(), rows,
                                     static_cast<std::uint32_t>(window));
  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(rows) + " observations");
  const emulated_host::CallResult outcome = plugin.call(table, call_request(options, range));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return *status;
  }
  progress.phase("writing " + output.name());
  table.finish();
  stream.finish();
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  output.commit();
  progress.clear();
  return 0;
}

// A CSV table to a .dta file, streamed: a first pass over the file (standard
// input is first copied to a temporary file) counts its records and finds
// each column's storage type and width, which the .dta header needs before
// the first observation; then the call reads the rows as it advances and
// each is written once the call has passed it.
int run_csv_to_dta(const Options& options, const fs::path& plugin_path, Progress& progress) {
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
  const std::vector<std::string> call_columns = numeric_columns(options);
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
  runner::CsvStream stream(*input, input->name(), limits, numeric_columns(options), options.result,
                           rows);
  const std::vector<std::string>& names = stream.names();
  require_column(names, data_name, options.pvar, "PVAR");
  require_column(names, data_name, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(names, data_name, options.if_column, "--if");
  }
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, rows);
  }
  std::vector<std::string> written = names;
  if (std::find(names.begin(), names.end(), options.result) == names.end()) {
    written.push_back(options.result);
  }
  check_dta_columns(written, data_name);
  const std::uint64_t row_bytes = stream.value_names().size() * sizeof(double);
  const std::uint64_t window = std::clamp<std::uint64_t>(
      std::min<std::uint64_t>(window_bytes / std::max<std::uint64_t>(row_bytes, 1), rows), 2,
      most_window_rows);
  runner::Output output(options.output, options.force);
  runner::DtaRowWriter writer(output, survey, stream.value_names(), options.result,
                              {drawing_note(options)});
  stream.start_rows(writer, [&](std::uint64_t count) { progress.count(count, "rows"); });
  emulated_host::StreamedTable table(stream, stream.value_names(), rows,
                                     static_cast<std::uint32_t>(window));
  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(rows) + " observations");
  const emulated_host::CallResult outcome = plugin.call(table, call_request(options, range));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return *status;
  }
  progress.phase("writing " + output.name());
  table.finish();
  stream.check_end();
  input->check_unchanged();
  writer.finish();
  output.commit();
  progress.clear();
  return 0;
}

int run(const Options& options, const char* argv0, Progress& progress) {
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
  // A plug-in named on the command line is a path, never a name for the
  // system's library search.
  const fs::path plugin_path = options.plugin.empty()
                                   ? executable_directory(argv0) / "bnldev.plugin"
                                   : fs::absolute(options.plugin);
  check_plugin_file(plugin_path, options.plugin);
  // A CSV table to a CSV table is streamed; a .dta file on either side is
  // held whole (see docs/runner.md).
  if (!dta_output && (options.data == "-" || !runner::is_dta_name(options.data))) {
    return run_streamed(options, plugin_path, progress, to_standard_output);
  }
  if (options.data != "-" && runner::is_dta_name(options.data) &&
      runner::DtaStream::streamable(options.data, numeric_columns(options), dta_output)) {
    return run_dta_streamed(options, plugin_path, progress, to_standard_output, dta_output);
  }
  if (dta_output && (options.data == "-" || !runner::is_dta_name(options.data))) {
    return run_csv_to_dta(options, plugin_path, progress);
  }
  const std::string data_name = options.data == "-" ? "standard input" : shown_name(options.data);
  progress.phase("reading " + data_name);
  InputTable table = read_table(options, progress);
  const std::vector<std::string> names = table.names();
  require_column(names, data_name, options.pvar, "PVAR");
  require_column(names, data_name, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(names, data_name, options.if_column, "--if");
  }
  if (table.dta) {
    for (const auto& [name, role] : {std::pair{options.pvar, "PVAR"},
                                     {options.nvar, "NVAR"},
                                     {options.result, "RESULT"},
                                     {options.if_column, "--if"}}) {
      require_numeric(*table.dta, data_name, name, role);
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

  emulated_host::Plugin plugin(plugin_path.string());
  progress.phase("drawing deviates for " + std::to_string(data.rows()) + " observations");
  const emulated_host::CallResult outcome = plugin.call(data, call_request(options, range));
  progress.clear();
  if (const auto status = call_failure(outcome, options)) {
    return *status;
  }
  runner::Output output(to_standard_output ? "-" : options.output, options.force);
  if (to_standard_output && standard_output_is_terminal()) {
    progress.stop();
  }
  progress.phase("writing " + output.name());
  const auto written = [&](std::uint64_t rows) { progress.count(rows, "rows"); };
  const char delimiter =
      runner::output_delimiter(to_standard_output ? "-" : options.output, table.delimiter);
  if (dta_output) {
    table.dta->metadata.notes.push_back(drawing_note(options));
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
