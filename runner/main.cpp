// bnlrun: loads the plug-in into the emulated host, performs one plug-in
// call on a CSV table or a .dta file and writes the table back out.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"
#include "file_io.h"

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

constexpr int exit_call_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_refused = 3;

constexpr char usage_line[] = "bnlrun [OPTIONS] DATA PVAR NVAR RESULT";

constexpr char details[] = R"(Performs one call of the binomial deviate plug-in through the emulated host,
for example: bnlrun --arg 12 examples/ten.csv p n k

DATA is a CSV file with a header line of column names, or - for standard
input. Every cell is a decimal number, empty or . (system missing), or .a to
.z (extended missing values); anything else is an error that names the file,
line and column. A DATA file whose name ends in .dta is read as the host's
own data file instead: numeric variables of any storage type, with their
missing codes, formats and labels (a string variable is an error).

The call's variable list is PVAR NVAR RESULT: the probability, the number of
trials and the result column. RESULT is created, all missing, when DATA has
no such column; otherwise its values are kept wherever the plug-in does not
store. Each --arg passes one argument to the plug-in, in order; the first is
the seed. Without --arg the call has no arguments and the plug-in shows its
seed notice.

The whole table is written as CSV to standard output (also -o -), or to FILE
with -o: written to a new file of a unique name in FILE's folder, flushed to
the disk and renamed over FILE, keeping FILE's permissions, so a failure
leaves FILE as it was. FILE must be a regular file or not exist yet: a
symbolic link, a device, a FIFO or a folder is refused (use -o - and the
shell's redirection for those). Columns are in input order with RESULT last
when new, whole numbers without a decimal point, other numbers in the
shortest form that reads back to the same double, missing values as . and
.a to .z. A FILE whose name ends in .dta is written as a .dta file (format
118): every variable keeps its storage type, format and labels, RESULT is a
double, and the missing codes are kept exactly. Text that the plug-in shows
goes to standard error, and on a terminal a progress line while a long run
reads, draws and writes.

Exit status: 0 when the call returns 0; 1 when it returns another code, which
is reported as r(CODE); on standard error with no output written; 2 for a
usage error or bad input; 3 when the plug-in made a request the host
refuses (a variable outside the call's list, an observation outside the
data), also with no output written.)";

