// An emulated host for the plug-in: a dataset of named double columns, the
// host interface record laid out and filled in as the host does, and a
// loader that opens a plug-in file and performs calls on it the way the host
// would. Tests and the command-line runner use it; the plug-in never links it.
#ifndef BNLDEV_HOST_EMULATED_HOST_H
#define BNLDEV_HOST_EMULATED_HOST_H

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "missing_values.h"

struct host_record;

namespace emulated_host {

// Named double columns over observations numbered from a first number
// (1 as in the host, or close to 2^31 or 2^32 to exercise large numbers
// without holding that many rows).
class Dataset {
 public:
  explicit Dataset(std::uint32_t rows = 0, std::uint32_t first_number = 1);

  // Adds a column; with no values it starts all missing. Throws
  // std::invalid_argument on a duplicate name or a wrong length.
  void add_column(const std::string& name, std::vector<double> values = {});

  std::optional<std::size_t> column_index(const std::string& name) const;
  const std::string& column_name(std::size_t column) const { return names_[column]; }
  std::size_t column_count() const { return names_.size(); }
  std::uint32_t rows() const { return rows_; }
  std::uint32_t first_number() const { return first_number_; }
  // The number of the last observation; first_number() - 1 when empty.
  std::uint32_t last_number() const { return first_number_ + rows_ - 1; }
  bool holds(std::uint32_t observation) const {
    return observation >= first_number_ && observation - first_number_ < rows_;
  }

  const std::vector<double>& column(std::size_t column) const { return values_[column]; }
  const std::vector<double>& column(const std::string& name) const;
  double* column_data(std::size_t column) { return values_[column].data(); }
  double& at(std::size_t column, std::uint32_t observation) {
    return values_[column][observation - first_number_];
  }

 private:
  std::uint32_t rows_;
  std::uint32_t first_number_;
  std::vector<std::string> names_;
  std::vector<std::vector<double>> values_;
  // Column numbers by name, so that a table of a million columns is built
  // and searched in linear time.
  std::unordered_map<std::string, std::size_t> index_;
};

// Where the rows of a streamed table come from and where they go, both in
// order: each row is read once and written once, after the call has passed
// it. Either may throw; an exception thrown during a call ends the call and
// Plugin::call throws it again once the plug-in has returned.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Fills `values` with up to the next `count` rows (count >= 1), row after
  // row, one value for each of the table's columns, and returns how many it
  // read: at least one, fewer once what it keeps of the rows it has read and
  // not yet written reaches its own bound (their text, say).
  virtual std::size_t read_rows(double* values, std::size_t count) = 0;
  // Whether it keeps as much of the rows read and not yet written as its
  // bound allows: the table then writes out its oldest rows before it reads
  // more.
  virtual bool full() const { return false; }
  // Takes the next `count` rows, as the call left them.
  virtual void write_rows(const double* values, std::size_t count) = 0;
};

// Named double columns over observations 1 to rows(), of which only a
// window of consecutive rows is held: a request beyond the window reads
// rows up to it from the source, writing out the oldest rows to make room,
// and a request behind the window is refused (the plug-in walks the
// observations in order, so it never makes one). The window keeps at least
// half its rows behind the newest one read. It holds window_rows rows at
// most, and fewer where the source is full (see RowSource::full): then
// every row but the newest one read is written out before more are read.
class StreamedTable {
 public:
  // window_rows: at least 2 (a smaller number is raised to 2).
  StreamedTable(RowSource& source, std::vector<std::string> names, std::uint32_t rows,
                std::uint32_t window_rows);

  std::optional<std::size_t> column_index(const std::string& name) const;
  std::size_t column_count() const { return names_.size(); }
  std::uint32_t rows() const { return rows_; }
  std::uint32_t window_rows() const { return window_rows_; }
  // The most rows held at once so far.
  std::uint32_t most_rows_held() const { return most_held_; }

  // The cell of a column at a row (numbered from 0), rows read up to it as
  // needed; nullptr for a row behind the window or beyond the table.
  double* cell(std::size_t column, std::uint32_t row) {
    const std::uint32_t offset = row - start_;
    if (row >= start_ && offset < held_) {
      return &values_[static_cast<std::size_t>(offset) * names_.size() + column];
    }
    return cell_outside_window(column, row);
  }

  // Writes every row not yet written, reading those not yet read.
  void finish();

 private:
  double* cell_outside_window(std::size_t column, std::uint32_t row);
  void write_oldest(std::uint32_t count);
  void read_more(std::uint32_t count);

  RowSource& source_;
  std::vector<std::string> names_;
  std::uint32_t rows_;
  std::uint32_t window_rows_;
  std::uint32_t start_ = 0;  // the first row held
  std::uint32_t held_ = 0;
  std::uint32_t most_held_ = 0;
  std::vector<double> values_;  // the rows held, row after row
};

// The record entries the plug-in may call, as the host would see them.
enum class Operation {
  variable_count,
  first_observation,
  last_observation,
  observation_selected,
  read_value,
  store_value,
  is_missing_value,
  show_text,
};

const char* operation_name(Operation operation);

struct HostCall {
  Operation operation;
  std::int32_t variable = 0;      // read_value, store_value
  std::uint32_t observation = 0;  // observation_selected, read_value, store_value
  double value = 0.0;             // store_value, is_missing_value
};

// Makes one read_value or store_value fail with `code` at one observation
// and variable. The code is never 0 (Plugin::call refuses it): a failure
// that reports success would drop the store silently.
struct InjectedFailure {
  Operation operation;
  std::uint32_t observation;
  std::int32_t variable;
  std::int32_t code;
};

struct CallRequest {
  std::vector<std::string> variables;  // the call's variable list, by column name
  std::string if_column;               // selects where non-zero and not missing; empty: all
  // First and last observation number (inclusive); by default the dataset's.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> in_range;
  std::vector<std::string> arguments;
  std::vector<InjectedFailure> failures;
  bool record_calls = false;  // fill CallResult::calls
};

struct CallResult {
  std::int32_t return_code = 0;
  std::string shown_text;       // everything the plug-in showed, in order
  std::vector<HostCall> calls;  // when recorded
  std::uint64_t reads = 0;
  std::uint64_t stores = 0;
  // Requests a real host would refuse: a variable not in the list, an
  // observation outside the dataset or behind a streamed table's window.
  // Each also failed with code 498.
  std::vector<std::string> violations;
};

// Thrown when a plug-in file cannot be loaded or does not behave as a
// plug-in must at load time.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A loaded plug-in: opened, its entry points found, pginit called once with
// this host's record, which must answer with interface_version. Calls must
// not overlap, as in the host.
class Plugin {
 public:
  // The interface version of the record this host lays out, 2.0, as pginit
  // returns it (major version in the low 16 bits, minor in the high 16).
  static constexpr std::int32_t interface_version = 2;

  // Loads the file. With fresh_instance the file is first copied to a new
  // temporary name, so the library's statics start as after a first load
  // even if the same file is already loaded in this process.
  explicit Plugin(const std::string& path, bool fresh_instance = false);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  CallResult call(Dataset& data, const CallRequest& request);
  // A call on a streamed table: its rows are read and written as the call
  // advances; the rows after the last one the call reached are left to
  // StreamedTable::finish.
  CallResult call(StreamedTable& table, const CallRequest& request);

  // The address of an exported symbol, or nullptr.
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string copied_file_;
  std::unique_ptr<host_record> record_;
  int (*stata_call_)(std::int32_t, char**) = nullptr;
};

}  // namespace emulated_host

#endif
