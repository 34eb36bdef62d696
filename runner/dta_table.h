// The host's own .dta data files for the runner, read and written through
// libreadstat. The values go into the emulated host's Dataset as the host
// holds them (every numeric storage type widened exactly to a double, the
// missing codes . and .a to .z at their bit patterns); what the Dataset does
// not hold (storage types, display formats, variable and value labels, the
// data label) travels beside it in DtaMetadata, so that a file read and
// written back keeps them.
#ifndef BNLDEV_RUNNER_DTA_TABLE_H
#define BNLDEV_RUNNER_DTA_TABLE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "csv_table.h"
#include "emulated_host.h"

namespace runner {

// The host's numeric storage types.
enum class StorageType { byte_type, int_type, long_type, float_type, double_type };

// One value label: a whole number, or a missing code (tag '.' for system
// missing, 'a' to 'z' for the extended codes), and its text.
struct ValueLabel {
  double value = 0.0;
  char missing_tag = 0;  // 0 for a number
  std::string text;
};

struct ValueLabelSet {
  std::string name;
  std::vector<ValueLabel> labels;
};

struct DtaColumn {
  StorageType type = StorageType::double_type;
  // A string variable: str# of `width` bytes, or strL; its values, one per
  // observation, are in `strings` (a numeric variable is in the Dataset).
  bool is_string = false;
  bool is_strl = false;
  std::size_t width = 0;
  std::vector<std::string> strings;
  std::string format;        // display format such as %9.0g; empty for the default
  std::string label;         // variable label
  std::string value_labels;  // name of the attached value label set, if any
};

// One characteristic, as the host keeps them: `variable` is _dta for the
// data's own (its notes are note1, note2, ... with their count in note0), or
// the name of the variable it belongs to.
struct Characteristic {
  std::string variable;
  std::string name;
  std::string contents;
};

struct DtaMetadata {
  std::string data_label;
  std::vector<DtaColumn> columns;  // one per name, in order
  std::vector<ValueLabelSet> value_label_sets;
  // Every characteristic of the file, in its order, the notes among them.
  std::vector<Characteristic> characteristics;
  // Notes of the data to add after those of `characteristics`, numbered on
  // from them with the count in _dta[note0].
  std::vector<std::string> notes;
  // Characteristics known only once every observation has been written
  // (counts over the rows), added after the others: the writer then keeps
  // the observations in a temporary file until the end, since the
  // characteristics come before them in the file.
  std::function<std::vector<Characteristic>()> late_characteristics;
};

// The variables of a file in order: the numeric ones in the Dataset by
// name, the string ones in their metadata.
struct DtaTable {
  emulated_host::Dataset data;
  DtaMetadata metadata;
  std::vector<std::string> names;
  // Adds a numeric column to both, all missing, or with its metadata.
  void add_numeric(const std::string& name, std::vector<double> values = {}, DtaColumn column = {});
};

// The widest str# variable of format 118; longer strings go to strL.
constexpr std::size_t widest_str = 2045;

// Whether this build can read and write .dta files.
bool dta_supported();

// Throws InputError naming the file when this build has no .dta support.
void require_dta_support(const std::string& file);

// Whether a file name ends in .dta (in any letter case).
bool is_dta_name(const std::string& file);

// Reads a whole .dta file, numeric and string variables. Throws InputError
// naming the file, and the variable where one is at fault. Memory grows with the observations the
// file holds, whatever its header declares; a file that ends early or is
// cut anywhere (its value labels included) is an error.
DtaTable read_dta(const std::string& file);

class Output;

// Writes the table as a .dta file (format 118) to the output, which names
// the target in messages. Columns without metadata are written as doubles
// with the host's default format %10.0g.
void write_dta(Output& output, const DtaTable& table);

// A .dta output written from a streamed CSV table's rows (CsvStream::
// start_rows), from a survey of the whole source: the call's columns and
// every column whose cells all read back as their own text as numbers are
// doubles, the others str# as wide as their longest cell or, beyond 2045
// bytes, strL (whose values the library keeps to the end of the file).
class DtaRowWriter : public RowSink {
 public:
  // `value_names`: the stream's values, the call's columns of the source
  // then a new `result`; `added`: the data's notes and characteristics, and
  // the label of `result` if it is not empty.
  DtaRowWriter(Output& out, const CsvSurvey& survey, const std::vector<std::string>& value_names,
               const std::string& result, DtaMetadata added, const std::string& result_label);
  ~DtaRowWriter() override;
  DtaRowWriter(const DtaRowWriter&) = delete;
  DtaRowWriter& operator=(const DtaRowWriter&) = delete;
  void row(const double* values, const std::vector<std::string>& cells) override;
  // After the last row.
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A .dta file read a range of observations at a time, as the rows of a
// streamed table, each written out (as CSV or as a .dta file) once the call
// has passed it: memory holds the window's rows and a range being read,
// whatever the observations of the file (the contents of strL values
// aside, which a range holds for its own rows).
class DtaStream : public emulated_host::RowSource {
 public:
  // Whether a file can be read so: one of the formats whose layout bnlrun
  // reads (113 to 115, 117 to 119) whose call's variables (`numeric`) are
  // not string variables, without strL variables (the library reads every
  // strL of the file again with each range, and its writer takes every
  // strL value before the first observation).
  static bool streamable(const std::string& file, const std::vector<std::string>& numeric,
                         bool dta_output);
  // `numeric`: the call's variables, those the file has; a `result` the
  // file does not have is a new double, missing until stored, and last.
  DtaStream(const std::string& file, const std::vector<std::string>& numeric,
            const std::string& result);
  ~DtaStream() override;
  DtaStream(const DtaStream&) = delete;
  DtaStream& operator=(const DtaStream&) = delete;

  // The file's variables, in order.
  const std::vector<std::string>& names() const;
  // The streamed table's columns: the call's variables of the file, then a
  // new RESULT.
  const std::vector<std::string>& value_names() const;
  std::uint32_t rows() const;
  // The memory one observation takes while it is held, at least.
  std::uint64_t row_bytes() const;

  // The metadata a .dta output is written with: the file's (its
  // characteristics and notes among them), with a new RESULT last in
  // `columns`; for the run to amend before start_dta.
  DtaMetadata& metadata();
  // The variables a .dta output is written with: names(), then a new RESULT.
  const std::vector<std::string>& output_names() const;

  // Where the rows go: CSV with its separator, or a .dta file with metadata().
  // `progress` is called with the rows written so far, every 65536 rows.
  void start_csv(Output& out, char delimiter, std::function<void(std::uint64_t)> progress);
  void start_dta(Output& out, std::function<void(std::uint64_t)> progress);

  std::size_t read_rows(double* values, std::size_t count) override;
  void write_rows(const double* values, std::size_t count) override;
  bool full() const override;

  // Once every row is written: the output's end, and an error if the file
  // changed while it was read.
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace runner

#endif
