// Strict CSV for the runner: a header line of column names, then one line per
// observation whose cells are decimal numbers or the host's missing codes.
#ifndef BNLDEV_RUNNER_CSV_TABLE_H
#define BNLDEV_RUNNER_CSV_TABLE_H

#include <iosfwd>
#include <stdexcept>
#include <string>

#include "emulated_host.h"

namespace runner {

// A bad input file; the message names the file, line and column.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole CSV text. `file` names the source in messages.
emulated_host::Dataset parse_csv(const std::string& text, const std::string& file);

// Writes every column: missing values as their codes, whole numbers without
// a decimal point, others in the shortest form that reads back exactly.
void write_csv(std::ostream& out, const emulated_host::Dataset& data);

// A cell as the CSV writer puts it.
std::string format_value(double value);

}  // namespace runner

#endif
