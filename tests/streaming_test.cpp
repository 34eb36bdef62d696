// The streamed table: the emulated host's window of rows against the whole
// table through the plug-in as built, requests behind the window, and
// bnlrun's streamed CSV path as a process against the whole-table reader
// and writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "csv_table.h"
#include "emulated_host.h"
#include "file_io.h"
#include "runner_process.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using emulated_host::CallRequest;
using emulated_host::CallResult;
using emulated_host::Dataset;
using emulated_host::RowSource;
using emulated_host::StreamedTable;
using test_support::ProcessRun;
using test_support::read_file;

// The generated table's cells, by row (from 0): probabilities, trial counts
// and a selection with missing values among them.
double p_of(std::uint32_t r) {
  // The missing test comes first, so row 0 and each later multiple of 97 are missing; the rest
  // cycle through 0.000 to 0.999. Row 1250, for example, gives 250 / 1000 = 0.25.
  return r % 97 == 0 ? emulated_host::system_missing() : (r % 1000) / 1000.0;
}
// Counts run from 0 to 149 and wrap, so rows 0, 150, 300 and so on have zero trials.
double n_of(std::uint32_t r) { return static_cast<double>(r % 150); }
double use_of(std::uint32_t r) {
  // The zero case wins where both divisors match: row 55 gives 0, while row 11 gives missing.
  return r % 5 == 0 ? 0.0 : r % 11 == 0 ? emulated_host::system_missing() : 1.0;
}

// The order is a contract with GeneratedRows, which fills cells by position and picks k out as
// cell 2, and it matches the order of the columns in generated_dataset.
const std::vector<std::string> generated_names = {"p", "n", "k", "use"};

// The generated table as a row source: rows made as they are read, and
// the k of each row kept as it is written, in order.
class GeneratedRows : public RowSource {
 public:
  // The default is a row number that no table in these tests reaches, so a source built without an
  // argument does not throw.
  explicit GeneratedRows(std::uint32_t throw_at = UINT32_MAX) : throw_at_(throw_at) {}
  std::size_t read_rows(double* values, std::size_t count) override {
    // i counts within this batch and read_ across batches, so a row's values depend on its place
    // in the stream and not on how the host splits its reads.
    for (std::size_t i = 0; i < count; ++i, ++read_) {
      // Thrown before the row is copied out, so earlier rows of the same batch may already be in
      // values although the call does not return.
      if (read_ == throw_at_) {
        throw std::runtime_error("row " + std::to_string(read_) + " cannot be read");
      }
      const double row[] = {p_of(read_), n_of(read_), emulated_host::system_missing(),
                            use_of(read_)};
      // Rows lie one after another, four doubles each: row i of the batch starts at values + 4 *
      // i.
      std::memcpy(values + i * 4, row, sizeof row);
    }
    // The source has no end of its own; the table's length is the row count each test gives to
    // StreamedTable.
    return count;
  }
  void write_rows(const double* values, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      // Appending ties an entry's index to its row only if the host writes each row once and in
      // order; a skipped or repeated row would shift all that follow.
      results.push_back(values[i * 4 + 2]);
    }
  }
  std::vector<double> results;

 private:
  std::uint32_t read_ = 0;
  std::uint32_t throw_at_;
};

// Builds the held table from the same cell functions as GeneratedRows, so a difference between the
// two results comes from the way the rows are served, not from the data.
Dataset generated_dataset(std::uint32_t rows) {
  Dataset data(rows);
  std::vector<double> p(rows), n(rows), use(rows);
  for (std::uint32_t r = 0; r < rows; ++r) {
    p[r] = p_of(r);
    n[r] = n_of(r);
    use[r] = use_of(r);
  }
  data.add_column("p", std::move(p));
  data.add_column("n", std::move(n));
  data.add_column("k");
  data.add_column("use", std::move(use));
  return data;
}

