// Strict CSV for the runner: a header line of column names, then one line per
// observation whose cells are decimal numbers or the host's missing codes.
#ifndef BNLDEV_RUNNER_CSV_TABLE_H
#define BNLDEV_RUNNER_CSV_TABLE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  // The bytes of the source, which bound the text of its cells.
  std::uint64_t text_bytes = 0;
  // A CsvStream's bound on the text it keeps of the rows read and not yet
  // written (their cells' bytes and lengths); a row longer than this is
  // read on its own.
  std::uint64_t held_text_bytes = 8 << 20;
};

// The separator of a CSV input: the one given, else a tab for a name ending
// in .tsv, else a comma.
char input_delimiter(const std::optional<char>& given, const std::string& name);

// The separator of a CSV output: a tab for a name ending in .tsv, a comma
// for one ending in .csv, else the input's.
char output_delimiter(const std::string& name, char input);

// The cells of one column as read, byte for byte, one after the other, and
// whether each was in quotes.
class TextColumn {
 public:
  void reserve(std::size_t cells);
  void push_back(const std::string& cell, bool was_quoted = false);
  std::string_view cell(std::size_t row) const;
  bool quoted(std::size_t row) const { return (ends_[row] & quoted_bit) != 0; }
  std::size_t size() const { return ends_.size(); }

 private:
  // The top bit of a cell's end says that it was quoted.
  static constexpr std::uint64_t quoted_bit = std::uint64_t{1} << 63;
  std::string bytes_;
  std::vector<std::uint64_t> ends_;
};

// How a CSV input was laid out, which a CSV output of it keeps: a byte
// order mark at the start, the line end of its first record (CR LF, LF or
// a CR alone; LF for a file of one line without one), and its header's
// fields as read, untrimmed, with whether each was in quotes.
struct CsvLayout {
  bool byte_order_mark = false;
  std::string line_end = "\n";
  std::vector<std::string> header;
  std::vector<bool> header_quoted;
};

// A CSV table as the runner keeps it: every column's cells as read, and the
// columns the call reads or stores as numbers. A numeric column keeps the
// text only of the cells the writer would write otherwise (25.0, 1e2, an
// empty cell), so that a column of plain numbers costs its doubles alone.
struct CsvTable {
  std::vector<std::string> names;  // every column, in order
  // One per name: a text column's every cell, a numeric column's cells
  // whose text differs from the writer's (their rows in `differing_rows`).
  std::vector<TextColumn> cells;
  std::vector<std::vector<std::uint32_t>> differing_rows;
  std::vector<bool> numeric;    // one per name
  emulated_host::Dataset data;  // the numeric columns, by name
  // A CSV input's layout; none for a table made otherwise (from a .dta
  // file), which is written with LF and quotes only where a cell needs them.
  std::optional<CsvLayout> layout;

  // A cell as read, byte for byte.
  std::string cell(std::size_t column, std::uint32_t row) const;
};

// Reads a CSV table, keeping every cell as read; the columns named in
// `numeric` (those the file has) must hold numbers, read into the Dataset.
CsvTable read_csv_table(ByteSource& source, const std::string& file, const CsvLimits& limits,
                        const std::vector<std::string>& numeric);

// Writes a table read by read_csv_table: its byte order mark and line end,
// every column's cells as read (quoted where they were, and where they need
// it), and `result` from the Dataset, written as write_csv writes numbers
// (never quoted) and last when the file has no such column.
void write_csv_table(Output& out, const CsvTable& table, const emulated_host::Dataset& data,
                     const std::string& result, const std::function<void(std::uint64_t)>& progress,
                     char delimiter);

// Where a CsvStream's rows go in place of CSV text: each row's values (the
// streamed table's columns) and the cells of every other column as read,
// in the file's order.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void row(const double* values, const std::vector<std::string>& cells) = 0;
};

// What a .dta output must know of a CSV source's columns before its first
// observation, from a pass over the whole source: the records after the
// header, and per column whether every cell reads back as its own text as
// a number (or is empty, for missing) and the bytes of its longest cell.
// A text cell holding a NUL byte is an error naming its line and column.
struct CsvSurvey {
  std::vector<std::string> names;
  std::uint64_t rows = 0;
  std::vector<bool> numbers;
  std::vector<std::size_t> widest;
  // Every cell of the columns asked for by `keep` (the strL columns of a
  // .dta output, whose values its writer takes before the first row).
  std::vector<std::vector<std::string>> long_texts;
};
CsvSurvey survey_csv(ByteSource& source, const std::string& file, char delimiter,
                     const std::vector<bool>& keep = {});

