// bnlrun as a process: a fixture that gives each test a scratch folder of
// its own, runs bnlrun there with the arguments and standard input given,
// and returns its exit status and what it wrote to standard output and
// standard error. Needs BNLRUN_FILE, and BNLRUN_LAUNCHER in a cross build run
// through an emulator.
#ifndef BNLDEV_TESTS_SUPPORT_RUNNER_PROCESS_H
#define BNLDEV_TESTS_SUPPORT_RUNNER_PROCESS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_directory.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

// BNLDEV_UNDER_ASAN in an AddressSanitizer build (g++ and clang), whose
// shadow memory rules out the address-space limits some runs are given.
#if defined(__SANITIZE_ADDRESS__)
#define BNLDEV_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BNLDEV_UNDER_ASAN 1
#endif
#endif

// A cross build's emulator command with a trailing space (qemu-user), or
// nothing: the shell that std::system starts runs on the build machine.
#ifndef BNLRUN_LAUNCHER
#define BNLRUN_LAUNCHER ""
#endif

namespace test_support {

// The runner as built, and what starts it (empty for a native build).
inline const std::string bnlrun_file = BNLRUN_FILE;
inline const std::string bnlrun_launcher = BNLRUN_LAUNCHER;

struct ProcessRun {
  int exit_code;
  std::string out;
  std::string err;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RunnerProcessTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = make_scratch_directory("bnlrun-test-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A file of the scratch folder, quoted for the command line.
  std::string path(const std::string& name) const { return "\"" + (dir_ / name).string() + "\""; }

  // Runs bnlrun with the arguments (already quoted where needed).
  ProcessRun run(const std::string& arguments, const std::string& input = "") {
    return run_command(bnlrun_launcher + "\"" + bnlrun_file + "\" " + arguments, input);
  }

  // Runs a command line of the shell, with the same redirections.
  ProcessRun run_command(const std::string& command_line, const std::string& input = "") {
    const std::filesystem::path in = write("stdin.txt", input);
    const std::filesystem::path out = dir_ / "stdout.txt";
    const std::filesystem::path err = dir_ / "stderr.txt";
    const std::string command = command_line + " <\"" + in.string() + "\" >\"" + out.string() +
                                "\" 2>\"" + err.string() + "\"";
#if defined(_WIN32)
    // cmd /c drops the first and the last quote of a line that holds more
    // than two; one more pair around the whole line keeps the others. -1 is
    // no exit status of bnlrun's but std::system's word that the command
    // processor did not start, which a Windows run under an emulator on a
    // loaded machine now and then meets; the line is run again then (its
    // redirections start the three files afresh).
    int code = -1;
    for (int attempt = 0; attempt < 3 && code == -1; ++attempt) {
      code = std::system(("\"" + command + "\"").c_str());
    }
#else
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {code, read_file(out), read_file(err)};
  }

  std::filesystem::path dir_;
};

}  // namespace test_support

#endif
