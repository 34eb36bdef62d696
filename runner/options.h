// bnlrun's command line: one declaration of every option (with CLI11), and
// the checks of their values that need nothing but the command line.
#ifndef BNLDEV_RUNNER_OPTIONS_H
#define BNLDEV_RUNNER_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
  std::string plugin;
  std::optional<std::string> seed;    // digits only, 1 to 2147483646
  std::optional<std::string> stream;  // digits only, 0 to 1000; needs the seed
  bool accurate = false;
  bool replace = false;
  std::vector<std::string> arguments;
  std::string if_condition;
  std::string in_range;
  std::string output;
  std::optional<char> delimiter;  // of CSV input and output, when given
  bool force = false;
  bool quiet = false;
  std::string data;
  std::string pvar;
  std::string nvar;
  std::string result;

  // bnlrun verify STUDY VARIABLE: redraw a variable from its receipt.
  bool verify = false;

  // The command's form: --seed without --arg, with the command's domain
  // rule, notes and counts. Otherwise the call is the plug-in's own, with
  // its arguments as written (none without --seed and --arg).
  bool command_form() const { return seed.has_value() && arguments.empty(); }

  // The plug-in's arguments in order. In the command's form: the seed of
  // the stream, then accurate when asked for; otherwise the seed first when
  // given, then each --arg.
  std::vector<std::string> plugin_arguments() const;
};

// The seed that starts stream `stream` of `seed`: the state of the minimal
// standard generator stream * 2097152 steps after the seed.
std::uint32_t stream_seed(std::uint32_t seed, std::uint32_t stream);

constexpr int exit_call_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_refused = 3;
constexpr int exit_differs = 4;  // verify: the redrawn variable differs

// Parses the command line into `options`. Returns the exit status when the
// run ends here (help, version, a usage error, already reported on
// standard output or standard error); nothing when the call is to be made.
std::optional<int> parse_command_line(int argc, char** argv, Options& options);

}  // namespace runner

#endif