// Compares bytes because == would take 0.0 and -0.0 as equal and a NaN as unequal to itself. The
// sizes are compared first so that memcmp stays inside b, and empty vectors skip it because their
// data() may be null.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST(StreamedTable, SameResultsAsTheWholeTableWithinTheWindow) {
  // The window is a number of rows. Range ends are observation numbers, which count from 1, so
  // 50000 is the last observation of a 50000-row table, made by p_of(49999).
  struct Case {
    const char* what;
    std::uint32_t rows;
    std::uint32_t window;
    std::string if_column;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
  };
  const std::vector<Case> cases = {
      {"a long table", 2000000, 4096, "", std::nullopt},
      {"the smallest window, with a selection", 100000, 2, "use", std::nullopt},
      {"an odd window and a range", 100000, 3, "", std::make_pair(500u, 99000u)},
      {"a range at the end", 50000, 1000, "use", std::make_pair(49990u, 50000u)},
      {"one row", 1, 16, "", std::nullopt},
      {"no rows", 0, 16, "", std::nullopt},
  };
  emulated_host::Plugin& plugin = test_support::shared_plugin();
  for (const Case& c : cases) {
    CallRequest request;
    request.variables = {"p", "n", "k"};
    request.if_column = c.if_column;
    request.in_range = c.range;
    request.arguments = {"12"};
    Dataset whole = generated_dataset(c.rows);
    // The call stores its results in whole itself; its k column is what the streamed results are
    // compared with below.
    const CallResult expected = plugin.call(whole, request);

    GeneratedRows source;
    StreamedTable table(source, generated_names, c.rows, c.window);
    const CallResult streamed = plugin.call(table, request);
    EXPECT_EQ(streamed.return_code, expected.return_code) << c.what;
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(streamed.violations.empty()) << c.what << ": " << streamed.violations.front();
    EXPECT_EQ(streamed.reads, expected.reads) << c.what;
    EXPECT_EQ(streamed.stores, expected.stores) << c.what;
    // The results are compared only after finish(). By then every row must have reached the
    // source, those outside the selection or the range included, which is why the size expected
    // below is c.rows.
    table.finish();
    EXPECT_TRUE(same_bits(source.results, whole.column("k"))) << c.what;
    // Equal results alone would not show streaming, since a host that held the whole table would
    // pass too; this bound does.
    EXPECT_LE(table.most_rows_held(), c.window) << c.what;
    EXPECT_EQ(source.results.size(), c.rows) << c.what;
  }
}

TEST(StreamedTable, RequestBehindTheWindowIsRefusedNotAnswered) {
  emulated_host::Plugin backward(BACKWARD_PLUGIN_FILE);
  CallRequest request;
  request.variables = {"p", "n", "k"};
  // The whole table takes the walk from the last observation back.
  Dataset whole = generated_dataset(1000);
  // Shows that the plug-in's backward walk is valid in itself, so the failure below is due to the
  // window.
  EXPECT_EQ(backward.call(whole, request).return_code, 0);
  // A window of 64 rows moves by 32: reaching observation 1000 it holds
  // observations 961 to 1000, and 960 lies behind it.
  GeneratedRows source;
  // Windows start at 1, 33, 65 and so on; the start 1 + 30 * 32 = 961 is the first whose 64 rows
  // reach observation 1000.
  StreamedTable table(source, generated_names, 1000, 64);
  const CallResult streamed = backward.call(table, request);
  EXPECT_EQ(streamed.return_code, 498);
  // Fatal on failure, because front() below needs an element. One violation also means that the
  // walk ended at the first refused store instead of going on to 959.
  ASSERT_EQ(streamed.violations.size(), 1u);
  EXPECT_EQ(streamed.violations.front(),
            "store at observation 960, behind the rows the host holds");
  // Observations 1000 down to 961 are 1000 - 961 + 1 = 40 stores; the refused one is not counted.
  EXPECT_EQ(streamed.stores, 40u);
}

TEST(StreamedTable, SourceErrorEndsTheCallAndIsThrownAfterIt) {
  // Row 70000 counts from 0 and lies well inside the 100000 rows, so many windows have passed
  // before the read fails.
  GeneratedRows source(70000);
  StreamedTable table(source, generated_names, 100000, 4096);
  CallRequest request;
  request.variables = {"p", "n", "k"};
  request.arguments = {"12"};
  try {
    test_support::shared_plugin().call(table, request);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The source's own exception comes out with its text unchanged, rather than being turned into
    // a return code.
    EXPECT_STREQ(error.what(), "row 70000 cannot be read");
  }
  // Rows 0 to 69999 could all be read, so fewer results than that means that at least one row
  // already read was not written once the source had failed.
  EXPECT_LT(source.results.size(), 70000u);
  // The plug-in is left able to make the next call.
  Dataset data = generated_dataset(10);
  EXPECT_EQ(test_support::shared_plugin().call(data, request).return_code, 0);
}

