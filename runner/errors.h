// The runner's two kinds of error a user can act on. Each carries one line
// that says what is wrong and where; bnlrun prints it after "bnlrun: " and
// exits with 2.
#ifndef BNLDEV_RUNNER_ERRORS_H
#define BNLDEV_RUNNER_ERRORS_H

#include <stdexcept>

namespace runner {

// A bad input or output file; the message names the file, and the line and
// column where there is one.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line bnlrun cannot run: a bad option value, a missing column.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace runner

#endif
