// bnlrun as a process: its output, its messages and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#endif

#include "runner_process.h"
#include "ten_observations.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Build-time path of the example data. It stands between escaped quotes in each command below,
// since the string goes through a shell, where a space in the path would otherwise split it into
// two arguments.
const std::string examples = EXAMPLES_DIR;
// A reference and not a copy: nothing is read from the string while static objects are still being
// built, only later when a test runs, so the order in which the source files are initialised does
// not matter.
const std::string& bnlrun = test_support::bnlrun_file;
// What goes before the program in the commands these tests put together themselves. It is joined
// straight to the opening quote of the program's path, so a launcher that is not empty has to
// bring its own trailing space. Two tests skip when it is set.
const std::string& launcher = test_support::bnlrun_launcher;

// Zero trials can only give 0 successes, so the result for this table is known whatever the seed
// or the method, and tests can write the expected output out in full.
std::string one_row_csv() { return "p,n\n0.5,0\n"; }

// What bnlrun says of the example's 3.9 trials when the call is the
// plug-in's own, which draws for them.
const std::string ten_plugin_note =
    "note: 1 observation outside rbinomdev's domain (a probability outside [0, 1], a negative "
    "or fractional number of trials, or 2147483648 trials or more) drawn as the plug-in reads "
    "them; with --seed they get a missing result, as rbinomdev gives\n";

using RunnerTest = test_support::RunnerProcessTest;
using test_support::ProcessRun;
using test_support::read_file;

