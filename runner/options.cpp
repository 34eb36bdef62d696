#include "options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "shown_text.h"

namespace runner {

namespace {

constexpr char usage_line[] = "bnlrun [OPTIONS] DATA PVAR NVAR RESULT";

constexpr char details[] =
    R"(Performs one call of the binomial deviate plug-in through the emulated host,
for example: bnlrun --seed 12 examples/ten.csv p n k

DATA is a CSV file with a header line of column names, or - for standard
input; a name ending in .tsv is read with tabs between the cells, and
--delimiter names another separator (tab, or one character such as ;). The
columns PVAR, NVAR, RESULT (when DATA has it) and the --if column must hold
numbers: decimal numbers in the C locale's syntax (a point, never a comma,
before the fraction), empty or . (system missing), or .a to .z (extended
missing values); their first other cell is an error that names the file,
line and column. Every other column may hold any text and is written back
byte for byte. A DATA file whose name ends in .dta is read as the host's own
data file instead: numeric variables of any storage type with their missing
codes, string variables (str# and strL), formats, labels and notes. CSV to
CSV is streamed: after a pass that counts the rows (standard input is first
copied to a temporary file that no exit leaves behind), the call reads the
rows as it advances and each is written once passed, so memory holds a
window of rows however long the table; a .dta input, and CSV to a .dta
file, are streamed too (see docs/runner.md for what stays whole).

The call's variable list is PVAR NVAR RESULT: the probability, the number of
trials and the result column. RESULT is created, all missing, when DATA has
no such column; otherwise its values are kept wherever the plug-in does not
store. --seed N passes the seed, a whole number from 1 to 2147483646 in
digits only, as the plug-in's first argument, checked as the rbinomdev
command checks its seed(). Each --arg passes one more argument to the
plug-in, in order, exactly as written: the plug-in reads a first argument
that is not a plain number in its own way (see docs/runner.md). Without
--seed or --arg the call has no arguments and the plug-in shows its seed
notice (the default seed -999); --quiet leaves out that notice and the
progress line.

The whole table is written as CSV to standard output (also -o -) once the
run has succeeded, or to FILE with -o: written to a new file of a unique name (.bnlrun-XXXXXX) in FILE's
folder, flushed to the disk and renamed over FILE, keeping FILE's
permissions, so a failure leaves FILE as it was. FILE must be a regular file
or not exist yet: a symbolic link, a device, a FIFO or a folder is refused
(use -o - and the shell's redirection for those), and so is a write-
protected FILE unless --force is given. Columns are in input order with
RESULT last when new; each cell of a column the call does not change is
written as it was read, RESULT in numbers: whole numbers without a decimal
point, others in the shortest form that reads back to the same double,
missing values as . and .a to .z. A FILE whose name ends in .tsv gets tabs,
one ending in .csv commas, any other the separator of DATA. A FILE whose
name ends in .dta is written as a .dta file (format 118): every variable
keeps its storage type, format and labels, RESULT is a double, the missing
codes are kept exactly, and a note records how RESULT was drawn. Text that
the plug-in shows goes to standard error, and on a terminal a progress line
while a long run reads, draws and writes.

Exit status: 0 when the call returns 0; 1 when it returns another code, which
is reported as r(CODE); on standard error with no output written; 2 for a
usage error or bad input; 3 when the plug-in made a request the host
refuses (a variable outside the call's list, an observation outside the
data), also with no output written.)";

// Every option that takes a value refuses an empty one.
const CLI::Validator not_empty(
    [](std::string& value) { return value.empty() ? std::string("is empty") : std::string(); }, "",
    "not empty");

// What is wrong with the first token of the command line that names an
// option the app does not declare, or gives one an empty value as --name=,
// if any: said on its own rather than left to the parser, which would
// report the arguments around it as unexpected. The names come from the
// app's own declarations.
std::optional<std::string> misused_option(const CLI::App& app, int argc, char** argv) {
  const auto options = app.get_options();
  const auto find = [&](const std::string& token) -> const CLI::Option* {
    for (const CLI::Option* option : options) {
      if (token.rfind("--", 0) == 0) {
        for (const std::string& name : option->get_lnames()) {
          if (token == "--" + name) {
            return option;
          }
        }
      } else {
        for (const std::string& name : option->get_snames()) {
          if (token == "-" + name) {
            return option;
          }
        }
      }
    }
    return nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string token = argv[i];
    if (token == "--") {
      break;
    }
    if (token.size() < 2 || token[0] != '-') {
      continue;
    }
    const bool long_form = token.rfind("--", 0) == 0;
    // --name=VALUE, and -oFILE: a short name with its value attached.
    const std::string name = long_form ? token.substr(0, token.find('=')) : token.substr(0, 2);
    const CLI::Option* option = find(name);
    if (option == nullptr) {
      return "unknown option " + token;
    }
    if (long_form && token.size() == name.size() + 1) {
      // --name= with nothing after it, which the parser would take for
      // --name followed by the next argument as its value.
      return name + ": is empty";
    }
    if (name == token && option->get_type_size() != 0) {
      ++i;  // its value, which may start with - (--arg -12)
    }
  }
  return std::nullopt;
}

std::string checked_seed(const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 10 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const unsigned long long value = digits ? std::stoull(text) : 0;
  if (!digits || value < 1 || value > 2147483646ULL) {
    throw CLI::ValidationError("--seed " + shown_text(text) +
                               ": the seed is a whole number from 1 to 2147483646, in digits "
                               "only (--arg passes a plug-in argument as written)");
  }
  return std::to_string(value);
}

char checked_delimiter(const std::string& text) {
  if (text == "tab" || text == "\\t") {
    return '\t';
  }
  // Digits, the point, the signs, the exponent's e and E, and the letters
  // of the missing codes .a to .z can all be part of a number or a missing
  // code as the writer puts them; every letter is refused, whatever its case.
  const bool letter = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
  if (text.size() != 1 || text[0] == '"' || text[0] == '\r' || text[0] == '\n' || text[0] == '.' ||
      text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9') || letter ||
      static_cast<unsigned char>(text[0]) >= 0x80) {
    throw CLI::ValidationError("--delimiter " + shown_text(text) +
                               ": give tab or one character that cannot be part of a number or "
                               "a quoted field, such as ; or |");
  }
  return text[0];
}

}  // namespace

std::vector<std::string> Options::plugin_arguments() const {
  std::vector<std::string> all;
  if (seed) {
    all.push_back(*seed);
  }
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

std::optional<int> parse_command_line(int argc, char** argv, Options& options) {
  // The help starts with the usage line; the details follow the options.
  CLI::App app{"", "bnlrun"};
  app.footer(details);
  app.set_version_flag("--version", std::string("bnlrun ") + BNLRUN_VERSION,
                       "Print the version of bnlrun and its package, and exit");
  // Options are written --name on every platform; a DATA path such as
  // /data/x.csv is never taken for a Windows-style /option.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(24);
  std::string seed;
  std::string delimiter;
  app.add_option("--plugin", options.plugin,
                 "Plug-in file to load (default: bnldev.plugin next to bnlrun)")
      ->type_name("FILE")
      ->check(not_empty);
  app.add_option("--seed", seed,
                 "The seed, 1 to 2147483646 in digits, as the first plug-in argument")
      ->type_name("N")
      ->check(not_empty);
  app.add_option("--arg", options.arguments,
                 "One plug-in argument exactly as written, after the seed; repeat for more")
      ->allow_extra_args(false)
      ->check(not_empty);
  app.add_option("--if", options.if_column,
                 "Select observations where COLUMN is non-zero and not missing")
      ->type_name("COLUMN")
      ->check(not_empty);
  app.add_option("--in", options.in_range,
                 "Observation range FIRST/LAST, 1-based and inclusive (f and l allowed)")
      ->type_name("FIRST/LAST")
      ->check(not_empty);
  app.add_option("-o,--output", options.output,
                 "Write the table to FILE (.dta, .tsv by its name; - for stdout)")
      ->type_name("FILE")
      ->check(not_empty);
  app.add_option("--delimiter", delimiter,
                 "Separator of the CSV cells: tab, or one character such as ; (default: ,)")
      ->type_name("D")
      ->check(not_empty);
  app.add_flag("--force", options.force, "Replace FILE even where it is write-protected");
  app.add_flag("-q,--quiet", options.quiet, "No seed notice and no progress line");
  app.add_option("DATA", options.data, "CSV file, .dta file, or - for standard input (CSV)")
      ->required();
  app.add_option("PVAR", options.pvar, "Column of success probabilities")->required();
  app.add_option("NVAR", options.nvar, "Column of numbers of trials")->required();
  app.add_option("RESULT", options.result, "Column that receives the deviates")->required();

  if (argc == 1) {
    std::cerr << "bnlrun: give a data file and three of its columns: " << usage_line
              << " (for example: bnlrun --seed 12 examples/ten.csv p n k; bnlrun --help "
                 "tells more)\n";
    return exit_usage;
  }
  bool asks_for_help_or_version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string token = argv[i];
    asks_for_help_or_version =
        asks_for_help_or_version || token == "-h" || token == "--help" || token == "--version";
  }
  if (const auto misused = misused_option(app, argc, argv); misused && !asks_for_help_or_version) {
    std::cerr << "bnlrun: " << *misused << "; bnlrun --help lists the options\n";
    return exit_usage;
  }
  try {
    app.parse(argc, argv);
    if (app.count("--seed") > 0) {
      options.seed = checked_seed(seed);
    }
    if (app.count("--delimiter") > 0) {
      options.delimiter = checked_delimiter(delimiter);
    }
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    std::cerr << "bnlrun: " << error.what() << "; usage: " << usage_line
              << " (bnlrun --help tells more)\n";
    return exit_usage;
  }
  return std::nullopt;
}

}  // namespace runner
