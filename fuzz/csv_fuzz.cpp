// The libFuzzer target of the runner's CSV reader with text columns: the
// first byte of an input picks the separator (, ; or a tab) and which of
// the first columns must hold numbers, the rest is the file. The reader
// either gives a table or throws InputError; anything else (a crash, a
// sanitizer finding, another exception) is a fault. A table it gives is
// written as the runner writes it and read back: the same names, the same
// cells byte for byte, the same numbers to the bit. The same file streamed
// as bnlrun streams it (a counting pass, then a window of three rows) gives
// the whole-table writer's bytes, and an error wherever the whole-table
// reader gives one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_table.h"
#include "emulated_host.h"
#include "file_io.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "csv_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

runner::CsvTable read(const std::string& text, char delimiter, unsigned numeric_mask,
                      std::vector<std::string>* numeric) {
  runner::TextSource source(text);
  runner::CsvLimits limits;
  limits.delimiter = delimiter;
  if (numeric->empty()) {
    // The names of the columns picked by the mask, from a first read.
    runner::TextSource header_source(text);
    const runner::CsvTable all = runner::read_csv_table(header_source, "fuzz.csv", limits, {});
    for (std::size_t c = 0; c < all.names.size() && c < 4; ++c) {
      if (numeric_mask & (1U << c)) {
        numeric->push_back(all.names[c]);
      }
    }
  }
  return runner::read_csv_table(source, "fuzz.csv", limits, *numeric);
}

// The file through the counting pass and a streamed table of a window of
// three rows, every cell of the call's columns asked for in order, RESULT
// new and all missing: the bytes written.
std::string streamed(const std::string& text, char delimiter,
                     const std::vector<std::string>& numeric, const std::string& result) {
  runner::TextSource counting(text);
  const std::uint64_t records = runner::count_records(counting, delimiter);
  const auto rows = static_cast<std::uint32_t>(records == 0 ? 0 : records - 1);
  runner::TextSource source(text);
  runner::CsvLimits limits;
  limits.delimiter = delimiter;
  runner::CsvStream stream(source, "fuzz.csv", limits, numeric, result, rows);
  std::string written;
  runner::Output output(&written, "streamed.csv");
  stream.start_output(output, delimiter, {});
  emulated_host::StreamedTable table(stream, stream.value_names(), rows, 3);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < table.column_count(); ++c) {
      if (table.cell(c, r) == nullptr) {
        fault("a streamed cell in order is refused", std::to_string(r));
      }
    }
  }
  table.finish();
  stream.check_end();
  output.commit();
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  static const char delimiters[] = {',', ';', '\t'};
  const char delimiter = delimiters[(bytes[0] & 3U) % 3];
  const unsigned numeric_mask = bytes[0] >> 2;
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  std::vector<std::string> numeric;
  runner::CsvTable table;
  try {
    table = read(text, delimiter, numeric_mask, &numeric);
  } catch (const runner::InputError& error) {
    if (std::string(error.what()).empty()) {
      fault("an error without a message", "");
    }
    try {
      streamed(text, delimiter, numeric, "result\x01");
    } catch (const runner::InputError&) {
      return 0;
    }
    fault("the streamed reader takes a file the whole-table reader refuses", error.what());
  }
  if (table.cells.size() != table.names.size()) {
    fault("cells", "one text column per name expected");
  }
  // Written with a result column (all missing, a new name), read back.
  emulated_host::Dataset& data = table.data;
  const std::string result = "result\x01";
  if (data.column_index(result) ||
      std::find(table.names.begin(), table.names.end(), result) != table.names.end()) {
    return 0;
  }
  data.add_column(result);
  std::string written;
  {
    runner::Output output(&written, "written.csv");
    runner::write_csv_table(output, table, data, result, {}, delimiter);
    output.commit();
  }
  try {
    if (streamed(text, delimiter, numeric, result) != written) {
      fault("the streamed table is written otherwise", written.substr(0, 200));
    }
  } catch (const runner::InputError& error) {
    fault("the streamed reader refuses a file the whole-table reader takes", error.what());
  }
  numeric.push_back(result);
  runner::CsvTable back;
  try {
    runner::TextSource source(written);
    runner::CsvLimits limits;
    limits.delimiter = delimiter;
    back = runner::read_csv_table(source, "written.csv", limits, numeric);
  } catch (const runner::InputError& error) {
    fault("a written table does not read back", error.what());
  }
  if (back.names.size() != table.names.size() + 1 || back.data.rows() != data.rows()) {
    fault("a written table reads back with another shape", written.substr(0, 200));
  }
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    if (back.names[c] != table.names[c]) {
      fault("a name reads back differently", table.names[c]);
    }
    for (std::uint32_t r = 0; r < data.rows(); ++r) {
      if (back.cell(c, r) != table.cell(c, r)) {
        fault("a cell reads back differently", table.cell(c, r));
      }
    }
  }
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    const auto& before = data.column(c);
    const auto& after = back.data.column(data.column_name(c));
    for (std::uint32_t r = 0; r < data.rows(); ++r) {
      if (emulated_host::to_bits(before[r]) != emulated_host::to_bits(after[r])) {
        fault("a number reads back differently", data.column_name(c));
      }
    }
  }
  return 0;
}
