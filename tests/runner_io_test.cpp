// bnlrun's files as a process: an input rewritten while it is read, the
// memory of a skewed file, the temporary files and their folder, signals
// and limits, and separators that could be part of a number.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "emulated_host.h"
#include "file_io.h"
#include "runner_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessRun;
using RunnerIoTest = test_support::RunnerProcessTest;

const std::string meddling_plugin = MEDDLING_PLUGIN_FILE;

// A table of `rows` rows of p and n, well beyond the reader's first block.
std::string table_of(std::size_t rows) {
  std::string text = "p,n\n";
  for (std::size_t r = 0; r < rows; ++r) {
    text += "0.25,1" + std::to_string(r % 10) + "\n";
  }
  return text;
}

// An input rewritten in place, to the same size, while the call reads it:
// an error and nothing written, to a file or to standard output, and the
// target left as it was.
TEST_F(RunnerIoTest, InputRewrittenInPlaceDuringTheRunIsAnError) {
  const fs::path data = write("data.csv", table_of(30000));
  // An old modification time, so that the rewrite changes it however
  // coarse the file system's clock.
  fs::last_write_time(data, fs::last_write_time(data) - std::chrono::hours(48));
  write("out.csv", "old\n");
  const std::string call =
      "--quiet --plugin \"" + meddling_plugin + "\" --arg rewrite --arg " + path("data.csv");
  const ProcessRun to_file =
      run(call + " -o " + path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(to_file.exit_code, 2) << to_file.err;
  EXPECT_NE(to_file.err.find("data.csv: changed while it was read"), std::string::npos)
      << to_file.err;
  EXPECT_EQ(test_support::read_file(dir_ / "out.csv"), "old\n");

  write("data.csv", table_of(30000));
  fs::last_write_time(data, fs::last_write_time(data) - std::chrono::hours(48));
  const ProcessRun to_stdout = run(call + " " + path("data.csv") + " p n k");
  EXPECT_EQ(to_stdout.exit_code, 2) << to_stdout.err;
  EXPECT_EQ(to_stdout.out.size(), 0u);
  // The error in one line, after the warnings on the plug-in's arguments.
  EXPECT_EQ(std::count(to_stdout.err.begin(), to_stdout.err.end(), '\n'), 3) << to_stdout.err;
  EXPECT_EQ(to_stdout.err.find("bnlrun: "), to_stdout.err.rfind('\n', to_stdout.err.size() - 2) + 1)
      << to_stdout.err;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().rfind(".bnlrun-", 0), std::string::npos)
        << entry.path();
  }
}

}  // namespace