// --- bnlrun's streamed CSV path as a process ---

using StreamedRunnerTest = test_support::RunnerProcessTest;

// A study's file of more rows than the runner's window holds: text beside
// the numbers (with separators and quotes), numbers in forms the writer
// would not choose, missing codes, empty cells, blank lines, an existing
// result column.
std::string study_file(std::uint32_t rows, char delimiter) {
  // A string and not a char, so that + joins text instead of adding character codes.
  const std::string d(1, delimiter);
  std::string text = "id" + d + "name" + d + "p" + d + "n" + d + "use" + d + "k\n";
  for (std::uint32_t r = 0; r < rows; ++r) {
    // Row 7 holds the field "Smith, J. ""7""", which reads as Smith, J. "7". The first match wins,
    // so row 91, a multiple of both 7 and 13, is quoted and not empty.
    const std::string name = r % 7 == 0    ? "\"Smith, J. \"\"" + std::to_string(r) + "\"\"\""
                             : r % 13 == 0 ? ""
                                           : "s" + std::to_string(r % 1000);
    // Row 3 gives 0.30 and row 4 gives 0.4: the extra zero leaves the number the same but not its
    // text. Row 527, a multiple of both 31 and 17, gets .a and not an empty cell.
    const std::string p = r % 31 == 0   ? ".a"
                          : r % 17 == 0 ? ""
                          : r % 3 == 0  ? "0." + std::to_string(r % 1000) + "0"
                                        : "0." + std::to_string(r % 1000);
    const std::string n = r % 19 == 0 ? "25.0" : std::to_string(r % 200);
    const std::string use = r % 5 == 0 ? "0" : r % 23 == 0 ? "." : "1";
    const std::string k = r % 2 == 0 ? "9" : "1e1";
    text += std::to_string(r) + d + name + d + p + d + n + d + use + d + k + "\n";
    // With 150000 rows this puts blank lines after rows 0, 40000, 80000 and 120000, so line
    // numbers and row numbers drift apart along the file.
    if (r % 40000 == 0) {
      text += "\n";
    }
  }
  return text;
}

// What one call over the whole table gives: the whole-table reader, the
// call on the held table, and the writer.
std::string whole_table_output(const std::string& input, char delimiter, char output_delimiter,
                               const CallRequest& request) {
  runner::TextSource source(input);
  runner::CsvLimits limits;
  limits.delimiter = delimiter;
  // The request must name at least three variables, the third being the result. That name goes in
  // the list even when the file has no such column, as with draws; the column is then added below.
  std::vector<std::string> numeric = request.variables;
  if (!request.if_column.empty()) {
    numeric.push_back(request.if_column);
  }
  runner::CsvTable table = runner::read_csv_table(source, "data", limits, numeric);
  const std::string& result = request.variables[2];
  if (!table.data.column_index(result)) {
    table.data.add_column(result);
  }
  // The results go into table.data in place, which the writer then takes.
  const CallResult outcome = test_support::shared_plugin().call(table.data, request);
  EXPECT_EQ(outcome.return_code, 0);
  std::string text;
  runner::Output out(&text, "memory");
  runner::write_csv_table(out, table, table.data, result, {}, output_delimiter);
  out.commit();
  return text;
}

