// Strict CSV for the runner: a header line of column names, then one line per
// observation whose cells are decimal numbers or the host's missing codes.
#ifndef BNLDEV_RUNNER_CSV_TABLE_H
#define BNLDEV_RUNNER_CSV_TABLE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "emulated_host.h"
#include "errors.h"
#include "shown_text.h"

namespace runner {

class ByteSource;
class Output;

// How the reader sizes its columns.
struct CsvLimits {
  // The number of lines the input can hold at most (from a first pass over
  // a regular file), so that each column is reserved once; 0 when unknown.
  std::uint64_t line_estimate = 0;
  // The bytes of memory the values may take; 0 for no limit.
  std::uint64_t memory = 0;
  // Called with the number of rows read so far, every 65536 rows.
  std::function<void(std::uint64_t)> progress;
  // The separator of the cells.
  char delimiter = ',';
};

// The separator of a CSV input: the one given, else a tab for a name ending
// in .tsv, else a comma.
char input_delimiter(const std::optional<char>& given, const std::string& name);

// The separator of a CSV output: a tab for a name ending in .tsv, a comma
// for one ending in .csv, else the input's.
char output_delimiter(const std::string& name, char input);

// Reads a CSV table from the source as it comes, holding only the values.
// `file` names the source in messages.
emulated_host::Dataset read_csv(ByteSource& source, const std::string& file,
                                const CsvLimits& limits = {});

// Reads a whole CSV text.
emulated_host::Dataset parse_csv(const std::string& text, const std::string& file);

// Counts the records of a source that hold something, as the reader reads
// them: blank lines and line ends inside quoted fields do not count.
std::uint64_t count_records(ByteSource& source, char delimiter = ',');

// Writes every column: missing values as their codes, whole numbers without
// a decimal point, others in the shortest form that reads back exactly.
// `progress`, when given, is called with the rows written so far, every
// 65536 rows.
void write_csv(Output& out, const emulated_host::Dataset& data,
               const std::function<void(std::uint64_t)>& progress = {}, char delimiter = ',');

// A cell as the CSV writer puts it.
std::string format_value(double value);

}  // namespace runner

#endif
