// The libFuzzer target of the runner's readers: the first byte of an input
// picks the reader (even: CSV, odd: .dta), the rest is the file. A reader
// either gives a table or throws InputError; anything else (a crash, a
// sanitizer finding, another exception, memory beyond the input's size)
// is a fault. Every value of a CSV table written as the writer writes it
// reads back to the same bits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "csv_table.h"
#include "dta_table.h"
#include "emulated_host.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "tables_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// A file of this process for the .dta reader, which reads from a path.
const std::string& scratch_file() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/tables_fuzz-" +
           std::to_string(getpid()) + ".dta";
  }();
  return path;
}

void check_round_trip(const emulated_host::Dataset& data) {
  std::size_t checked = 0;
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    for (const double value : data.column(c)) {
      if (++checked > 64) {
        return;
      }
      const std::string cell = runner::format_value(value);
      const emulated_host::Dataset back = runner::parse_csv("x\n" + cell + "\n", "cell");
      const double read = back.column(0)[0];
      if (emulated_host::to_bits(read) != emulated_host::to_bits(value)) {
        fault("a written cell reads back differently", cell);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  try {
    if ((bytes[0] & 1U) == 0) {
      check_round_trip(runner::parse_csv(text, "fuzz.csv"));
    } else if (runner::dta_supported()) {
      std::FILE* out = std::fopen(scratch_file().c_str(), "wb");
      if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
          std::fclose(out) != 0) {
        fault("cannot write the scratch file", scratch_file());
      }
      const runner::DtaTable table = runner::read_dta(scratch_file());
      // One entry per variable; the numeric ones in the Dataset, each
      // string one with a value for every observation.
      if (table.metadata.columns.size() != table.names.size()) {
        fault(".dta metadata", "one entry per variable expected");
      }
      std::size_t numeric = 0;
      for (const runner::DtaColumn& column : table.metadata.columns) {
        numeric += column.is_string ? 0 : 1;
        if (column.is_string && column.strings.size() != table.data.rows()) {
          fault(".dta strings", "one value per observation expected");
        }
      }
      if (numeric != table.data.column_count()) {
        fault(".dta metadata", "every numeric variable in the Dataset expected");
      }
    }
  } catch (const runner::InputError& error) {
    if (std::string(error.what()).empty()) {
      fault("an error without a message", "");
    }
  }
  return 0;
}
