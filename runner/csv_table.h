// Strict CSV for the runner: a header line of column names, then one line per
// observation whose cells are decimal numbers or the host's missing codes.
#ifndef BNLDEV_RUNNER_CSV_TABLE_H
#define BNLDEV_RUNNER_CSV_TABLE_H

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "emulated_host.h"

namespace runner {

class ByteSource;
class Output;

// A bad input file; the message names the file, line and column.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the reader sizes its columns.
struct CsvLimits {
  // The number of lines the input can hold at most (from a first pass over
  // a regular file), so that each column is reserved once; 0 when unknown.
  std::uint64_t line_estimate = 0;
  // The bytes of memory the values may take; 0 for no limit.
  std::uint64_t memory = 0;
  // Called with the number of rows read so far, every 65536 rows.
  std::function<void(std::uint64_t)> progress;
};

// Reads a CSV table from the source as it comes, holding only the values.
// `file` names the source in messages.
emulated_host::Dataset read_csv(ByteSource& source, const std::string& file,
                                const CsvLimits& limits = {});

// Reads a whole CSV text.
emulated_host::Dataset parse_csv(const std::string& text, const std::string& file);

// Counts the line ends of a source: CR LF, LF and CR alone each end a line.
std::uint64_t count_lines(ByteSource& source);

// Writes every column: missing values as their codes, whole numbers without
// a decimal point, others in the shortest form that reads back exactly.
// `progress`, when given, is called with the rows written so far, every
// 65536 rows.
void write_csv(Output& out, const emulated_host::Dataset& data,
               const std::function<void(std::uint64_t)>& progress = {});

// A cell as the CSV writer puts it.
std::string format_value(double value);

// A text from a file as a message shows it: control characters, NUL and
// bytes that are not UTF-8 escaped as \xNN, cut after 40 characters with
// "…".
std::string shown_text(const std::string& text);

}  // namespace runner

#endif
