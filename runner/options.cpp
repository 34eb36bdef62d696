/*
 * Turns a command line into an Options record and derives the plug-in's argument list from that
 * record. A first word of verify goes to a CLI11 app of its own; any other command line is scanned
 * for misnamed or empty options, parsed by CLI11, and then has its seed, stream and delimiter
 * checked, with failures thrown as CLI errors into the same catch blocks as the parser's. Either
 * path returns an exit status when there is nothing left to run and nullopt when the record is
 * ready. plugin_arguments belongs after a successful parse, because it converts the seed and
 * stream text to numbers relying on those checks.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "shown_text.h"

namespace runner {

namespace {

constexpr char usage_line[] = "bnlrun [OPTIONS] DATA PVAR NVAR RESULT";
constexpr char verify_usage_line[] = "bnlrun verify [--plugin FILE] [--quiet] STUDY.dta VARIABLE";

// Printed as the footer of --help. The limits quoted here (seed 1 to 2147483646, stream 0 to 1000)
// are enforced by checked_seed and checked_stream and repeated in the option descriptions, so a
// change to one has to be made in all of them. The raw string ends at the first closing
// parenthesis followed by a double quote, so the text must not contain that pair.
constexpr char details[] =
    R"(Performs one call of the binomial deviate plug-in through the emulated host,
for example: bnlrun --seed 12 examples/ten.csv p n k

DATA is a CSV file with a header line of column names, or - for standard
input; a name ending in .tsv is read with tabs between the cells, and
--delimiter names another separator (tab, or one character such as ;). The
columns PVAR, NVAR, RESULT (when DATA has it) and those of --if must hold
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
trials and the result column. --seed N makes the call that rbinomdev makes
with seed(N): N is a whole number from 1 to 2147483646 in digits only;
--stream J (0 to 1000) and --accurate are its stream(J) and accurate.
Observations with a missing input or outside the domain (a probability
outside [0, 1], a negative or fractional number of trials, or 2147483648
trials or more) get a missing result and do not move the generator, with a
note for each kind; p and n that look swapped get a warning; at the end
bnlrun says how many deviates it drew and how many results are missing,
with the seed and the methods. RESULT is created, all missing, when DATA
has no such column; a RESULT that DATA has is refused unless --replace is
given, and then only the selected observations change. --if EXP selects the
observations as the host's if does: comparisons (== != < <= > >=), & | !,
arithmetic, missing(x) and the missing codes . and .a to .z, which compare
greater than every number (so p > 0.5 holds where p is missing).

The plug-in's own reading instead: each --arg passes one plug-in argument,
in order after the seed, exactly as written; the plug-in reads any first
argument (12abc as 12, abc as -999) and only the word accurate after it,
and draws for every observation with no missing input (bnlrun warns where
that is not what rbinomdev would do; see docs/runner.md). Without --seed or
--arg the call has no arguments and the plug-in shows its seed notice (the
default seed -999). --quiet leaves out that notice, the notes, the counts
and the progress line.

bnlrun verify STUDY.dta VARIABLE reads the receipt that rbinomdev (or
bnlrun) wrote on VARIABLE, redraws it under the same conditions and says
whether every value is equal, or the first observation that differs (exit
4).

The whole table is written as CSV to standard output (also -o -) once the
run has succeeded, or to FILE with -o: written to a new file of a unique name (.bnlrun-XXXXXX) in FILE's
folder, flushed to the disk and renamed over FILE, keeping FILE's
permissions, so a failure leaves FILE as it was. FILE must be a regular file
or not exist yet: a symbolic link, a device, a FIFO or a folder is refused
(use -o - and the shell's redirection for those), and so is a write-
protected FILE unless --force is given. Columns are in input order with
RESULT last when new; each cell of a column the call does not change is
written as it was read, in quotes where it was (or where it needs them),
RESULT in numbers, never quoted: whole numbers without a decimal point,
others in the shortest form that reads back to the same double, missing
values as . and .a to .z. A CSV input's byte order mark and the line end
of its first record (CR LF, LF or CR) are kept throughout. A FILE whose name ends in .tsv gets tabs,
one ending in .csv commas, any other the separator of DATA. A FILE whose
name ends in .dta is written as a .dta file (format 118): every variable
keeps its storage type, format and labels, RESULT is a double, the missing
codes are kept exactly, and RESULT gets the receipt that rbinomdev writes
(its characteristics: the call, the seed, the stream, the methods, ...). Text that
the plug-in shows goes to standard error, and on a terminal a progress line
while a long run reads, draws and writes.

Exit status: 0 when the call returns 0; 1 when it returns another code, which
is reported as r(CODE); on standard error with no output written; 2 for a
usage error or bad input; 3 when the plug-in made a request the host
refuses (a variable outside the call's list, an observation outside the
data), also with no output written; 4 when verify finds a difference.)";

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
  // Looks a bare name up, dashes included but without any =VALUE or attached value; nullptr means
  // that the app declares no such option. Two dashes are compared with the long names, one dash
  // with the short ones.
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
    // After a bare -- everything is positional, so a later token that starts with - is no option
    // to check.
    if (token == "--") {
      break;
    }
    // Positionals pass here, and so does a lone -, which stands for standard input or output.
    if (token.size() < 2 || token[0] != '-') {
      continue;
    }
    // Without an = find gives npos and substr keeps the whole token: --seed stays --seed,
    // --seed=12 becomes --seed, and -oout.csv becomes -o.
    const bool long_form = token.rfind("--", 0) == 0;
    // --name=VALUE, and -oFILE: a short name with its value attached.
    const std::string name = long_form ? token.substr(0, token.find('=')) : token.substr(0, 2);
    const CLI::Option* option = find(name);
    if (option == nullptr) {
      return "unknown option " + token;
    }
    // For --seed= the token has 7 characters and the name 6, so exactly the = is left over;
    // --seed=12 has 9 and passes.
    if (long_form && token.size() == name.size() + 1) {
      // --name= with nothing after it, which the parser would take for
      // --name followed by the next argument as its value.
      return name + ": is empty";
    }
    // An option that takes a value takes the next token, which may start
    // with - (--arg -12); a flag takes none, so the token after it is
    // checked in its own right.
    if (name == token && option->get_expected_max() != 0) {
      // Reached only when the value is a token of its own. In --seed=12 or -oout.csv the value is
      // already part of the token, so the one after it still gets checked.
      ++i;
    }
  }
  return std::nullopt;
}

std::string checked_stream(const std::string& text) {
  // The length limit comes before the conversion, so stoul cannot overflow. Four characters are
  // enough for 1000; 0012 is accepted, while 01000 is refused for its length.
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  // The 0 used for bad text is itself a valid stream, so the test below has to look at digits as
  // well as at the value.
  const unsigned long value = digits ? std::stoul(text) : 0;
  if (!digits || value > 1000) {
    throw CLI::ValidationError("--stream " + shown_text(text) +
                               ": the stream is a whole number from 0 to 1000, in digits only");
  }
  // Writing the number back drops leading zeros: 007 is returned as 7.
  return std::to_string(value);
}

std::string checked_seed(const std::string& text) {
  // Ten digits hold the largest seed, and even 9999999999 fits unsigned long long, so stoull
  // cannot throw here. unsigned long would not do, as it has only 32 bits on some platforms.
  const bool digits = !text.empty() && text.size() <= 10 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const unsigned long long value = digits ? std::stoull(text) : 0;
  if (!digits || value < 1 || value > 2147483646ULL) {
    throw CLI::ValidationError("--seed " + shown_text(text) +
                               ": the seed is a whole number from 1 to 2147483646, in digits "
                               "only (--arg passes a plug-in argument as written)");
  }
  // The result has no leading zeros and is at most 2147483646, which lets plugin_arguments convert
  // it with stoul and narrow it to 32 bits without loss.
  return std::to_string(value);
}

char checked_delimiter(const std::string& text) {
  // Both spellings are longer than one character, so they must be recognised before the length
  // test below. The second is a backslash followed by t, as a shell passes it when it leaves the
  // escape alone.
  if (text == "tab" || text == "\\t") {
    return '\t';
  }
  // Digits, the point, the signs, the exponent's e and E, and the letters
  // of the missing codes .a to .z can all be part of a number or a missing
  // code as the writer puts them; every letter is refused, whatever its case.
  const bool letter = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
  // The cast matters where char is signed: a byte such as 0xE9 would be negative there and slip
  // past a plain comparison with 0x80. Reading text[0] of an empty string is defined and gives a
  // null character, and the length test then refuses it.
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

// s * 16807^(stream * 2097152) modulo 2^31 - 1, where 16807^2097152 is
// 1987420232 modulo 2^31 - 1: square and multiply, every product of two
// numbers below 2^31 exact in 64 bits.
std::uint32_t stream_seed(std::uint32_t seed, std::uint32_t stream) {
  // The modulus is prime, so a seed from 1 to 2147483646 never maps to 0 and the result is again a
  // seed in that range. Stream 1000 starts 2097152000 steps on, and its 2097152 steps end at
  // 2099249152, short of the 2147483646 after which the powers of 16807 repeat; that keeps streams
  // 0 to 1000 apart.
  constexpr std::uint64_t modulus = 2147483647;
  std::uint64_t x = seed % modulus;
  std::uint64_t power = 1987420232;
  // Each turn handles one binary digit of stream. For stream 5 (101 in binary) x is multiplied by
  // the first power, not by its square, then by its fourth power, which makes five in all. Stream
  // 0 skips the loop and returns the seed unchanged; seed 2 with stream 1 gives 2 * 1987420232 -
  // 2147483647 = 1827356817.
  for (std::uint32_t j = stream; j > 0; j /= 2) {
    if (j % 2 == 1) {
      x = x * power % modulus;
    }
    // Squared after the multiplication, so that the lowest digit uses the power itself.
    power = power * power % modulus;
  }
  return static_cast<std::uint32_t>(x);
}

std::vector<std::string> Options::plugin_arguments() const {
  std::vector<std::string> all;
  // This branch dereferences seed, so command_form() may hold only when a seed is set. The stream
  // is folded into the starting seed and is not passed as an argument: --seed 2 --stream 1
  // --accurate gives 1827356817 and accurate.
  if (command_form()) {
    const auto start = stream_seed(static_cast<std::uint32_t>(std::stoul(*seed)),
                                   stream ? static_cast<std::uint32_t>(std::stoul(*stream)) : 0);
    all.push_back(std::to_string(start));
    if (accurate) {
      all.push_back("accurate");
    }
    return all;
  }
  // Here the seed goes first without a stream shift, followed by the --arg texts in the order
  // given; --seed 12 --arg abc gives 12 and abc. With neither option the list is empty. No stream
  // is lost on this path, since parse_command_line refuses --stream beside --arg.
  if (seed) {
    all.push_back(*seed);
  }
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

namespace {

// bnlrun verify STUDY VARIABLE.
std::optional<int> parse_verify(int argc, char** argv, Options& options) {
  // The app writes straight into options, so a failed parse can leave some fields filled; the
  // caller should use them only after nullopt. STUDY and VARIABLE share the fields data and result
  // with the ordinary call, and verify tells the two apart.
  CLI::App app{"Redraws VARIABLE of STUDY.dta from the receipt on it and compares",
               "bnlrun verify"};
  app.allow_windows_style_options(false);
  app.add_option("--plugin", options.plugin,
                 "Plug-in file to load (default: bnldev.plugin next to bnlrun)")
      ->type_name("FILE")
      ->check(not_empty);
  app.add_flag("-q,--quiet", options.quiet, "Only the exit status and errors");
  app.add_option("STUDY", options.data, "The study's .dta file")->required()->check(not_empty);
  app.add_option("VARIABLE", options.result, "The variable that rbinomdev drew")
      ->required()
      ->check(not_empty);
  options.verify = true;
  try {
    // Shifted by one so that the word verify stands where CLI11 expects the program name, which it
    // skips; otherwise verify would be taken for STUDY.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "bnlrun verify: " << error.what() << "; usage: " << verify_usage_line << '\n';
    return exit_usage;
  }
  return std::nullopt;
}

}  // namespace

// A returned value is the status to exit with, after help, the version or an error message has
// been printed; nullopt means that options is filled and the run can go on.
std::optional<int> parse_command_line(int argc, char** argv, Options& options) {
  // Only the first argument selects this form. A data file called verify can still be named as
  // ./verify, or after an option, as in bnlrun --quiet verify p n k.
  if (argc >= 2 && std::string(argv[1]) == "verify") {
    return parse_verify(argc, argv, options);
  }
  // The help starts with the usage line; the details follow the options.
  CLI::App app{"", "bnlrun"};
  app.footer(details);
  app.set_version_flag("--version", std::string("bnlrun ") + BNLRUN_VERSION,
                       "Print the version of bnlrun and its package, and exit");
  // Options are written --name on every platform; a DATA path such as
  // /data/x.csv is never taken for a Windows-style /option.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(24);
  // These three are parsed into local text first, so that options receives only checked values and
  // options.seed stays unset when --seed is not given. The app holds references to them, so they
  // must outlive the parse.
  std::string seed;
  std::string stream;
  std::string delimiter;
  app.add_option("--plugin", options.plugin,
                 "Plug-in file to load (default: bnldev.plugin next to bnlrun)")
      ->type_name("FILE")
      ->check(not_empty);
  app.add_option("--seed", seed,
                 "The seed, 1 to 2147483646 in digits: the call of rbinomdev with seed(N)")
      ->type_name("N")
      ->check(not_empty);
  app.add_option("--stream", stream, "Stream J of the seed, 0 to 1000, as stream(J)")
      ->type_name("J")
      ->check(not_empty);
  app.add_flag("--accurate", options.accurate,
               "The methods that follow the binomial law, as accurate");
  app.add_flag("--replace", options.replace,
               "Let RESULT name an existing column; only the selected rows change");
  // The target is a vector, and CLI11 would by default let one --arg take several values,
  // swallowing DATA and the columns after it. With extra arguments off each --arg takes one, which
  // is also what misused_option assumes when it skips a single token.
  app.add_option("--arg", options.arguments,
                 "The plug-in's own reading: one plug-in argument exactly as written; repeat "
                 "for more")
      ->type_name("TEXT")
      ->allow_extra_args(false)
      ->check(not_empty);
  // The condition, like the range of --in below, is kept as text; here it is only required not to
  // be empty.
  app.add_option("--if", options.if_condition,
                 "Select observations where the condition holds, as the host's if "
                 "(group == 2 & !missing(p))")
      ->type_name("EXP")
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
  app.add_flag("-q,--quiet", options.quiet,
               "No seed notice, notes, counts or progress line (warnings stay)");
  // CLI11 fills positionals in the order of their declaration, so these four must stay in the
  // order of usage_line.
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
  // Collected before the misuse check, so that an unknown option next to --help or --version does
  // not turn the request away; the parser then deals with the whole line.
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
    // The checks stay inside the try block because they throw CLI::ValidationError, a ParseError,
    // and so end in the same message and exit_usage as the parser's own errors.
    if (app.count("--seed") > 0) {
      options.seed = checked_seed(seed);
    }
    if (app.count("--stream") > 0) {
      options.stream = checked_stream(stream);
    }
    // --stream and --accurate belong to the command's form.
    for (const char* name : {"--stream", "--accurate"}) {
      if (app.count(name) > 0 && !options.arguments.empty()) {
        throw CLI::ValidationError(std::string(name) +
                                   " belongs to the command's form (--seed); with --arg the "
                                   "plug-in's arguments are given as written");
      }
      // Without a seed there is no starting value to shift for --stream and no first argument for
      // accurate to follow.
      if (app.count(name) > 0 && !options.seed) {
        throw CLI::ValidationError(
            std::string(name) + " needs --seed" +
            (std::string(name) == "--stream"
                 ? ": the streams of one seed are disjoint, those of different seeds are not"
                 : ""));
      }
    }
    // Without the option options.delimiter keeps the value it came with, so a separator that was
    // asked for can be told from one that was not.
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