TEST_F(StreamedRunnerTest, SameBytesAsOneCallOverTheWholeTable) {
  const std::uint32_t rows = 150000;  // beyond two windows of the runner's
  write("data.csv", study_file(rows, ','));
  write("data.tsv", study_file(rows, '\t'));
  write("data.txt", study_file(rows, ';'));
  struct Case {
    const char* what;
    std::string command;  // with OUT for the output file, if any
    std::string input;
    char delimiter;
    char output_delimiter;
    std::string if_column;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
    std::string result;
  };
  // The 7 must match the argument of the direct call below, or the two outputs would hold
  // different draws.
  const std::string runner =
      test_support::bnlrun_launcher + "\"" + test_support::bnlrun_file + "\" --arg 7 --replace ";
  const std::vector<Case> cases = {
      {"a CSV file", runner + "-o OUT " + path("data.csv") + " p n k", "data.csv", ',', ',', "",
       std::nullopt, "k"},
      {"a pipe to standard output, a new result",
       "(cat " + path("data.csv") + " | " + runner + "- p n draws)", "data.csv", ',', ',', "",
       std::nullopt, "draws"},
      {"a TSV file with a selection",
       runner + "--if \"use == 1\" -o OUT " + path("data.tsv") + " p n k", "data.tsv", '\t', '\t',
       "use", std::nullopt, "k"},
      {"semicolons, a range, CSV out",
       runner + "--delimiter \";\" --in 1000/120000 -o OUT " + path("data.txt") + " p n k",
       "data.txt", ';', ',', "", std::make_pair(1000u, 120000u), "k"},
      {"the selection as the result", "(cat " + path("data.csv") + " | " + runner + "- p n use)",
       "data.csv", ',', ',', "", std::nullopt, "use"},
  };
  for (const Case& c : cases) {
#if defined(_WIN32)
    // The pipes are the POSIX shell's; Windows' shell runs the file cases.
    if (c.command.rfind("(cat ", 0) == 0) {
      continue;
    }
#endif
    // Commands without OUT write to standard output, which is then compared in place of a file.
    const bool to_file = c.command.find("OUT") != std::string::npos;
    std::string command = c.command;
    if (to_file) {
      command.replace(command.find("OUT"), 3,
                      path(c.output_delimiter == '\t' ? "out.tsv" : "out.csv"));
    }
    const ProcessRun r = run_command(command);
    // Fatal on failure, because out.csv may still hold an earlier case's output, which must not be
    // taken for this one's.
    ASSERT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
    const std::string written =
        to_file ? read_file(dir_ / (c.output_delimiter == '\t' ? "out.tsv" : "out.csv")) : r.out;
    CallRequest request;
    request.variables = {"p", "n", c.result};
    request.if_column = c.if_column;
    request.in_range = c.range;
    request.arguments = {"7"};
    const std::string expected =
        whole_table_output(read_file(dir_ / c.input), c.delimiter, c.output_delimiter, request);
    // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of two outputs of
    // 150000 rows.
    EXPECT_TRUE(written == expected)
        << c.what << ": " << written.size() << " bytes against " << expected.size();
  }
}

TEST_F(StreamedRunnerTest, CountingPassCountsTheRecordsTheReaderReads) {
  // The count is the plug-in's number of observations: it must see a byte
  // order mark, blank lines, every line end and line ends inside quotes as
  // the reader does.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a byte order mark before a blank line", "\xEF\xBB\xBF\np,n\n0.5,2\n"},
      {"the start of a byte order mark",
       "\xEF\xBB"
       "a,p,n\nx,0.5,2\n"},
      {"a CR alone ends a line", "p,n\r0.5,2\r\r0.25,4\r"},
      {"no line end after the last row", "p,n\n0.5,2"},
      {"blank lines and quotes", "\n\np,n\n\n\"0.5\",2\n\n\n"},
      {"line ends inside quotes", "a,p,n\n\"x\n\ny\r\",0.5,2\r\n\"\"\"\",0.5,3\n"},
      {"the header alone", "p,n\n"},
  };
  CallRequest request;
  request.variables = {"p", "n", "k"};
  request.arguments = {"3"};
  // The expected text comes from the whole-table reader on the same bytes, not from counts written
  // by hand. In the case with line ends inside quotes, six line ends make a header and just two
  // rows.
  for (const auto& [what, text] : cases) {
    write("data.csv", text);
    // The seed given here and the plug-in argument in request must be the same number.
    const ProcessRun r = run("--seed 3 -o " + path("out.csv") + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 0) << what << ": " << r.err;
    EXPECT_EQ(read_file(dir_ / "out.csv"), whole_table_output(text, ',', ',', request)) << what;
  }
}

