// bnlrun's command line: one declaration of every option (with CLI11), and
// the checks of their values that need nothing but the command line.
#ifndef BNLDEV_RUNNER_OPTIONS_H
#define BNLDEV_RUNNER_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
  std::string plugin;
  std::optional<std::string> seed;  // digits only, 1 to 2147483646
  std::vector<std::string> arguments;
  std::string if_column;
  std::string in_range;
  std::string output;
  std::optional<char> delimiter;  // of CSV input and output, when given
  bool force = false;
  bool quiet = false;
  std::string data;
  std::string pvar;
  std::string nvar;
  std::string result;

  // The plug-in's arguments in order: the seed first when given, then each
  // --arg.
  std::vector<std::string> plugin_arguments() const;
};

constexpr int exit_call_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_refused = 3;

// Parses the command line into `options`. Returns the exit status when the
// run ends here (help, version, a usage error, already reported on
// standard output or standard error); nothing when the call is to be made.
std::optional<int> parse_command_line(int argc, char** argv, Options& options);

}  // namespace runner

#endif