// A CSV table read and written a few rows at a time, as the rows of a
// streamed table: the header is read when it is made, then each row is read
// when the call needs it and written out once the call has passed it,
// every cell as read but RESULT's (as write_csv_table writes them). It
// holds the rows between, as the streamed table's window does.
class CsvStream : public emulated_host::RowSource {
 public:
  // `numeric`: the call's columns, those the file has read as numbers; a
  // `result` the file does not have is a new column, missing until stored,
  // and written last. `rows`: the records after the header, from a count.
  CsvStream(ByteSource& source, const std::string& file, const CsvLimits& limits,
            const std::vector<std::string>& numeric, const std::string& result, std::uint64_t rows);
  ~CsvStream() override;
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // The file's columns, in order.
  const std::vector<std::string>& names() const;
  // The streamed table's columns: the numeric ones of the file, then a new
  // RESULT.
  const std::vector<std::string>& value_names() const;

  // Where the rows go, with their separator; writes the header line.
  // `progress` is called with the rows written so far, every 65536 rows.
  void start_output(Output& out, char delimiter, std::function<void(std::uint64_t)> progress);
  // Or each row to a sink instead.
  void start_rows(RowSink& sink, std::function<void(std::uint64_t)> progress);

  std::size_t read_rows(double* values, std::size_t count) override;
  void write_rows(const double* values, std::size_t count) override;
  bool full() const override;
  // The most bytes of text kept at once so far.
  std::uint64_t most_text_held() const;

  // Once every row is written: an error if the source holds more records
  // than were counted (it changed since).
  void check_end();

 private:
  void write_to_sink(const double* values, std::size_t count);

  struct State;
  std::unique_ptr<State> state_;
};

// Reads a CSV table from the source as it comes, holding only the values.
// `file` names the source in messages.
emulated_host::Dataset read_csv(ByteSource& source, const std::string& file,
                                const CsvLimits& limits = {});

// Reads a whole CSV text.
emulated_host::Dataset parse_csv(const std::string& text, const std::string& file);

// Counts the records of a source that hold something, as the reader reads
// them: blank lines and line ends inside quoted fields do not count.
std::uint64_t count_records(ByteSource& source, char delimiter = ',');

// The same count, over bytes handed over a block at a time.
class RecordCounter {
 public:
  explicit RecordCounter(char delimiter) : delimiter_(delimiter) {}
  void add(const char* bytes, std::size_t size);
  std::uint64_t records() const {
    // A source that ends inside what began as a byte order mark holds text.
    return records_ + (something_ || (start_ > 0 && start_ < 3));
  }

 private:
  // The reader's states: at the start of a field, inside an unquoted one,
  // inside a quoted one, and just after a quote inside one.
  enum class State { field_start, plain, quoted, quote_in_quoted };
  char delimiter_;
  State state_ = State::field_start;
  bool something_ = false;  // the record holds a byte
  std::uint64_t records_ = 0;
  int start_ = 0;  // the bytes of a byte order mark matched at the start; 3 past it
};

// Writes every column: missing values as their codes, whole numbers without
// a decimal point, others in the shortest form that reads back exactly.
// `progress`, when given, is called with the rows written so far, every
// 65536 rows.
void write_csv(Output& out, const emulated_host::Dataset& data,
               const std::function<void(std::uint64_t)>& progress = {}, char delimiter = ',');

// The value of a cell as the reader reads a number (a missing code
// included), or nothing for any other text.
std::optional<double> read_number(const std::string& cell);

// A number as the CSV writer puts it.
std::string format_value(double value);

// A text cell as the writer puts it: in quotes, with "" for a quote inside,
// where it holds the separator, a quote or a line end, or a space or a tab
// at either end.
std::string quoted_cell(const std::string& text, char delimiter);

// A header line of these names, with its line end.
std::string header_line(const std::vector<std::string>& names, char delimiter);

}  // namespace runner

#endif
