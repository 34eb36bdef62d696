// bnlrun: loads the plug-in into the emulated host, performs one plug-in
// call on a CSV table or a .dta file and writes the table back out.

#include <CLI/CLI.hpp>

#include <cerrno>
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
#endif

namespace {

namespace fs = std::filesystem;
using emulated_host::Dataset;

constexpr int exit_call_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_refused = 3;

constexpr char description[] = R"(Performs one call of the binomial deviate plug-in through the emulated host.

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
shell's redirection for those). Columns in input order with RESULT last when new, whole numbers
without a decimal point, other numbers in the shortest form that reads back
to the same double, missing values as . and .a to .z. A FILE whose name ends
in .dta is written as a .dta file (format 118): every variable keeps its
storage type, format and labels, RESULT is a double, and the missing codes
are kept exactly. Text that the plug-in shows goes to standard error.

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

void require_column(const Dataset& data, const std::string& name, const std::string& role) {
  if (!data.column_index(name)) {
    throw UsageError(role + " " + name + ": no such column in the data");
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

// The input table: CSV, or a .dta file by its name; standard input is CSV.
runner::DtaTable read_table(const std::string& name) {
  if (name != "-" && runner::is_dta_name(name)) {
    return runner::read_dta(name);
  }
  runner::InputFile input(name);
  runner::CsvLimits limits;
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

int run(const Options& options, const char* argv0) {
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
  runner::DtaTable table = read_table(options.data);
  Dataset& data = table.data;
  require_column(data, options.pvar, "PVAR");
  require_column(data, options.nvar, "NVAR");
  if (!options.if_column.empty()) {
    require_column(data, options.if_column, "--if");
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

  const std::string plugin_path =
      options.plugin.empty() ? (executable_directory(argv0) / "bnldev.plugin").string()
                             : options.plugin;
  emulated_host::Plugin plugin(plugin_path);

  emulated_host::CallRequest request;
  request.variables = {options.pvar, options.nvar, options.result};
  request.if_column = options.if_column;
  request.in_range = range;
  request.arguments = options.arguments;
  const emulated_host::CallResult outcome = plugin.call(data, request);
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
  if (dta_output) {
    runner::write_dta(output, table);
  } else {
    runner::write_csv(output, data);
  }
  output.commit();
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
  CLI::App app{description, "bnlrun"};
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "bnlrun: " << error.what() << "\nRun bnlrun --help for usage.\n";
    return exit_usage;
  }

  try {
    return run(options, argv[0]);
  } catch (const UsageError& error) {
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const runner::InputError& error) {
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const emulated_host::LoadError& error) {
    std::cerr << "bnlrun: " << error.what() << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << "bnlrun: out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << "bnlrun: " << error.what() << '\n';
  }
  return exit_usage;
}