// Compares standard error as a whole, which fixes the order too: the seed notice first, then the
// note on the 3.9 trials. Standard output must hold the table alone, so that it can be piped.
TEST_F(RunnerTest, BundledExampleWithoutSeedShowsTheNotice) {
  const ProcessRun r = run("\"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, read_file(test_support::ten_result_file));
  EXPECT_EQ(r.err, "Please specify a seed; I'm using -999 (the default)\n" + ten_plugin_note);
}

// A first argument counts as the seed, so the notice about the default must go while the note on
// the 3.9 trials stays. With -o the table goes to the file and standard output has to stay empty.
TEST_F(RunnerTest, SeedFromArgAndOutputFile) {
  const ProcessRun r =
      run("--arg 12 -o " + path("out.csv") + " \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ten_plugin_note);
  EXPECT_EQ(read_file(dir_ / "out.csv"), read_file(test_support::ten_result_seed_12_file));
}

TEST_F(RunnerTest, KeepsColumnsAndValuesItDoesNotStore) {
  // Standard input, an existing result column, extended missing codes and
  // numbers that need every digit, CRLF line ends (kept), a selection and a
  // range.
  const std::string input =
      "id,\"p\",n,use,k\r\n"
      "1,0.1,10,1,.z\r\n"
      "2,0.5,1e2,0,-7.25\r\n"
      "3,.a,5,1,0.1\r\n"
      "4,0.25,.b,1,1e-320\r\n"
      "5,0.125,8,1,123456789012345678\r\n";
  // The range 2/4 leaves observations 2 to 4 and use = 0 takes out 2, so only 3 and 4 are called.
  // Both have a missing input (.a and .b), so their k turns into a plain dot. Rows 1, 2 and 5 keep
  // their k, but the column is written anew from doubles: 123456789012345678 comes back as
  // 123456789012345680, the short form of the nearest double.
  const ProcessRun r = run("--arg 4 --replace --if use --in 2/4 - p n k", input);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "id,\"p\",n,use,k\r\n"
            "1,0.1,10,1,.z\r\n"
            "2,0.5,1e2,0,-7.25\r\n"
            "3,.a,5,1,.\r\n"
            "4,0.25,.b,1,.\r\n"
            "5,0.125,8,1,123456789012345680\r\n");
}

// The header has n before p, so the test fails if columns are taken by position instead of by the
// names on the command line.
TEST_F(RunnerTest, NewResultColumnGoesLast) {
  const ProcessRun r = run("--arg 1 - p n result", "n,p\n0,0.5\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "n,p,result\n0,0.5,0\n");
}

// Each case overwrites data.csv and must fail with status 2, one line on standard error and no
// out.csv. As no case succeeds, an out.csv found here can only come from the case being checked.
TEST_F(RunnerTest, BadInputIsOneMessageAndNoOutput) {
  struct Bad {
    const char* what;
    std::string csv;
    std::string message;
  };
  const std::vector<Bad> cases = {
      {"text", "p,n\n0.5,10\n0.5,ten\n", "line 3, column 2 (n): \"ten\" is not a number"},
      {"nan", "p,n\nnan,10\n", "line 2, column 1 (p): \"nan\" is not a number"},
      {"inf", "p,n\n0.5,-inf\n", "line 2, column 2 (n): \"-inf\" is not a number"},
      {"hexadecimal", "p,n\n0x1p-1,4\n", "line 2, column 1 (p)"},
      {"beyond double", "p,n\n0.5,1e999\n", "line 2, column 2 (n): 1e999 is beyond the range"},
      {"host's missing range", "p,n\n0.5,1e308\n", "line 2, column 2 (n): 1e308 is too large"},
      {"unknown missing code", "p,n\n.A,10\n", "line 2, column 1 (p)"},
      {"short line", "p,n\n0.5\n", "line 2: 1 fields where the header has 2"},
      {"long line", "p,n\n0.5,3,4\n", "line 2: 3 fields where the header has 2"},
      {"open quote", "p,n\n\"0.5,3\n", "line 2: a quoted field is not closed"},
      {"duplicate name", "p,n,p\n1,2,3\n", "line 1: column name p appears twice"},
      {"empty file", "", "no header line"},
      {"no such column", "p,trials\n0.5,3\n", "NVAR n: no such column"},
  };
  for (const Bad& c : cases) {
    write("data.csv", c.csv);
    const ProcessRun r = run("-o " + path("out.csv") + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // The missing-column message is about a name on the command line, and its mention of the file
    // is checked in the newcomer test further down. The other messages must name the file here.
    if (c.message.find("NVAR") != 0) {
      EXPECT_NE(r.err.find("data.csv"), std::string::npos) << c.what;
    }
    // Counting newlines proves that there is exactly one message: a second complaint about the
    // same file, or a line end copied from the data, would raise the count.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << c.what;
  }
}

TEST_F(RunnerTest, UsageErrorsExitWith2) {
  write("data.csv", "p,n\n0.5,3\n0.5,4\n");
  const std::string data = path("data.csv");
  // The data has two observations, so 0/2 starts before the first, 1/3 ends after the last and 2/1
  // runs backwards. The empty string runs the program with no arguments at all, and the last case
  // offers the CSV file itself as the plug-in.
  const std::vector<std::string> cases = {
      "",
      data + " p n",
      "--in 0/2 " + data + " p n k",
      "--in 1/3 " + data + " p n k",
      "--in 2/1 " + data + " p n k",
      "--in x " + data + " p n k",
      "--if nothere " + data + " p n k",
      "--unknown " + data + " p n k",
      path("missing.csv") + " p n k",
      "--plugin " + data + " " + data + " p n k",
  };
  for (const std::string& arguments : cases) {
    const ProcessRun r = run(arguments);
    EXPECT_EQ(r.exit_code, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    EXPECT_FALSE(r.err.empty()) << arguments;
  }
}

TEST_F(RunnerTest, FailedCallReportsItsCodeAndWritesNothing) {
  write("data.csv", "p,n\n0.5,3\n");
  // The test plug-in returns its first argument as its code. A POSIX exit status keeps eight bits,
  // so 459 would arrive as 203; the code therefore travels in the message, and the status is 1 for
  // whatever code the plug-in returns.
  const ProcessRun r = run("--plugin \"" + std::string(FAILING_PLUGIN_FILE) + "\" --arg 459 -o " +
                           path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "r(459);\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
  // The same failure without -o: the table must not have been started on standard output before
  // the outcome of the call is known, or a pipe would receive part of it.
  const ProcessRun to_stdout = run("--plugin \"" + std::string(FAILING_PLUGIN_FILE) +
                                   "\" --arg 7 " + path("data.csv") + " p n k");
  EXPECT_EQ(to_stdout.exit_code, 1);
  EXPECT_EQ(to_stdout.err, "r(7);\n");
  EXPECT_EQ(to_stdout.out, "");
}

// Two things are held at once: -12 after --arg is taken as a value although it starts with a
// hyphen, and the sign makes no difference to the deviates, so both runs give the same table.
TEST_F(RunnerTest, NegativeSeedArgument) {
  const ProcessRun plus = run("--arg 12 \"" + examples + "/ten.csv\" p n k");
  const ProcessRun minus = run("--arg -12 \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(minus.exit_code, 0) << minus.err;
  EXPECT_EQ(minus.out, plus.out);
}

// --arg SEED --arg accurate hands both arguments to the call, in order: the
// example's deviates of the accurate methods (pinned through the host in
// plugin_test), while a second argument of another text changes nothing.
TEST_F(RunnerTest, SecondArgAccurateReachesThePlugin) {
  const ProcessRun accurate = run("--arg 12 --arg accurate \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(accurate.exit_code, 0) << accurate.err;
  EXPECT_EQ(accurate.err, ten_plugin_note);
  // The last row has a deviate for 3.9 trials because the seed comes through --arg, which leaves
  // the call as the plug-in's own. With --seed that cell would be missing. The row with a missing
  // probability stays missing either way.
  const std::vector<std::string> lines = {"p,n,k",     "0.3,10,3",     "0.7,25,19", "0.5,100,49",
                                          "0.01,50,0", "0.9,1000,893", "0.2,24,4",  "0.04,25,1",
                                          "1.0,7,7",   ".,30,.",       "0.35,3.9,1"};
  std::string expected;
  for (const std::string& line : lines) {
    expected += line + "\n";
  }
  EXPECT_EQ(accurate.out, expected);
  // The result must equal the table for seed 12 alone, which shows that the extra argument neither
  // selects another method nor disturbs the seed.
  const ProcessRun other = run("--arg 12 --arg exact \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(other.exit_code, 0) << other.err;
  EXPECT_EQ(other.out, read_file(test_support::ten_result_seed_12_file));
}

// Looks for single words only, so the help text can be reworded freely, but an option, an operand
// or the r(CODE); form cannot drop out of it unnoticed.
TEST_F(RunnerTest, HelpDocumentsTheUsage) {
  const ProcessRun r = run("--help");
  EXPECT_EQ(r.exit_code, 0);
  for (const char* word : {"--plugin", "--arg", "--if", "--in", "-o", "DATA", "PVAR", "NVAR",
                           "RESULT", "r(CODE);", "Exit status"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

// --- bad cells, line ends and options: what the messages show ---

TEST_F(RunnerTest, MessagesShowCellsSafelyAndReadEveryLineEnd) {
  struct Case {
    const char* what;
    std::string csv;
    std::string arguments;  // before DATA
    int exit_code;
    std::string expected;  // in the message, or the output when exit_code is 0
  };
  // Longer than the 40 characters a message shows of a cell. The bytes E2 80 A6 after the 40 in
  // the expected text are the UTF-8 ellipsis that marks the cut.
  const std::string long_cell(100, 'x');
  const std::vector<Case> cases = {
      {"long cell", "p,n\n0.5," + long_cell + "\n", "", 2,
       "\"" + std::string(40, 'x') + "\xE2\x80\xA6\" is not a number"},
      {"control characters and NUL", std::string("p,n\n0.5,1\x01\0z\x1b[2J\n", 17), "", 2,
       "\"1\\x01\\x00z\\x1B[2J\" is not a number"},
      {"bytes that are not UTF-8", "p,n\n0.5,\xff\xc3\n", "", 2, "\"\\xFF\\xC3\" is not"},
      {"UTF-8 cell shown as it is", "p,n\n0.5,d\xC3\xA9j\xC3\xA0\n", "", 2,
       "\"d\xC3\xA9j\xC3\xA0\" is not"},
      {"byte order mark", "\xEF\xBB\xBFp,n\n0.5,0\n", "--arg 1 ", 0,
       "\xEF\xBB\xBFp,n,k\n0.5,0,0\n"},
      {"CR alone ends lines", "p,n\r0.5,0\r1,3\r", "--arg 1 ", 0, "p,n,k\r0.5,0,0\r1,3,3\r"},
      {"CR alone counted in messages", "p,n\r0.5,0\r\r0.5,x\r", "", 2, "line 4, column 2 (n)"},
      {"quoted field before CR", "\"p\",\"n\"\r0.5,0\r", "--arg 1 ", 0, "\"p\",\"n\",k\r0.5,0,0\r"},
      {"empty range", "p,n\n0.5,0\n", "--in \"\" ", 2, "--in: is empty"},
      {"empty RESULT", "p,n\n0.5,0\n", "", 2, "RESULT is empty"},
      {"- is standard output", "p,n\n0.5,0\n", "--arg 1 -o - ", 0, "p,n,k\n0.5,0,0\n"},
  };
  for (const Case& c : cases) {
    write("data.csv", c.csv);
    // RESULT comes after DATA, out of reach of the arguments field, so the empty one is chosen by
    // the case's label. Renaming that label would turn the case into an ordinary run that
    // succeeds.
    const std::string result = std::string(c.what) == "empty RESULT" ? "\"\"" : "k";
    const ProcessRun r = run(c.arguments + path("data.csv") + " p n " + result);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.err;
    // A successful case compares the whole output byte for byte, so that line ends, quotes and the
    // byte order mark are covered. A failing case looks for its text within the single message.
    if (c.exit_code == 0) {
      EXPECT_EQ(r.out, c.expected) << c.what;
    } else {
      EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
      EXPECT_EQ(r.out, "") << c.what;
    }
    EXPECT_FALSE(fs::exists(dir_ / "-")) << c.what;
  }
}

TEST_F(RunnerTest, WideHeaderFindsItsColumnsAndItsDuplicates) {
  // 10^5 columns; the variables and a duplicate come last.
  std::string header;
  std::string row;
  // Names run from c0 to c99999. A search for duplicates that compared each name with every other
  // would need about 5 x 10^9 comparisons here, so the width also shows up a header check that
  // grows with the square of the columns.
  for (int c = 0; c < 100000; ++c) {
    header += "c" + std::to_string(c) + ",";
    row += "1,";
  }
  write("wide.csv", header + "p,n\n" + row + "0.5,0\n");
  const ProcessRun wide = run("--arg 1 " + path("wide.csv") + " p n k");
  EXPECT_EQ(wide.exit_code, 0) << wide.err;
  // Compares only the last eight characters, which are exactly the expected end of the only row; a
  // failure then does not print a table of 100000 columns.
  EXPECT_EQ(wide.out.substr(wide.out.size() - 8), "0.5,0,0\n");
  // This header has neither p nor n and no row follows it. The repeated name must still be what is
  // reported, so the check for duplicates has to come before the columns are looked up.
  write("wide.csv", header + "c99999\n");
  const ProcessRun duplicate = run("--arg 1 " + path("wide.csv") + " p n k");
  EXPECT_EQ(duplicate.exit_code, 2);
  EXPECT_NE(duplicate.err.find("line 1: column name c99999 appears twice"), std::string::npos)
      << duplicate.err;
}

// On POSIX systems a folder can often be opened for reading and fails only at the first read, with
// a less helpful reason. The message has to say what the path is.
TEST_F(RunnerTest, FolderGivenAsDataIsNamedAsSuch) {
  fs::create_directory(dir_ / "folder");
  const ProcessRun r = run(path("folder") + " p n k");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("folder: is a folder"), std::string::npos) << r.err;
}

// Status 3 is kept apart from 1, a code the plug-in returned, and 2, bad usage or input. The first
// argument 0 asks the plug-in for no error code, so the failure comes from the host's refusal of
// the request named in the second argument.
TEST_F(RunnerTest, PluginRequestsTheHostRefusesFailTheRun) {
  write("data.csv", "p,n\n0.5,3\n0.5,4\n");
  for (const char* request : {"outside", "unlisted"}) {
    // Once to a file and once to standard output: a refused request must leave neither a file nor
    // the beginning of a table.
    for (const std::string& output : {std::string("-o ") + path("out.csv") + " ", std::string()}) {
      const ProcessRun r =
          run("--plugin \"" + std::string(FAILING_PLUGIN_FILE) + "\" --arg 0 --arg " + request +
              " " + output + path("data.csv") + " p n k");
      EXPECT_EQ(r.exit_code, 3) << request;
      EXPECT_NE(r.err.find("the host refuses"), std::string::npos) << request << ": " << r.err;
      EXPECT_EQ(r.out, "") << request;
      EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << request;
    }
  }
}

// --- what a newcomer meets ---

TEST_F(RunnerTest, NewcomerGetsOneMessageSayingWhatToDoNext) {
  // The column is called trials and not n, so the usual p n k fails on this file while p trials k
  // is valid.
  write("data.csv", "p,trials\n0.5,3\n");
  struct Case {
    std::string arguments;
    std::string message;
  };
  // Each case also fixes which complaint wins. With p n and no RESULT, the missing operand is
  // reported although column n does not exist either, so operands are checked before columns. The
  // absent plug-in is tried with valid columns, which leaves it as the only thing to report.
  const std::vector<Case> cases = {
      {"",
       "bnlrun: give a data file and three of its columns: bnlrun [OPTIONS] DATA PVAR NVAR "
       "RESULT (for example: bnlrun --seed 12 examples/ten.csv p n k"},
      {"--sed 12 " + path("data.csv") + " p n k", "bnlrun: unknown option --sed;"},
      {"--arg 1 --colour=red " + path("data.csv") + " p n k",
       "bnlrun: unknown option --colour=red;"},
      {path("absent.csv") + " p n k",
       "absent.csv: cannot open: No such file or directory; DATA is "
       "a CSV file, a .dta file, or - for standard input"},
      {path("data.csv") + " p n k", "NVAR n: no such column in "},
      {path("data.csv") + " p n",
       "RESULT is required; usage: bnlrun [OPTIONS] DATA PVAR NVAR RESULT"},
      {"--plugin absent.plugin " + path("data.csv") + " p trials k",
       "--plugin absent.plugin: no such file"},
  };
  for (const Case& c : cases) {
    const ProcessRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 2) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.arguments << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
  // The newline in the expected text shows that the list of column names ends the message.
  const ProcessRun column = run(path("data.csv") + " p n k");
  EXPECT_NE(column.err.find("data.csv; its columns are p, trials\n"), std::string::npos)
      << column.err;
  // A negative seed is a value, not an option.
  EXPECT_EQ(run("--arg -12 " + path("data.csv") + " p trials k").exit_code, 0);
}

TEST_F(RunnerTest, HelpStartsWithTheUsageLineAndVersionIsThePackages) {
  const ProcessRun help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 can match only at the very start, so this tests how the text begins
  // without searching all of it.
  EXPECT_EQ(help.out.rfind("Usage: bnlrun [OPTIONS] DATA PVAR NVAR RESULT\n", 0), 0u) << help.out;
  // The package's version, from the first line of its ado file.
  std::ifstream ado(PACKAGE_ADO_FILE);
  std::string first_line;
  std::getline(ado, first_line);
  const std::string prefix = "*! version ";
  // An assertion that stops the test, because the cut below counts from the end of the prefix and
  // would throw on a line shorter than that.
  ASSERT_EQ(first_line.rfind(prefix, 0), 0u) << first_line;
  // Takes the word after the prefix. For a line starting \"*! version 1.2.3 \" the prefix has 11
  // characters, the next space is at 16, and 16 - 11 = 5 characters give 1.2.3. If no space
  // follows, find returns npos, the count becomes huge and substr takes the rest of the line.
  const std::string version =
      first_line.substr(prefix.size(), first_line.find(' ', prefix.size()) - prefix.size());
  const ProcessRun shown = run("--version");
  EXPECT_EQ(shown.exit_code, 0);
  EXPECT_EQ(shown.out, "bnlrun " + version + "\n");
}

TEST_F(RunnerTest, ColumnsTheCallDoesNotChangeAreWrittenAsRead) {
  // A study's own file: text beside the numbers, cells that need quotes,
  // numbers in forms the writer would not choose; only RESULT is rewritten.
  struct Case {
    const char* what;
    std::string arguments;
    std::string input;
    std::string output;
  };
  // In the first case 1.0 and 25.0 stay as typed while k is written as 25; 909.210 is no
  // probability, so its k is missing. A byte order mark counts only at the start of the file.
  // After a blank line, which is not written back, the same bytes belong to the name, which is
  // then quoted so that the output does not begin with a mark. Literals are split before \"a\"
  // because the hexadecimal escape would take it as a digit.
  const std::vector<Case> cases = {
      {"text columns", "--seed 5 - p n k",
       "id,name,p,n\n1,alice,0.25,20\n2,\"Smith, J.\",0.5,4\n3,\"say \"\"hi\"\"\",1.0,25.0\n"
       "4,,909.210,0\n5,d\xC3\xA9j\xC3\xA0 \xFF,.,3\n",
       "id,name,p,n,k\n1,alice,0.25,20,4\n2,\"Smith, J.\",0.5,4,2\n3,\"say "
       "\"\"hi\"\"\",1.0,25.0,25\n"
       "4,,909.210,0,.\n5,d\xC3\xA9j\xC3\xA0 \xFF,.,3,.\n"},
      {"line end inside a cell", "--seed 5 - p n k", "note,p,n\n\"two\nlines\",0.5,0\n",
       "note,p,n,k\n\"two\nlines\",0.5,0,0\n"},
      {"tabs by --delimiter", "--seed 5 --delimiter tab - p n k", "name\tp\tn\nx, y\t0.5\t0\n",
       "name\tp\tn\tk\nx, y\t0.5\t0\t0\n"},
      {"semicolons, numbers in the C locale", "--seed 5 --delimiter \";\" - p n k",
       "name;w;p;n\nx,y;0,5;0.5;0\n", "name;w;p;n;k\nx,y;0,5;0.5;0;0\n"},
      {"a first name that starts like a byte order mark", "--seed 5 - p n k",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "a,p,n\nx,0.5,0\n",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "a,p,n,k\nx,0.5,0,0\n"},
      {"a first name like a byte order mark after blank lines", "--seed 5 - p n k",
       "\n\xEF\xBB\xBF"
       "a,p,n\nx,0.5,0\n",
       "\"\xEF\xBB\xBF"
       "a\",p,n,k\nx,0.5,0,0\n"},
      {"an existing result rewritten", "--seed 5 --replace --in 2/2 - p n k",
       "p,n,k\n0.5,0,25.0\n0.5,0,9\n", "p,n,k\n0.5,0,25\n0.5,0,0\n"},
  };
  for (const Case& c : cases) {
    // The data comes through standard input, so no file name can suggest a delimiter: it is the
    // comma or what --delimiter says.
    const ProcessRun r = run(c.arguments, c.input);
    EXPECT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, c.output) << c.what;
  }
  // A .tsv file by its name, written back as .tsv, and as CSV by a .csv name.
  write("data.tsv", "name\tp\tn\nx, y\t0.5\t0\n");
  // Here the .tsv endings alone choose tabs for reading and writing; no --delimiter is given.
  EXPECT_EQ(run("--seed 5 -o " + path("out.tsv") + " " + path("data.tsv") + " p n k").exit_code, 0);
  EXPECT_EQ(read_file(dir_ / "out.tsv"), "name\tp\tn\tk\nx, y\t0.5\t0\t0\n");
  // Same input, but the .csv name changes the delimiter written. The cell \"x, y\" now contains it
  // and must gain quotes, or the row would have one field too many.
  EXPECT_EQ(run("--seed 5 -o " + path("out.csv") + " " + path("data.tsv") + " p n k").exit_code, 0);
  EXPECT_EQ(read_file(dir_ / "out.csv"), "name,p,n,k\n\"x, y\",0.5,0,0\n");
  // The call's columns must hold numbers: the message names the column and
  // its first other cell.
  for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
           {"--seed 5 - p n k", "line 3, column 3 (p): \"bob\" is not a number"},
           {"--seed 5 --if name - p n k", "line 2, column 2 (name): \"alice\" is not a number"},
           {"--seed 5 --replace - p n name", "line 2, column 2 (name): \"alice\" is not a number"},
       }) {
    const ProcessRun r = run(arguments, "id,name,p,n\n1,alice,0.5,3\n2,bob,bob,3\n");
    EXPECT_EQ(r.exit_code, 2) << arguments;
    EXPECT_NE(r.err.find(message), std::string::npos) << arguments << ": " << r.err;
  }
}

TEST_F(RunnerTest, EveryOptionRefusesAnEmptyValue) {
  write("data.csv", one_row_csv());
  // The data and the columns are valid, so the empty value is the only thing to refuse. An empty
  // value often comes from an unset shell variable, and ignoring it would quietly run something
  // other than what was asked.
  for (const std::string option : {"--if \"\"", "-o \"\"", "--output=", "--plugin \"\"",
                                   "--arg \"\"", "--in \"\"", "--seed \"\"", "--delimiter \"\""}) {
    const ProcessRun r = run(option + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 2) << option;
    EXPECT_NE(r.err.find("is empty"), std::string::npos) << option << ": " << r.err;
    EXPECT_EQ(r.out, "") << option;
  }
}

TEST_F(RunnerTest, SeedIsDigitsOnlyAndGoesFirst) {
  const std::string ten = "\"" + examples + "/ten.csv\" p n k";
  // Among these, 12O ends in a letter, 0 and 2147483647 lie just outside the range on either side,
  // and the twenty nines do not fit 64 bits, so an overflowing conversion must not wrap into a
  // valid seed. The value is quoted in the command so that the space in \" 12\" reaches the
  // program.
  for (const std::string bad : {"12O", "abc", "1e3", "-5", "+5", "0", "2147483647", "12.0", " 12",
                                "99999999999999999999"}) {
    const ProcessRun r = run("--seed \"" + bad + "\" " + ten);
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_NE(r.err.find("the seed is a whole number from 1 to 2147483646, in digits only"),
              std::string::npos)
        << bad << ": " << r.err;
    EXPECT_EQ(r.out, "") << bad;
  }
  const ProcessRun seed = run("--seed 12 " + ten);
  EXPECT_EQ(seed.exit_code, 0) << seed.err;
  // The command's form: the 3.9 trials outside the domain get a missing
  // result, the plug-in's deviates elsewhere.
  std::string expected = read_file(test_support::ten_result_seed_12_file);
  // Derives the expected table from the pinned one: the ten characters 0.35,3.9,3 become
  // 0.35,3.9,. and nothing else changes, so the other rows must have the same deviates under
  // --seed 12 as under --arg 12.
  expected.replace(expected.rfind("0.35,3.9,3"), 10, "0.35,3.9,.");
  EXPECT_EQ(seed.out, expected);
  // The ten observations split into 8 drawn and 2 missing: the row whose probability is missing
  // and the row with 3.9 trials. Only the second gets a note.
  EXPECT_EQ(seed.err,
            "note: 1 number of trials not whole; result missing\n"
            "bnlrun: 8 deviates drawn, 2 missing (seed 12, default methods)\n");
  // The largest seed in the range; one more, 2147483647, is among the refused values above.
  EXPECT_EQ(run("--seed 2147483646 " + ten).exit_code, 0);
  // The seed is the first argument and every --arg follows it, in order:
  // this plug-in returns its first argument and reads its second.
  write("data.csv", one_row_csv());
  const std::string failing = "--plugin \"" + std::string(FAILING_PLUGIN_FILE) + "\" ";
  // The code in the message shows which argument came first: r(7); means that the plug-in was
  // given the seed there.
  const ProcessRun code = run(failing + "--seed 7 " + path("data.csv") + " p n k");
  EXPECT_EQ(code.exit_code, 1);
  EXPECT_EQ(code.err, "r(7);\n");
  // On the command line outside stands before --seed, yet it must reach the plug-in as the second
  // argument. Status 3 proves it: the plug-in made the request that the host refuses, and the
  // refusal counts for more than the code 7.
  const ProcessRun second = run(failing + "--arg outside --seed 7 " + path("data.csv") + " p n k");
  EXPECT_EQ(second.exit_code, 3) << second.err;
}

// Despite the name, both messages must go, the seed notice and the note on the 3.9 trials, while
// the table stays the one for the default seed.
TEST_F(RunnerTest, QuietLeavesOutTheSeedNotice) {
  const ProcessRun r = run("--quiet \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, read_file(test_support::ten_result_file));
  EXPECT_EQ(r.err, "");
}

#if !defined(_WIN32)

// A loader given a name without a slash searches the system's library folders and not the current
// one, so the program has to treat a bare name as a path itself.
TEST_F(RunnerTest, PluginNamedWithoutAFolderIsAPath) {
  fs::copy_file(test_support::plugin_file, dir_ / "bnldev.plugin");
  write("data.csv", one_row_csv());
  // The cd takes place in the shell that system starts, so the folder of the test process does not
  // change for later tests.
  const std::string command = "cd \"" + dir_.string() + "\" && " + launcher + "\"" + bnlrun +
                              "\" --plugin bnldev.plugin --arg 1 data.csv p n k >out.txt 2>err.txt";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << read_file(dir_ / "err.txt");
  EXPECT_EQ(read_file(dir_ / "out.txt"), "p,n,k\n0.5,0,0\n");
}

TEST_F(RunnerTest, ProgressLineOnlyOnATerminal) {
  // An emulator or a missing script command means that there is no usable terminal here, so the
  // test is skipped and not failed.
  if (!launcher.empty() || std::system("command -v script >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs script(1) (util-linux) for a pseudo-terminal, and no emulator";
  }
  {
    std::ofstream out(dir_ / "data.csv", std::ios::binary);
    out << "p,n\n";
    std::string block;
    for (int r = 0; r < 100000; ++r) {
      block += "0.5,100\n";
    }
    // 30 blocks of 100000 rows make 3000000 observations, enough work for a progress line to
    // appear. Repeating a ready-made block keeps the writing of the file quick.
    for (int b = 0; b < 30; ++b) {
      out << block;
    }
  }
  const std::string arguments = "--arg 1 -o " + path("out.csv") + " " + path("data.csv") + " p n k";
  // On a pseudo-terminal: the line, rubbed out at the end.
  const std::string command = "script -qec '\"" + bnlrun + "\" " + arguments + "' " +
                              path("typescript") + " >/dev/null 2>&1";
  // The -e option makes script return the status of the command it ran, so a failed run stops the
  // test here instead of leaving a puzzling typescript.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string typescript = read_file(dir_ / "typescript");
  // The phase, with its count and rate where it has them.
  EXPECT_TRUE(typescript.find("\rbnlrun: drawing deviates for 3000000 observations ...") !=
                  std::string::npos ||
              typescript.find(" rows/s") != std::string::npos)
      << typescript;
  // Spaces followed by a carriage return are the trace of wiping: they overwrite the line and put
  // the cursor back at its start, so what the shell prints next does not mix with leftovers.
  EXPECT_NE(typescript.find("   \r"), std::string::npos) << "rubbed out: " << typescript;
  // Not a terminal: nothing.
  const ProcessRun quiet = run(arguments);
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");
}

// --- the output file: never a followed link, nothing lost, one run's table ---

const std::string one_row = one_row_csv();
const std::string one_row_result = "p,n,k\n0.5,0,0\n";

// The scratch folder holds only these names (no temporary file left).
void expect_only(const fs::path& dir, std::vector<std::string> names, const std::string& what) {
  // Adds the names the fixture's own runs leave in the folder. The check goes one way: a file that
  // is not listed fails, but a listed one that is absent passes, so callers may name files that
  // exist only sometimes. Names starting with a dot are visited too, which matters for temporary
  // files.
  names.insert(names.end(), {"stdin.txt", "stdout.txt", "stderr.txt"});
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << what << " left " << name;
  }
}

// Replacing or writing through one of these could change a file elsewhere or destroy something
// that is not a table. The test wants status 2 and every target left as the kind of file it was.
TEST_F(RunnerTest, TargetsThatAreNotRegularFilesAreRefused) {
  write("data.csv", one_row);
  write("victim.csv", "keep\n");
  fs::create_symlink(dir_ / "victim.csv", dir_ / "link.csv");
  fs::create_symlink(dir_ / "nowhere.csv", dir_ / "dangling.csv");
  fs::create_symlink("/dev/null", dir_ / "null-link.csv");
  ASSERT_EQ(mkfifo((dir_ / "fifo.csv").c_str(), 0644), 0);
  fs::create_directory(dir_ / "folder.csv");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"link.csv", "is a symbolic link"},      {"dangling.csv", "is a symbolic link"},
      {"null-link.csv", "is a symbolic link"}, {"fifo.csv", "is a FIFO"},
      {"folder.csv", "is a folder"},
  };
  // A device of the machine's own kind (as /dev/null), made here, where
  // this may make one.
  const bool have_device = mknod((dir_ / "device.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (have_device) {
    cases.push_back({"device.csv", "is a character device"});
  }
  // Opening a FIFO for writing normally waits for a reader, and none exists here, so the kind of
  // the target has to be found out before it is opened, or this loop would hang.
  for (const auto& [target, message] : cases) {
    const ProcessRun r = run("--arg 1 -o " + path(target) + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 2) << target;
    EXPECT_NE(r.err.find(target + ": " + message), std::string::npos) << target << ": " << r.err;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "null-link.csv"));
  // Writing through the dangling link would have created this file, so its absence shows that the
  // link was not followed.
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.csv"));
  EXPECT_EQ(read_file(dir_ / "victim.csv"), "keep\n");
  // symlink_status looks at the entry itself, where status would follow a link and could report
  // the kind of something else.
  EXPECT_EQ(fs::symlink_status(dir_ / "fifo.csv").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.csv"));
  if (have_device) {
    EXPECT_EQ(fs::symlink_status(dir_ / "device.csv").type(), fs::file_type::character);
  }
  std::vector<std::string> names = {"data.csv",      "victim.csv", "link.csv",  "dangling.csv",
                                    "null-link.csv", "fifo.csv",   "folder.csv"};
  if (have_device) {
    names.push_back("device.csv");
  }
  expect_only(dir_, names, "refused targets");
}

TEST_F(RunnerTest, LinksPlantedBesideTheTargetAreNeverFollowed) {
  write("data.csv", one_row);
  write("victim.csv", "secret\n");
  // The names a temporary file could be given by rule.
  for (const char* planted : {"out.csv.tmp-bnlrun", "out.csv.tmp", ".out.csv.tmp"}) {
    fs::create_symlink(dir_ / "victim.csv", dir_ / planted);
  }
  const ProcessRun r = run("--arg 1 -o " + path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_file(dir_ / "victim.csv"), "secret\n");
  EXPECT_FALSE(fs::is_symlink(dir_ / "out.csv"));
  EXPECT_EQ(read_file(dir_ / "out.csv"), one_row_result);
  expect_only(
      dir_,
      {"data.csv", "victim.csv", "out.csv", "out.csv.tmp-bnlrun", "out.csv.tmp", ".out.csv.tmp"},
      "a run beside planted links");
}

TEST_F(RunnerTest, ReplacementKeepsPermissionsAndTakesTheLongestName) {
  write("data.csv", one_row);
  // The modes cover a private file, one the group may read and one without any write permission.
  // Each round starts from a new out.csv with the old text, so that a kept mode and new contents
  // are both visible afterwards.
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
    write("out.csv", "old\n");
    fs::permissions(dir_ / "out.csv", mode);
    // A write-protected file is replaced only when told, as cp -f would.
    const bool protected_file = mode == fs::perms(0444);
    // The refusal is tried first, while the old contents are there to be checked; the run after it
    // adds --force and must succeed on the same file.
    if (protected_file) {
      const ProcessRun refused =
          run("--arg 1 -o " + path("out.csv") + " " + path("data.csv") + " p n k");
      EXPECT_EQ(refused.exit_code, 2);
      EXPECT_NE(
          refused.err.find("out.csv: is write-protected; bnlrun replaces it only with --force"),
          std::string::npos)
          << refused.err;
      EXPECT_EQ(read_file(dir_ / "out.csv"), "old\n");
    }
    const ProcessRun r = run(std::string(protected_file ? "--force " : "") + "--arg 1 -o " +
                             path("out.csv") + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file(dir_ / "out.csv"), one_row_result);
    // The new contents must come with the mode of the file they replace. Otherwise a table kept at
    // 0600 could become readable to others merely by being written again.
    EXPECT_EQ(fs::status(dir_ / "out.csv").permissions() & fs::perms::all, mode)
        << std::oct << static_cast<int>(mode);
    // Clears the way for the next mode, and after the last one keeps out.csv out of the list of
    // names checked at the end.
    fs::remove(dir_ / "out.csv");
  }
  // A new file: what the umask leaves of 0666.
  const mode_t mask = umask(022);
  const ProcessRun fresh = run("--arg 1 -o " + path("new.csv") + " " + path("data.csv") + " p n k");
  umask(mask);
  EXPECT_EQ(fresh.exit_code, 0) << fresh.err;
  EXPECT_EQ(fs::status(dir_ / "new.csv").permissions() & fs::perms::all, fs::perms(0644));
  // The longest name the folder allows.
  const std::string longest = std::string(251, 'x') + ".csv";
  const ProcessRun named = run("--arg 1 -o " + path(longest) + " " + path("data.csv") + " p n k");
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_EQ(read_file(dir_ / longest), one_row_result);
  expect_only(dir_, {"data.csv", "new.csv", longest}, "replacements");
}

TEST_F(RunnerTest, ConcurrentRunsLeaveOneRunsWholeTable) {
  // 200000 rows make each run last long enough for the six to overlap.
  std::string csv = "p,n\n";
  for (int r = 0; r < 200000; ++r) {
    csv += "0.5,1000\n";
  }
  write("data.csv", csv);
  constexpr int runs = 6;
  std::vector<std::string> tables;
  // First the table of each seed from a run on its own. These are the only contents accepted in
  // the shared file later.
  for (int seed = 1; seed <= runs; ++seed) {
    tables.push_back(run("--arg " + std::to_string(seed) + " " + path("data.csv") + " p n k").out);
  }
  // How the runs interleave differs from one time to the next, so the race is repeated.
  for (int round = 0; round < 3; ++round) {
    std::string command = "(";
    // Each run sits in a background subshell that writes its own status to its own file. A plain
    // wait returns 0 whatever its children did, so without these files a failed run would go
    // unnoticed.
    for (int seed = 1; seed <= runs; ++seed) {
      command += " (" + launcher + "\"" + bnlrun + "\" --arg " + std::to_string(seed) + " -o " +
                 path("out.csv") + " " + path("data.csv") + " p n k 2>/dev/null; echo $? >" +
                 path("status" + std::to_string(seed)) + ") &";
    }
    command += " wait )";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string table = read_file(dir_ / "out.csv");
    // Which run finishes last is open, so any of the six tables will do. A file with rows from two
    // runs, or one cut short, equals none of them.
    EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end())
        << "round " << round << ": the file is no single run's table";
    for (int seed = 1; seed <= runs; ++seed) {
      EXPECT_EQ(read_file(dir_ / ("status" + std::to_string(seed))), "0\n")
          << "round " << round << ", seed " << seed;
    }
  }
  std::vector<std::string> names = {"data.csv", "out.csv"};
  for (int seed = 1; seed <= runs; ++seed) {
    names.push_back("status" + std::to_string(seed));
  }
  expect_only(dir_, names, "concurrent runs");
}

TEST_F(RunnerTest, SignalDuringTheWriteLeavesTheTargetAndNoTemporaryFile) {
  {
    std::ofstream out(dir_ / "data.csv", std::ios::binary);
    out << "p,n\n";
    std::string block;
    for (int r = 0; r < 100000; ++r) {
      block += "0.5,0\n";
    }
    // 50 blocks of 100000 rows make 5000000 observations. With zero trials the draws are trivial,
    // and the long output leaves time for a signal to arrive during the write.
    for (int b = 0; b < 50; ++b) {
      out << block;
    }
  }
  // Each of these signals ends a process by default, so each could leave a temporary file behind
  // unless the program cleans up first. The target is reset every time, so that its old text can
  // be checked.
  for (const char* signal_name : {"TERM", "HUP", "USR1", "ALRM", "PIPE"}) {
    write("out.csv", "old\n");
    // Started in the background; the signal comes once the temporary file
    // is there, that is while the table is written.
    const std::string command = launcher + "\"" + bnlrun + "\" --arg 1 -o " + path("out.csv") +
                                " " + path("data.csv") + " p n k 2>" + path("err.txt") +
                                " & pid=$!; "
                                "while kill -0 $pid 2>/dev/null && ! ls \"" +
                                dir_.string() +
                                "\"/.bnlrun-* >/dev/null 2>&1; "
                                "do :; done; kill -" +
                                signal_name + " $pid 2>/dev/null; wait $pid; echo $? >" +
                                path("status");
    // The shell polls for a name starting with .bnlrun- as long as kill -0 finds the process
    // alive, then sends the signal and waits. The status of the run comes back through the status
    // file, so the result of system is not used.
    std::system(command.c_str());
    const std::string status = read_file(dir_ / "status");
    if (status == "0\n") {
      // The run ended before the signal: nothing to check this time.
      continue;
    }
    EXPECT_EQ(read_file(dir_ / "out.csv"), "old\n") << signal_name;
    // The final list has no .bnlrun- name in it, so a temporary file that outlived the signal
    // fails here.
    expect_only(dir_, {"data.csv", "out.csv", "status", "err.txt"}, signal_name);
    EXPECT_NE(read_file(dir_ / "err.txt").find(std::string("bnlrun: ended by SIG") + signal_name),
              std::string::npos)
        << read_file(dir_ / "err.txt");
  }
}

TEST_F(RunnerTest, WriteErrorsGiveTheSystemsReason) {
  write("data.csv", one_row);
  // On Linux each write to /dev/full fails for want of space, which tests a full disk without
  // filling one. The shell makes the redirection, so the program sees only a standard output that
  // fails.
  const std::string command = launcher + "\"" + bnlrun + "\" --arg 1 " + path("data.csv") +
                              " p n k >/dev/full 2>" + path("err.txt");
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(
      read_file(dir_ / "err.txt").find("standard output: write error: No space left on device"),
      std::string::npos)
      << read_file(dir_ / "err.txt");
  // The folder of the target does not exist, so no temporary file can be made in it. The message
  // still has to name the path the user gave, with the system's reason.
  const ProcessRun missing_folder =
      run("--arg 1 -o " + path("absent/out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(missing_folder.exit_code, 2);
  EXPECT_NE(missing_folder.err.find("absent/out.csv: "), std::string::npos) << missing_folder.err;
  EXPECT_NE(missing_folder.err.find("No such file or directory"), std::string::npos)
      << missing_folder.err;
}

TEST_F(RunnerTest, FileSizeLimitEndsTheRunWithAMessageAndNoTemporaryFile) {
  // 10^6 rows, some 10 MB of output, against a limit of 1 MB: the system
  // ends the process with SIGXFSZ part-way through the write.
  {
    std::ofstream out(dir_ / "data.csv", std::ios::binary);
    out << "p,n\n";
    for (int r = 0; r < 1000000; ++r) {
      out << "0.5,0\n";
    }
  }
  // Old contents that must survive: the limit strikes while the new table is incomplete, so the
  // target may be replaced only after the whole table is written.
  write("out.csv", "old\n");
  const std::string command = "ulimit -f 1024 && " + launcher + "\"" + bnlrun + "\" --arg 1 -o " +
                              path("out.csv") + " " + path("data.csv") + " p n k 2>" +
                              path("err.txt");
  const int status = std::system(command.c_str());
  // Depending on the shell, a death by signal arrives as a signal or as a shell's exit code for
  // one. Only failure is checked here; the message tells the cause.
  EXPECT_NE(status, 0);
  EXPECT_NE(read_file(dir_ / "err.txt").find("bnlrun: ended by SIGXFSZ (the file size limit); "),
            std::string::npos)
      << read_file(dir_ / "err.txt");
  EXPECT_EQ(read_file(dir_ / "out.csv"), "old\n");
  expect_only(dir_, {"data.csv", "out.csv", "err.txt"}, "file size limit");
}

TEST_F(RunnerTest, SpecialFilesAsThePluginAreRefusedBeforeTheyAreOpened) {
  write("data.csv", one_row);
  ASSERT_EQ(mkfifo((dir_ / "fifo.plugin").c_str(), 0644), 0);
  // Opening a FIFO to read waits for a writer and reading /dev/zero has no end, so the kind of
  // file must be checked before the open. The third path is the scratch folder itself.
  for (const auto& [plugin, message] : std::vector<std::pair<std::string, std::string>>{
           {path("fifo.plugin"), "fifo.plugin: a FIFO, not a plug-in file"},
           {"/dev/zero", "--plugin /dev/zero: a character device, not a plug-in file"},
           {path(""), "not a plug-in file"}}) {
    // A run that blocks on the FIFO is ended after 20 s.
    const ProcessRun r = run_command("timeout 20 " + launcher + "\"" + bnlrun + "\" --plugin " +
                                     plugin + " --arg 1 " + path("data.csv") + " p n k");
    // A run stopped by timeout gives 124, so a hang shows up here as a wrong status and does not
    // block the whole test program.
    EXPECT_EQ(r.exit_code, 2) << plugin << ": " << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << plugin << ": " << r.err;
  }
}

TEST_F(RunnerTest, FileNamesInMessagesAreEscaped) {
  write("data.csv", one_row);
  // A legal POSIX file name with an escape sequence that clears the screen and a line end. Shown
  // raw, it would act on the terminal and split the message in two.
  const std::string strange = "a\x1b[2Jb\nc.csv";
  // Made a symbolic link because such a target is refused, which brings the strange name into a
  // message. The other case gets its name shown through a file that cannot be opened.
  fs::create_symlink(dir_ / "data.csv", dir_ / strange);
  for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
           {"--arg 1 " + path("x\x1b]0;title\x07\n.csv") + " p n k",
            "x\\x1B]0;title\\x07\\x0A.csv: cannot open"},
           {"--arg 1 -o " + path(strange) + " " + path("data.csv") + " p n k",
            "a\\x1B[2Jb\\x0Ac.csv: is a symbolic link"},
       }) {
    const ProcessRun r = run(arguments);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    // No raw escape byte may remain anywhere in the message, not only in the part matched above.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(RunnerTest, MemoryEstimateCountsRecordsNotSkippedLines) {
  // 10^5 columns and one observation after 10^6 blank lines, then with a
  // quoted cell of 10^6 line ends: by lines, 10^6 x 10^5 doubles (800 GB).
  std::string header;
  std::string row;
  for (int c = 0; c < 100000; ++c) {
    header += "c" + std::to_string(c) + ",";
    row += "1,";
  }
  // Only one record follows the blank lines. An estimate by records comes to 100002 doubles, about
  // 0.8 MB, and lets the run go ahead; one by lines would refuse it.
  write("data.csv", header + "p,n\n" + std::string(1000000, '\n') + row + "0.5,0\n");
  const ProcessRun blank = run("--arg 1 -o " + path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(blank.exit_code, 0) << blank.err;
  // A text cell of 10^6 line ends in quotes.
  write("data.csv", header + "p,n,text\n" + row + "0.5,0,\"" + std::string(1000000, '\n') + "\"\n");
  // The line ends now sit inside one quoted cell, so finding the number of records means following
  // the quotes and not merely leaving out empty lines.
  const ProcessRun quoted =
      run("--arg 1 -o " + path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(quoted.exit_code, 0) << quoted.err;
}

#if !defined(BNLDEV_UNDER_ASAN)
// Not built under AddressSanitizer, which reserves far more address space for its own records than
// the limit below allows.
TEST_F(RunnerTest, LongTableStreamsInLittleMemoryToCsvAndDta) {
  // 10^7 observations would need 240 MB as doubles; the run gets 150 MB of
  // address space. CSV to CSV and CSV to .dta hold a window of rows and go
  // through.
  if (!launcher.empty()) {
    GTEST_SKIP() << "an emulator needs more address space than the limit leaves";
  }
  {
    std::ofstream out(dir_ / "data.csv", std::ios::binary);
    out << "p,n\n";
    std::string block;
    for (int r = 0; r < 100000; ++r) {
      block += "0,0\n";
    }
    for (int b = 0; b < 100; ++b) {
      out << block;
    }
  }
  // Runs the program on data.csv in a shell of its own, so the limit binds that run and not the
  // test. ulimit counts in units of 1024 bytes. Each call overwrites err.txt, so the caller must
  // read the messages before the next one.
  const auto limited = [&](const std::string& output) {
    const std::string command = "ulimit -v 150000 && " + launcher + "\"" + bnlrun +
                                "\" --arg 1 -o " + path(output) + " " + path("data.csv") +
                                " p n k 2>" + path("err.txt");
    return WEXITSTATUS(std::system(command.c_str()));
  };
  ASSERT_EQ(limited("out.csv"), 0) << read_file(dir_ / "err.txt");
  std::ifstream written(dir_ / "out.csv", std::ios::binary);
  std::string line;
  std::getline(written, line);
  EXPECT_EQ(line, "p,n,k");
  std::size_t rows = 0;
  // One flag for all rows: a check per row would print up to 10^7 failures. Every input row is
  // 0,0, so every output row must be 0,0,0.
  bool all_zero = true;
  while (std::getline(written, line)) {
    ++rows;
    all_zero = all_zero && line == "0,0,0";
  }
  EXPECT_EQ(rows, 10000000u);
  EXPECT_TRUE(all_zero);

  const int status = limited("out.dta");
  const std::string message = read_file(dir_ / "err.txt");
  // The only failure accepted for the .dta output is the message that this program was built
  // without the library for it; the rest of the test needs that file.
  if (message.find("built with libreadstat") != std::string::npos) {
    return;  // a runner without .dta files
  }
  EXPECT_EQ(status, 0) << message;
  // 10^7 observations of three doubles, 24 bytes each, and the header.
  EXPECT_GT(fs::file_size(dir_ / "out.dta"), 240000000u);
  // And that file read a range at a time, to CSV.
  const std::string from_dta = "ulimit -v 150000 && " + launcher + "\"" + bnlrun +
                               "\" --arg 1 --replace -o " + path("again.csv") + " " +
                               path("out.dta") + " p n k 2>" + path("err.txt");
  // The .dta file already has k, hence --replace. All rows are alike and have a fixed width, so
  // comparing the sizes of the two CSV files is enough to show that no row was lost or added on
  // the way.
  EXPECT_EQ(WEXITSTATUS(std::system(from_dta.c_str())), 0) << read_file(dir_ / "err.txt");
  EXPECT_EQ(fs::file_size(dir_ / "again.csv"), fs::file_size(dir_ / "out.csv"));
}
#endif

#if defined(FAILING_READ_FILE)
TEST_F(RunnerTest, FailedReadIsAnErrorNotTheEndOfTheFile) {
  std::string csv = "p,n\n";
  // 10000 rows of 7 bytes and a header of 4 make 70004 bytes, so a failure after 4096 falls early
  // in the data, inside the row after the first 584. Taking it for the end of the file would yield
  // a shortened table.
  for (int r = 0; r < 10000; ++r) {
    csv += "0.5,10\n";
  }
  write("data.csv", csv);
  // Once with the file opened by name and once through standard input, since the message must name
  // the source correctly in both.
  for (const bool standard_input : {false, true}) {
    // Assignments put before a command hold for that command alone, so the preloaded library does
    // not affect the shell or the test. The ASAN option lets a sanitized program start although
    // another library is loaded ahead of the sanitizer's.
    const std::string environment = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=\"" +
                                    std::string(FAILING_READ_FILE) +
                                    "\" BNLDEV_FAIL_READ_AFTER=4096 BNLDEV_FAIL_READ_FILE=" +
                                    (standard_input ? std::string("-") : path("data.csv")) + " ";
    const std::string command = environment + "\"" + bnlrun + "\" --arg 1 -o " + path("out.csv") +
                                " " + (standard_input ? "-" : path("data.csv")) + " p n k <" +
                                path("data.csv") + " 2>" + path("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << standard_input;
    const std::string message = read_file(dir_ / "err.txt");
    const std::string name = standard_input ? "standard input" : "data.csv";
    EXPECT_NE(message.find(name + ": read error: Input/output error"), std::string::npos)
        << message;
    // The rows read before the error must not survive as a table: a short file would look like a
    // complete result.
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
  }
}
#endif

#endif  // !_WIN32

}  // namespace