struct Options {
  std::string plugin;
  std::vector<std::string> arguments;
  std::string if_column;
  std::string in_range;
  std::string output;
  std::string data;
  std::string pvar;
  std::string nvar;
  std::string result;
  bool in_given = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
    throw UsageError("--in: " + text + " is not an observation number from 1 to " +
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

void require_column(const Dataset& data, const std::string& file, const std::string& name,
                    const std::string& role) {
  if (!data.column_index(name)) {
    // The columns the file has, the first few of them.
    std::string columns;
    const std::size_t shown = std::min<std::size_t>(data.column_count(), 12);
    for (std::size_t c = 0; c < shown; ++c) {
      columns += (c == 0 ? "" : ", ") + runner::shown_text(data.column_name(c));
    }
    if (shown < data.column_count()) {
      columns += ", ... (" + std::to_string(data.column_count()) + " in all)";
    }
    throw UsageError(role + " " + runner::shown_text(name) + ": no such column in " + file +
                     "; its columns are " + columns);
  }
}

// Whether a name can be a variable of a .dta file of format 118: 1 to 32
// characters, letters (any UTF-8 letter beyond ASCII), digits and _, not
// starting with a digit, and not one of the host's reserved words.
bool is_dta_variable_name(const std::string& name) {
  static const char* const reserved[] = {"_all", "_b",    "byte",  "_coef", "_cons", "double",
                                         "float", "if",   "in",    "int",   "long",  "_n",
                                         "_N",    "_pi",  "_pred", "_rc",   "_skip", "strL",
                                         "using", "with"};
  if (name.empty() || name.size() > 128) {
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

// PVAR, NVAR and RESULT must be names the output can hold.
void check_variable_name(const std::string& name, const std::string& role, bool dta_output) {
  if (name.empty()) {
    throw UsageError(role + " is empty; give a column name");
  }
  if (dta_output && !is_dta_variable_name(name)) {
    throw UsageError(role + " " + runner::shown_text(name) +
                     " cannot be a variable of a .dta file: 1 to 32 letters, digits and _, "
                     "not starting with a digit, and not a reserved word");
  }
}

// A progress line on standard error while a long run reads, draws and
// writes, shown only on a terminal and only once the run has taken half a
// second; it is rubbed out before anything else is written there.
class Progress {
 public:
  Progress() : start_(std::chrono::steady_clock::now()) {
#if defined(_WIN32)
    enabled_ = _isatty(_fileno(stderr)) != 0;
#else
    enabled_ = isatty(STDERR_FILENO) != 0;
#endif
  }
  ~Progress() { clear(); }

  void phase(const std::string& what) {
    phase_ = what;
    phase_start_ = std::chrono::steady_clock::now();
    show(what + " ...", true);
  }
  void count(std::uint64_t done, const char* unit) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - phase_start_).count();
    char rate[64] = "";
    if (seconds > 0) {
      std::snprintf(rate, sizeof rate, ", %.1f M %s/s", static_cast<double>(done) / seconds / 1e6,
                    unit);
    }
    show(phase_ + ": " + std::to_string(done) + " " + unit + rate, false);
  }
  // No more lines: the table goes to the same terminal.
  void stop() {
    clear();
    enabled_ = false;
  }
  void clear() {
    if (shown_ > 0) {
      std::cerr << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
      shown_ = 0;
    }
  }

 private:
  void show(const std::string& text, bool force) {
    if (!enabled_) {
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::milliseconds(500) ||
        (!force && now - last_ < std::chrono::milliseconds(200))) {
      return;
    }
    last_ = now;
    const std::string line = "bnlrun: " + text;
    std::cerr << '\r' << line;
    if (line.size() < shown_) {
      std::cerr << std::string(shown_ - line.size(), ' ');
    }
    std::cerr << std::flush;
    shown_ = std::max(shown_, line.size());
  }

  bool enabled_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point phase_start_;
  std::chrono::steady_clock::time_point last_;
  std::string phase_;
  std::size_t shown_ = 0;
};

// The first option on the command line that bnlrun does not have, if any:
// named on its own rather than left to the parser, which would report the
// arguments around it as unexpected.
std::optional<std::string> unknown_option(int argc, char** argv) {
  static const char* const with_value[] = {"--plugin", "--arg", "--if", "--in", "-o", "--output"};
  static const char* const flags[] = {"-h", "--help", "--version"};
  for (int i = 1; i < argc; ++i) {
    const std::string token = argv[i];
    if (token == "--") {
      break;
    }
    if (token.size() < 2 || token[0] != '-') {
      continue;
    }
    const std::string name = token.substr(0, token.find('='));
    bool known = false;
    for (const char* option : with_value) {
      if (name == option) {
        known = true;
        if (name == token) {
          ++i;  // its value, which may start with - (--arg -12)
        }
      }
    }
    for (const char* flag : flags) {
      known = known || token == flag;
    }
    if (!known && token.rfind("-o", 0) == 0 && token.rfind("--", 0) != 0) {
      known = true;  // -oFILE
    }
    if (!known) {
      return token;
    }
  }
  return std::nullopt;
}

// The input table: CSV, or a .dta file by its name; standard input is CSV.
runner::DtaTable read_table(const std::string& name, Progress& progress) {
  if (name != "-" && !fs::exists(fs::symlink_status(name))) {
    throw runner::InputError(name + ": cannot open: " + std::strerror(ENOENT) +
                             "; DATA is a CSV file, a .dta file, or - for standard input");
  }
  if (name != "-" && runner::is_dta_name(name)) {
    return runner::read_dta(name);
  }
  runner::InputFile input(name);
  runner::CsvLimits limits;
  limits.progress = [&](std::uint64_t rows) { progress.count(rows, "rows"); };
  if (input.regular_size()) {
    // A first pass counts the lines, so that each column is reserved once
    // and a table that cannot fit in memory is refused before it is read.
    limits.line_estimate = runner::count_lines(input);
    input.rewind();
    limits.memory = runner::available_memory().value_or(0);
  }
  try {
    runner::DtaTable table{runner::read_csv(input, input.name(), limits), {}};
    table.metadata.columns.resize(table.data.column_count());
    return table;
  } catch (const std::bad_alloc&) {
    throw runner::InputError(input.name() + ": too large for memory: its values do not fit");
  }
}

int run(const Options& options, const char* argv0, Progress& progress) {
  const bool to_standard_output = options.output.empty() || options.output == "-";
  const bool dta_output = !to_standard_output && runner::is_dta_name(options.output);
  // Refused before any work, rather than after the call.
  check_variable_name(options.pvar, "PVAR", dta_output);
  check_variable_name(options.nvar, "NVAR", dta_output);
  check_variable_name(options.result, "RESULT", dta_output);
  if (options.in_given && options.in_range.empty()) {
    throw UsageError("--in is empty; give FIRST/LAST, such as 1/100 or f/l");
  }
  if (dta_output) {
    runner::require_dta_support(options.output);
  }
  if (!to_standard_output) {
    runner::check_output_target(options.output);
  }
  // A plug-in named on the command line is a path, never a name for the
  // system's library search.
  const fs::path plugin_path = options.plugin.empty()
                                   ? executable_directory(argv0) / "bnldev.plugin"
                                   : fs::absolute(options.plugin);
  if (!fs::exists(plugin_path)) {
    throw UsageError((options.plugin.empty() ? plugin_path.string() : "--plugin " + options.plugin) +
                     ": no such file" +
                     (options.plugin.empty() ? " (bnlrun loads the bnldev.plugin beside it; "
                                               "name another with --plugin FILE)"
                                             : ""));
  }
  const std::string data_name = options.data == "-" ? "standard input" : options.data;
  progress.phase("reading " + data_name);
  runner::DtaTable table = read_table(options.data, progress);
  Dataset& data = table.data;
  require_column(data, data_name, options.pvar, "PVAR");
  require_column(data, data_name, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(data, data_name, options.if_column, "--if");
  }
  std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  if (!options.in_range.empty()) {
    range = parse_range(options.in_range, data.rows());
  }
  if (const auto result = data.column_index(options.result)) {
    table.metadata.columns[*result].type = runner::StorageType::double_type;
  } else {
    data.add_column(options.result);
    table.metadata.columns.emplace_back();
  }

  emulated_host::Plugin plugin(plugin_path.string());

  emulated_host::CallRequest request;
  request.variables = {options.pvar, options.nvar, options.result};
  request.if_column = options.if_column;
  request.in_range = range;
  request.arguments = options.arguments;
  progress.phase("drawing deviates for " + std::to_string(data.rows()) + " observations");
  const emulated_host::CallResult outcome = plugin.call(data, request);
  progress.clear();
  if (!outcome.shown_text.empty()) {
    std::cerr << outcome.shown_text << '\n';
  }
  if (!outcome.violations.empty()) {
    // The host would have refused these requests; the table is not what a
    // host would hold after the call, so nothing is written.
    std::cerr << "bnlrun: the plug-in made " << outcome.violations.size()
              << " request(s) the host refuses, the first a " << outcome.violations.front()
              << "; no output written\n";
    return exit_refused;
  }
  if (outcome.return_code != 0) {
    std::cerr << "r(" << outcome.return_code << ");\n";
    return exit_call_failed;
  }
  runner::Output output(to_standard_output ? "-" : options.output);
#if defined(_WIN32)
  const bool table_on_terminal = to_standard_output && _isatty(_fileno(stdout)) != 0;
#else
  const bool table_on_terminal = to_standard_output && isatty(STDOUT_FILENO) != 0;
#endif
  if (table_on_terminal) {
    progress.stop();
  }
  progress.phase("writing " + output.name());
  if (dta_output) {
    runner::write_dta(output, table);
  } else {
    runner::write_csv(output, data, [&](std::uint64_t rows) { progress.count(rows, "rows"); });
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
  // The help starts with the usage line; the details follow the options.
  CLI::App app{"", "bnlrun"};
  app.footer(details);
  app.set_version_flag("--version", std::string("bnlrun ") + BNLRUN_VERSION,
                       "Print the version of bnlrun and its package, and exit");
  // Options are written --name on every platform; a DATA path such as
  // /data/x.csv is never taken for a Windows-style /option.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(24);
  app.add_option("--plugin", options.plugin,
                 "Plug-in file to load (default: bnldev.plugin next to bnlrun)");
  app.add_option("--arg", options.arguments, "One plug-in argument; repeat for more")
      ->allow_extra_args(false);
  app.add_option("--if", options.if_column,
                 "Select observations where COLUMN is non-zero and not missing");
  app.add_option("--in", options.in_range,
                 "Observation range FIRST/LAST, 1-based and inclusive (f and l allowed)")
      ->each([&](const std::string&) { options.in_given = true; });
  app.add_option("-o,--output", options.output, "Write the table to FILE (.dta by its name; - for stdout)");
  app.add_option("DATA", options.data, "CSV file, .dta file, or - for standard input (CSV)")->required();
  app.add_option("PVAR", options.pvar, "Column of success probabilities")->required();
  app.add_option("NVAR", options.nvar, "Column of numbers of trials")->required();
  app.add_option("RESULT", options.result, "Column that receives the deviates")->required();

  if (argc == 1) {
    std::cerr << "bnlrun: give a data file and three of its columns: " << usage_line
              << " (for example: bnlrun --arg 12 examples/ten.csv p n k; bnlrun --help "
                 "tells more)\n";
    return exit_usage;
  }
  const bool asks_for_help_or_version = [&] {
    for (int i = 1; i < argc; ++i) {
      const std::string token = argv[i];
      if (token == "-h" || token == "--help" || token == "--version") {
        return true;
      }
    }
    return false;
  }();
  if (const auto unknown = unknown_option(argc, argv); unknown && !asks_for_help_or_version) {
    std::cerr << "bnlrun: unknown option " << *unknown
              << (unknown->find("seed") != std::string::npos
                      ? " (the seed is the first --arg, as in --arg 12)"
                      : "")
              << "; bnlrun --help lists the options\n";
    return exit_usage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    std::cerr << "bnlrun: " << error.what() << "; usage: " << usage_line
              << " (bnlrun --help tells more)\n";
    return exit_usage;
  }

  Progress progress;
  try {
    return run(options, argv[0], progress);
  } catch (const UsageError& error) {
    progress.clear();
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const runner::InputError& error) {
    progress.clear();
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const emulated_host::LoadError& error) {
    progress.clear();
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const std::bad_alloc&) {
    progress.clear();
    std::cerr << "bnlrun: out of memory\n";
  } catch (const std::exception& error) {
    progress.clear();
    std::cerr << "bnlrun: " << error.what() << '\n';
  }
  return exit_usage;
}
