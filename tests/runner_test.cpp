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

#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string bnlrun = BNLRUN_FILE;
// A cross build's emulator command with a trailing space (qemu-user), or
// nothing: the shell that std::system starts runs on the build machine.
#ifndef BNLRUN_LAUNCHER
#define BNLRUN_LAUNCHER ""
#endif
const std::string launcher = BNLRUN_LAUNCHER;
const std::string examples = EXAMPLES_DIR;

struct ProcessRun {
  int exit_code;
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_scratch_directory("bnlrun-test-");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Runs bnlrun with the arguments (already quoted where needed).
  ProcessRun run(const std::string& arguments, const std::string& input = "") {
    const fs::path in = write("stdin.txt", input);
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = launcher + "\"" + bnlrun + "\" " + arguments + " <\"" + in.string() +
                                "\" >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
#if defined(_WIN32)
    // cmd /c drops the first and the last quote of a line that holds more
    // than two; one more pair around the whole line keeps the others.
    const int status = std::system(("\"" + command + "\"").c_str());
    const int code = status;
#else
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {code, read_file(out), read_file(err)};
  }

  std::string path(const std::string& name) const { return "\"" + (dir_ / name).string() + "\""; }

  fs::path dir_;
};

const std::string ten_without_seed =
    "p,n,k\n0.3,10,3\n0.7,25,19\n0.5,100,57\n0.01,50,2\n0.9,1000,922\n0.2,24,5\n"
    "0.04,25,1\n1,7,7\n.,30,.\n0.35,3.9,1\n";

TEST_F(RunnerTest, BundledExampleWithoutSeedShowsTheNotice) {
  const ProcessRun r = run("\"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ten_without_seed);
  EXPECT_EQ(r.err, "Please specify a seed; I'm using -999 (the default)\n");
}

TEST_F(RunnerTest, SeedFromArgAndOutputFile) {
  const ProcessRun r = run("--arg 12 -o " + path("out.csv") + " \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir_ / "out.csv"),
            "p,n,k\n0.3,10,5\n0.7,25,15\n0.5,100,50\n0.01,50,2\n0.9,1000,896\n0.2,24,5\n"
            "0.04,25,0\n1,7,7\n.,30,.\n0.35,3.9,3\n");
}

TEST_F(RunnerTest, KeepsColumnsAndValuesItDoesNotStore) {
  // Standard input, an existing result column, extended missing codes and
  // numbers that need every digit, CRLF line ends, a selection and a range.
  const std::string input =
      "id,\"p\",n,use,k\r\n"
      "1,0.1,10,1,.z\r\n"
      "2,0.5,1e2,0,-7.25\r\n"
      "3,.a,5,1,0.1\r\n"
      "4,0.25,.b,1,1e-320\r\n"
      "5,0.125,8,1,123456789012345678\r\n";
  const ProcessRun r = run("--arg 4 --if use --in 2/4 - p n k", input);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "id,p,n,use,k\n"
            "1,0.1,10,1,.z\n"
            "2,0.5,100,0,-7.25\n"
            "3,.a,5,1,.\n"
            "4,0.25,.b,1,.\n"
            "5,0.125,8,1,123456789012345680\n");
}

TEST_F(RunnerTest, NewResultColumnGoesLast) {
  const ProcessRun r = run("--arg 1 - p n result", "n,p\n0,0.5\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "n,p,result\n0,0.5,0\n");
}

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
    if (c.message.find("NVAR") != 0) {
      EXPECT_NE(r.err.find("data.csv"), std::string::npos) << c.what;
    }
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << c.what;
  }
}

TEST_F(RunnerTest, UsageErrorsExitWith2) {
  write("data.csv", "p,n\n0.5,3\n0.5,4\n");
  const std::string data = path("data.csv");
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
  const ProcessRun r = run("--plugin \"" + std::string(FAILING_PLUGIN_FILE) + "\" --arg 459 -o " +
                    path("out.csv") + " " + path("data.csv") + " p n k");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "r(459);\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
  const ProcessRun to_stdout = run("--plugin \"" + std::string(FAILING_PLUGIN_FILE) + "\" --arg 7 " +
                            path("data.csv") + " p n k");
  EXPECT_EQ(to_stdout.exit_code, 1);
  EXPECT_EQ(to_stdout.err, "r(7);\n");
  EXPECT_EQ(to_stdout.out, "");
}

TEST_F(RunnerTest, NegativeSeedArgument) {
  const ProcessRun plus = run("--arg 12 \"" + examples + "/ten.csv\" p n k");
  const ProcessRun minus = run("--arg -12 \"" + examples + "/ten.csv\" p n k");
  EXPECT_EQ(minus.exit_code, 0) << minus.err;
  EXPECT_EQ(minus.out, plus.out);
}

TEST_F(RunnerTest, HelpDocumentsTheUsage) {
  const ProcessRun r = run("--help");
  EXPECT_EQ(r.exit_code, 0);
  for (const char* word : {"--plugin", "--arg", "--if", "--in", "-o", "DATA", "PVAR", "NVAR",
                           "RESULT", "r(CODE);", "Exit status"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