TEST_F(StreamedRunnerTest, LateErrorLeavesNoOutputAndNoTemporaryFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "sets TMPDIR for one command, as only a POSIX shell can";
#endif
  std::string good = "p,n\n";
  for (int r = 0; r < 200000; ++r) {
    good += "0.5,10\n";
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {good + "0.5,x\n", "line 200002, column 2 (n): \"x\" is not a number"},
      {good + "0.5\n", "line 200002: 1 fields where the header has 2"},
      {good + "\"0.5,3\n", "line 200002: a quoted field is not closed"},
  };
  for (const auto& [text, message] : cases) {
    write("data.csv", text);
    // Known old content, so that the check below can tell an untouched file from one that was
    // truncated or replaced.
    write("out.csv", "old\n");
    // The first form reads and writes files; the second reads standard input and writes standard
    // output, where anything sent early could not be taken back.
    for (const std::string& arguments :
         {"-o " + path("out.csv") + " " + path("data.csv"), std::string("-")}) {
      // Standard input's copy goes to the scratch folder too.
      const ProcessRun r =
          run_command("TMPDIR=\"" + dir_.string() + "\" " + test_support::bnlrun_launcher + "\"" +
                          test_support::bnlrun_file + "\" --seed 3 " + arguments + " p n k",
                      text);
      EXPECT_EQ(r.exit_code, 2) << arguments;
      EXPECT_NE(r.err.find(message), std::string::npos) << arguments << ": " << r.err;
      // One line end means one message: the error is not reported again by a later stage.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      // This matters most for the form that writes to standard output: the 200000 good rows must
      // be held back until the whole input has been read.
      EXPECT_EQ(r.out, "") << arguments;
      EXPECT_EQ(read_file(dir_ / "out.csv"), "old\n");
      // TMPDIR points at this same folder, so a scratch file left behind would show up here beside
      // the test's own files.
      for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "data.csv" || name == "out.csv" || name == "stdin.txt" ||
                    name == "stdout.txt" || name == "stderr.txt")
            << arguments << " left " << name;
      }
    }
  }
}

#if !defined(_WIN32)
TEST_F(StreamedRunnerTest, StandardInputsCopyIsNeverInTheFolder) {
  // The runner copies standard input while the writer still holds the pipe
  // open; the folder is listed then.
  const std::string command = "({ printf 'p,n\\n0.5,0\\n'; sleep 1; ls -a \"" + dir_.string() +
                              "\" >" + path("listing") + "; } | TMPDIR=\"" + dir_.string() + "\" " +
                              test_support::bnlrun_launcher + "\"" + test_support::bnlrun_file +
                              "\" --seed 3 - p n k)";
  const ProcessRun r = run_command(command);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Zero trials give zero successes whatever the seed, so the output can be written out in full.
  EXPECT_EQ(r.out, "p,n,k\n0.5,0,0\n");
  // On POSIX a file stays usable through its open descriptor after its name is removed, so a copy
  // can exist without appearing in a listing.
  EXPECT_EQ(read_file(dir_ / "listing").find("bnlrun-"), std::string::npos)
      << read_file(dir_ / "listing");
}
#endif

TEST_F(StreamedRunnerTest, PluginWalkingBehindTheWindowIsRefused) {
  std::string text = "p,n\n";
  for (int r = 0; r < 200000; ++r) {
    text += "0.5,10\n";
  }
  write("data.csv", text);
  // Two rows fit in one window, so this input separates the plug-in's own behaviour from the
  // effect of streaming.
  write("small.csv", "p,n\n0.5,10\n0.5,10\n");
  const std::string backward = "--plugin \"" + std::string(BACKWARD_PLUGIN_FILE) + "\" ";
  // Within the window, the walk back is answered.
  const ProcessRun small = run(backward + path("small.csv") + " p n k");
  EXPECT_EQ(small.exit_code, 0) << small.err;
  EXPECT_EQ(small.out, "p,n,k\n0.5,10,1\n0.5,10,1\n");
  const ProcessRun r = run(backward + "-o " + path("out.csv") + " " + path("data.csv") + " p n k");
  // Differs from the 2 that bad input gives, so a caller can tell a failed plug-in call from a
  // faulty file.
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find("behind the rows the host holds; no output written"), std::string::npos)
      << r.err;
  // The small run wrote to standard output, so out.csv could come only from the refused run.
  EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

}  // namespace