namespace {

// A separator that can be part of a number or a missing code (the exponent's
// e, the letters of .a to .z) is refused, as digits, signs and the point are.
TEST_F(RunnerIoTest, DelimitersThatCanBePartOfANumberAreRefused) {
  write("data.csv", "p,n\n0.5,4\n");
  for (const std::string delimiter : {"a", "e", "z", "E", "Q", "5", ".", "-"}) {
    const ProcessRun r =
        run("--quiet --seed 3 --delimiter " + delimiter + " " + path("data.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 2) << delimiter;
    EXPECT_NE(r.err.find("cannot be part of a number"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.size(), 0u) << delimiter;
  }
  write("semi.csv", "p;n\n0.5;4\n.a;1e300\n");
  const ProcessRun ok = run("--quiet --seed 3 --delimiter \";\" " + path("semi.csv") + " p n k");
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(ok.out.substr(0, 6), "p;n;k\n");
  EXPECT_NE(ok.out.find("\n.a;1e300;.\n"), std::string::npos) << ok.out;
}

}  // namespace

namespace {

// A study's file comes back as it came, with the new column or RESULT's
// cells the only difference: its byte order mark, its line ends (those of
// its first record, in a file that mixes them), its cells' quotes where they
// had them (a number among them, and a cell that needs none) and spaces at
// either end of a cell without them. The cells: a quoted identifier, a
// separator and a line end inside quotes, a quoted number, a quote inside.
TEST_F(RunnerIoTest, OutputIsTheInputWithOnlyTheResultColumnChanged) {
  struct Case {
    const char* what;
    char separator;
    bool mark;
    std::vector<std::string> ends;  // the line end of each record, in turn
    bool replace;                   // RESULT is the file's last column
    bool to_standard_output;
  };
  const std::vector<Case> cases = {
      {"CSV, CR LF, a byte order mark", ',', true, {"\r\n"}, false, false},
      {"TSV, CR LF, a byte order mark", '\t', true, {"\r\n"}, false, true},
      {"CSV, --replace, CR LF", ',', false, {"\r\n"}, true, false},
      {"TSV, --replace, a byte order mark, LF", '\t', true, {"\n"}, true, false},
      {"CSV, LF", ',', false, {"\n"}, false, true},
      {"CSV, CR alone, --replace", ',', false, {"\r"}, true, false},
      {"CSV, CR LF first, then LF", ',', true, {"\r\n", "\n"}, false, false},
      {"TSV, LF first, then CR LF", '\t', false, {"\n", "\r\n"}, true, false},
  };
  // Each case on its own: a failed assertion ends its case alone.
  const auto check = [&](const Case& c) {
    const std::string s(1, c.separator);
    std::vector<std::string> records = {
        "\"id\"" + s + " name" + s + "p" + s + "n",
        "\"A-1\"" + s + "\"Smith" + s + " J.\"" + s + "0.25" + s + "10",
        "B-2" + s + " spaced " + s + "\"0.5\"" + s + "20",
        "\"C\"\"3\"" + s + "\"two\nlines\"" + s + "." + s + "5",
        "D4" + s + "plain" + s + "0.3" + s + "25.0",
    };
    std::string input = c.mark ? "\xEF\xBB\xBF" : "";
    for (std::size_t r = 0; r < records.size(); ++r) {
      input += records[r] + (c.replace ? s + (r == 0 ? "k" : ".") : "") + c.ends[r % c.ends.size()];
    }
    const std::string name = c.separator == ',' ? "data.csv" : "data.tsv";
    write(name, input);
    const std::string out = c.separator == ',' ? "out.csv" : "out.tsv";
    const ProcessRun run_ =
        run(std::string("--seed 12 --quiet ") + (c.replace ? "--replace " : "") +
            (c.to_standard_output ? "" : "-o " + path(out) + " ") + path(name) + " p n k");
    ASSERT_EQ(run_.exit_code, 0) << run_.err;
    const std::string written =
        c.to_standard_output ? run_.out : test_support::read_file(dir_ / out);

    // Each record as it was, then the separator, RESULT's number (never in
    // quotes) and the first record's line end.
    std::size_t at = 0;
    if (c.mark) {
      ASSERT_EQ(written.compare(0, 3, "\xEF\xBB\xBF"), 0) << written;
      at = 3;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
      const std::string before = records[r] + s;
      ASSERT_EQ(written.compare(at, before.size(), before), 0) << "record " << r << " of\n"
                                                               << written;
      at += before.size();
      const std::size_t end = written.find(c.ends[0], at);
      ASSERT_NE(end, std::string::npos) << written;
      const std::string value = written.substr(at, end - at);
      if (r == 0) {
        EXPECT_EQ(value, "k");
      } else {
        // A number, or missing where p is.
        const bool number =
            !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(r == 3 ? value == "." : number) << value;
      }
      at = end + c.ends[0].size();
      // A LF first: no CR before any of them.
      if (c.ends[0] == "\n") {
        EXPECT_EQ(written.find('\r'), std::string::npos) << written;
      }
    }
    EXPECT_EQ(at, written.size()) << written;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    check(c);
  }
}

}  // namespace

namespace {

// The window of a streamed CSV table holds the text of its rows up to a
// bound in bytes, whatever the shape of the file: many short rows and then
// long ones (whose average row says little), and a row longer than the
// bound, which is read on its own. Every row is still written as read.
TEST(StreamedWindow, TextHeldIsBoundedByBytes) {
  struct Shape {
    const char* what;
    std::size_t short_rows;
    std::size_t long_rows;
    std::size_t long_bytes;
  };
  constexpr std::uint64_t bound = 8192;
  for (const Shape& shape :
       {Shape{"short then long", 3000, 400, 1000}, Shape{"rows beyond the bound", 50, 3, 20000}}) {
    SCOPED_TRACE(shape.what);
    std::string csv = "p,n,note\n";
    std::string expected = "p,n,note,k\n";
    std::size_t rows = 0;
    const auto add = [&](const std::string& note) {
      csv += "0.5,4," + note + "\n";
      expected += "0.5,4," + note + ",1\n";
      ++rows;
    };
    for (std::size_t r = 0; r < shape.short_rows; ++r) {
      add("a" + std::to_string(r % 10));
    }
    for (std::size_t r = 0; r < shape.long_rows; ++r) {
      add(std::string(shape.long_bytes, static_cast<char>('b' + r % 20)));
    }
    add("end");
    runner::TextSource source(csv);
    runner::CsvLimits limits;
    limits.held_text_bytes = bound;
    runner::CsvStream stream(source, "table.csv", limits, {"p", "n", "k"}, "k", rows);
    std::string written;
    runner::Output out(&written, "the table");
    stream.start_output(out, ',', {});
    emulated_host::StreamedTable table(stream, stream.value_names(),
                                       static_cast<std::uint32_t>(rows), 65536);
    const std::size_t k = *table.column_index("k");
    for (std::uint32_t r = 0; r < rows; ++r) {
      ASSERT_NE(table.cell(0, r), nullptr) << r;
      *table.cell(k, r) = 1.0;
    }
    table.finish();
    stream.check_end();
    out.commit();
    EXPECT_EQ(written, expected);
    // The bound, and at most the newest row held and the one read beyond it.
    EXPECT_LE(stream.most_text_held(), bound + 2 * shape.long_bytes + 64);
    EXPECT_GE(stream.most_text_held(), shape.long_bytes);
  }
}

}  // namespace

#if !defined(_WIN32)
namespace {

// The copy of standard input and standard output's table go to TMPDIR where
// it names a folder, else to /tmp: never to the current folder (here one
// where nothing can be created).
TEST_F(RunnerIoTest, TemporaryFilesGoToTmpWhenTmpdirIsNoFolder) {
  write("file", "not a folder\n");
  for (const std::string tmpdir : {"unset", "", "file", "missing"}) {
    const std::string environment =
        tmpdir == "unset"
            ? "unset TMPDIR; "
            : "TMPDIR=" + (tmpdir.empty() ? std::string("''") : path(tmpdir)) + "; export TMPDIR; ";
    const ProcessRun r =
        run_command("cd /proc && " + environment + test_support::bnlrun_launcher + "\"" +
                        test_support::bnlrun_file + "\" --quiet --seed 3 - p n k",
                    "p,n\n0.5,4\n");
    EXPECT_EQ(r.exit_code, 0) << tmpdir << ": " << r.err;
    EXPECT_EQ(r.out.rfind("p,n,k\n0.5,4,", 0), 0u) << tmpdir << ": " << r.out;
  }
}

// A file-size limit: with its signal ignored, the write that passes it is
// an error naming the temporary copy's folder; otherwise the run ends by
// the signal, with a message. Either way nothing reaches standard output.
TEST_F(RunnerIoTest, FileSizeLimitGetsAMessage) {
  std::string table = "p,n\n";
  for (int r = 0; r < 20000; ++r) {
    table += "0.5,4\n";
  }
  write("data.csv", table);
  const std::string call = "TMPDIR=" + path("") + " " + test_support::bnlrun_launcher + "\"" +
                           test_support::bnlrun_file + "\" --quiet --seed 3 " + path("data.csv") +
                           " p n k";
  const ProcessRun ignored =
      run_command("sh -c 'trap \"\" XFSZ; ulimit -f 64; " + call + " >/dev/null; echo $? >&2'");
  EXPECT_NE(ignored.err.find("standard output (its temporary copy in " + dir_.string()),
            std::string::npos)
      << ignored.err;
  EXPECT_NE(ignored.err.find("File too large"), std::string::npos) << ignored.err;
  EXPECT_NE(ignored.err.find("\n2\n"), std::string::npos) << ignored.err;

  const ProcessRun killed = run_command("sh -c 'ulimit -f 64; " + call + " >/dev/null'");
  EXPECT_NE(killed.err.find("bnlrun: ended by SIGXFSZ (the file size limit); nothing was written "
                            "to standard output"),
            std::string::npos)
      << killed.err;
}

// TERM and HUP while standard input is still coming, with the table going
// to standard output: a message, and nothing written.
TEST_F(RunnerIoTest, SignalsWithOutputToStandardOutputGetAMessage) {
  for (const std::string signal : {"TERM", "HUP", "USR1"}) {
    const ProcessRun r =
        run_command("sh -c '(printf \"p,n\\n0.5,4\\n\"; sleep 1.5) | " +
                    test_support::bnlrun_launcher + "\"" + test_support::bnlrun_file +
                    "\" --quiet --seed 3 - p n k & sleep 0.5; kill -" + signal + " $!; wait $!'");
    EXPECT_NE(r.err.find("bnlrun: ended by SIG" + signal), std::string::npos) << signal << r.err;
    EXPECT_NE(r.err.find("; nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.size(), 0u) << signal;
  }
}

// An output folder moved away during the run: the run fails, and its
// temporary file goes with it from the moved folder too.
TEST_F(RunnerIoTest, TemporaryFileGoesWhenTheOutputFolderIsMoved) {
  fs::create_directory(dir_ / "od");
  write("data.csv", "p,n\n0.5,4\n0.25,8\n");
  const ProcessRun r = run("--quiet --plugin \"" + meddling_plugin + "\" --arg rename --arg " +
                           path("od") + " --arg " + path("od.moved") + " -o " + path("od/out.csv") +
                           " " + path("data.csv") + " p n k");
  EXPECT_EQ(r.exit_code, 2) << r.err;
  ASSERT_TRUE(fs::is_directory(dir_ / "od.moved"));
  EXPECT_TRUE(fs::is_empty(dir_ / "od.moved"));
}

}  // namespace
#endif  // !_WIN32
