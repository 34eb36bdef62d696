// bnlrun: loads the plug-in into the emulated host, performs one plug-in
// call on a CSV table or a .dta file and writes the table back out.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"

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

The whole table is written as CSV to standard output, or to FILE with -o
(written to a temporary file and renamed, so a failure leaves no partial
file): columns in input order with RESULT last when new, whole numbers
without a decimal point, other numbers in the shortest form that reads back
to the same double, missing values as . and .a to .z. A FILE whose name ends
in .dta is written as a .dta file (format 118): every variable keeps its
storage type, format and labels, RESULT is a double, and the missing codes
are kept exactly. Text that the plug-in shows goes to standard error.

Exit status: 0 when the call returns 0; 1 when it returns another code, which
is reported as r(CODE); on standard error with no output written; 2 for a
usage error or bad input.)";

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

std::string read_input(const std::string& data) {
  if (data == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
  }
  std::ifstream in(data, std::ios::binary);
  if (!in) {
    throw runner::InputError(data + ": cannot open: " + std::strerror(errno));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw runner::InputError(data + ": read error");
  }
  return text.str();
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

void write_csv_file(const fs::path& temporary, const std::string& target, const Dataset& data) {
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw runner::InputError(target + ": cannot write: " + std::strerror(errno));
  }
  runner::write_csv(out, data);
  out.flush();
  if (!out) {
    throw runner::InputError(target + ": write error");
  }
}

// Writes next to the target and renames over it, so the target is either
// the whole new table or untouched.
void write_output_file(const std::string& target,
                       const std::function<void(const fs::path&)>& write) {
  const fs::path path(target);
  const fs::path temporary = path.string() + ".tmp-bnlrun";
  try {
    write(temporary);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    throw runner::InputError(target + ": cannot replace: " + error.message());
  }
}

// The input table: CSV, or a .dta file by its name; standard input is CSV.
runner::DtaTable read_table(const std::string& name) {
  if (name != "-" && runner::is_dta_name(name)) {
    return runner::read_dta(name);
  }
  runner::DtaTable table{runner::parse_csv(read_input(name),
                                           name == "-" ? "standard input" : name),
                         {}};
  table.metadata.columns.resize(table.data.column_count());
  return table;
}

int run(const Options& options, const char* argv0) {
  const bool dta_output = !options.output.empty() && runner::is_dta_name(options.output);
  if (dta_output) {
    // Refused before any work, rather than after the call.
    runner::require_dta_support(options.output);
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
  if (outcome.return_code != 0) {
    std::cerr << "r(" << outcome.return_code << ");\n";
    return exit_call_failed;
  }
  if (options.output.empty()) {
    std::ostringstream text;
    runner::write_csv(text, data);
    std::cout << text.str() << std::flush;
    if (!std::cout) {
      std::cerr << "bnlrun: error writing standard output\n";
      return exit_usage;
    }
  } else if (dta_output) {
    write_output_file(options.output, [&](const fs::path& temporary) {
      runner::write_dta(temporary.string(), options.output, table);
    });
  } else {
    write_output_file(options.output, [&](const fs::path& temporary) {
      write_csv_file(temporary, options.output, data);
    });
  }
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
                 "Observation range FIRST/LAST, 1-based and inclusive (f and l allowed)");
  app.add_option("-o,--output", options.output, "Write the table to FILE instead of stdout (.dta by its name)");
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
  } catch (const std::exception& error) {
    std::cerr << "bnlrun: " << error.what() << '\n';
  }
  return exit_usage;
}
