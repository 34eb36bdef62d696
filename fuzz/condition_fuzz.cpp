// The libFuzzer target of the runner's --if conditions, which bnlrun verify
// reads from a study's own file: the input is the condition's text. The
// parser either gives a condition or throws UsageError with a message that
// names where; anything else (a crash, a sanitizer finding, another
// exception, a stack too deep) is a fault. A condition it gives names only
// columns the table has, each once, and its value for every observation of
// a small table (numbers, zeros and missing codes) is a number or one of
// the host's missing values, never a NaN, and the same each time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "condition.h"
#include "errors.h"
#include "missing_values.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "condition_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// The table's columns, one name beyond ASCII among them.
const std::vector<std::string>& column_names() {
  static const std::vector<std::string> names = {"p", "n", "group", "use",
                                                 "gr\xC3\xB6\xC3\x9F"
                                                 "e"};
  return names;
}

bool is_column(const std::string& name) {
  for (const std::string& known : column_names()) {
    if (known == name) {
      return true;
    }
  }
  return false;
}

// The host reads every double at or above 2^1023 as missing and keeps the
// numbers below it; arithmetic must give one or the other.
bool is_host_value(double value) {
  return !std::isnan(value) &&
         (std::fabs(value) < 8.98846567431158e307 || emulated_host::is_missing(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string> columns;
  try {
    const runner::Condition condition(text, "--if", is_column);
    columns = condition.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!is_column(columns[i])) {
        fault("a column the table does not have", columns[i]);
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (columns[i] == columns[j]) {
          fault("a column named twice", columns[i]);
        }
      }
    }
    // Four observations: plain numbers, zeros and negatives, the system
    // missing value, and extended missing values with a huge number.
    const double rows[4][5] = {
        {0.25, 10, 2, 1, 3.5},
        {0, 0, -1, 0, -2},
        {emulated_host::system_missing(), 7, emulated_host::system_missing(), 1, 0.5},
        {emulated_host::extended_missing('a'), 8.9e307, 1e-310,
         emulated_host::extended_missing('z'), -8.9e307},
    };
    for (std::uint32_t r = 0; r < 4; ++r) {
      std::vector<double> values;
      for (const std::string& name : columns) {
        for (std::size_t c = 0; c < column_names().size(); ++c) {
          if (column_names()[c] == name) {
            values.push_back(rows[r][c]);
          }
        }
      }
      const double* const at = values.empty() ? nullptr : values.data();
      const double value = condition.value(at, r, 4);
      if (!is_host_value(value)) {
        fault("a value the host does not hold", text);
      }
      if (emulated_host::to_bits(condition.value(at, r, 4)) != emulated_host::to_bits(value)) {
        fault("a value that changes from one evaluation to the next", text);
      }
    }
  } catch (const runner::UsageError& error) {
    const std::string message = error.what();
    if (message.find("at character ") == std::string::npos) {
      fault("an error that does not say where", message);
    }
  }
  return 0;
}
