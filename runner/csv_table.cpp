#include "csv_table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <vector>

namespace runner {

namespace {

using emulated_host::Dataset;

struct Field {
  std::string text;
  bool quoted = false;
};

struct Record {
  std::vector<Field> fields;
  std::size_t line = 0;
};

[[noreturn]] void fail(const std::string& file, std::size_t line, const std::string& what) {
  throw InputError(file + ", line " + std::to_string(line) + ": " + what);
}

// Splits the text into records. Fields may be quoted, with "" for a quote
// inside; a line break inside quotes belongs to the field. CRLF is read as LF.
std::vector<Record> split_records(const std::string& text, const std::string& file) {
  std::vector<Record> records;
  std::size_t line = 1;
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    Record record;
    record.line = line;
    for (;;) {
      Field field;
      if (i < size && text[i] == '"') {
        field.quoted = true;
        ++i;
        for (;;) {
          if (i >= size) {
            fail(file, record.line, "a quoted field is not closed");
          }
          if (text[i] == '"') {
            if (i + 1 < size && text[i + 1] == '"') {
              field.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') {
            ++line;
          }
          field.text += text[i++];
        }
        if (i < size && text[i] != ',' && text[i] != '\n' &&
            !(text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')) {
          fail(file, record.line, "text after the closing quote of a field");
        }
      } else {
        while (i < size && text[i] != ',' && text[i] != '\n') {
          field.text += text[i++];
        }
        if (!field.text.empty() && field.text.back() == '\r' && (i >= size || text[i] == '\n')) {
          field.text.pop_back();
        }
      }
      record.fields.push_back(std::move(field));
      if (i < size && text[i] == '\r') {
        ++i;
      }
      if (i >= size) {
        break;
      }
      if (text[i] == '\n') {
        ++i;
        ++line;
        break;
      }
      ++i;  // the comma
    }
    // Blank lines carry no observation; a missing cell is written as "." or
    // left empty between commas.
    const bool blank = record.fields.size() == 1 && !record.fields[0].quoted &&
                       record.fields[0].text.empty();
    if (!blank) {
      records.push_back(std::move(record));
    }
  }
  return records;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return "";
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A plain decimal: optional sign, digits with an optional point (at least one
// digit), optional exponent. No hexadecimal, no nan or inf.
bool is_decimal(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    ++i;
    ++digits;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    std::size_t exponent_digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++exponent_digits;
    }
    if (exponent_digits == 0) {
      return false;
    }
  }
  return i == n;
}

// The value of a cell, or a message saying why it has none.
double parse_cell(const std::string& raw, const std::string& where) {
  const std::string text = trimmed(raw);
  if (text.empty()) {
    return emulated_host::system_missing();
  }
  if (const auto missing = emulated_host::parse_missing_code(text)) {
    return *missing;
  }
  if (!is_decimal(text)) {
    throw InputError(where + ": \"" + raw + "\" is not a number or a missing value");
  }
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  double value = 0.0;
  const auto parsed = std::from_chars(begin, end, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Underflow reads as the nearest subnormal or zero; overflow is an error.
    value = std::strtod(text.c_str(), nullptr);
    if (std::isinf(value)) {
      throw InputError(where + ": " + text + " is beyond the range of a double");
    }
  } else if (parsed.ec != std::errc() || parsed.ptr != end) {
    throw InputError(where + ": \"" + raw + "\" is not a number or a missing value");
  }
  if (emulated_host::is_missing(value)) {
    throw InputError(where + ": " + text +
                     " is too large; the host keeps 2^1023 and above for missing values");
  }
  return value;
}

bool needs_quotes(const std::string& name) {
  return name.find_first_of(",\"\r\n") != std::string::npos || name != trimmed(name);
}

std::string quoted(const std::string& name) {
  if (!needs_quotes(name)) {
    return name;
  }
  std::string out = "\"";
  for (const char c : name) {
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  return out + "\"";
}

}  // namespace

Dataset parse_csv(const std::string& text, const std::string& file) {
  std::vector<Record> records = split_records(text, file);
  if (records.empty()) {
    throw InputError(file + ": no header line");
  }
  const Record& header = records.front();
  std::vector<std::string> names;
  for (std::size_t c = 0; c < header.fields.size(); ++c) {
    const std::string name = trimmed(header.fields[c].text);
    if (name.empty()) {
      fail(file, header.line, "column " + std::to_string(c + 1) + " has no name");
    }
    for (const std::string& earlier : names) {
      if (earlier == name) {
        fail(file, header.line, "column name " + name + " appears twice");
      }
    }
    names.push_back(name);
  }
  const std::size_t rows = records.size() - 1;
  if (rows > INT32_MAX) {
    throw InputError(file + ": more observations than the host can number");
  }
  std::vector<std::vector<double>> columns(names.size(), std::vector<double>(rows));
  for (std::size_t r = 0; r < rows; ++r) {
    const Record& record = records[r + 1];
    if (record.fields.size() != names.size()) {
      fail(file, record.line,
           std::to_string(record.fields.size()) + " fields where the header has " +
               std::to_string(names.size()));
    }
    for (std::size_t c = 0; c < names.size(); ++c) {
      const std::string where = file + ", line " + std::to_string(record.line) + ", column " +
                                std::to_string(c + 1) + " (" + names[c] + ")";
      columns[c][r] = parse_cell(record.fields[c].text, where);
    }
  }
  Dataset data(static_cast<std::uint32_t>(rows));
  for (std::size_t c = 0; c < names.size(); ++c) {
    data.add_column(names[c], std::move(columns[c]));
  }
  return data;
}

std::string format_value(double value) {
  if (const auto code = emulated_host::missing_code_text(value)) {
    return *code;
  }
  if (std::isnan(value) || emulated_host::is_missing(value)) {
    return ".";
  }
  char buffer[64];
  // Whole numbers that a double holds exactly are written out in full.
  const bool whole = value == std::floor(value) && std::fabs(value) < 9007199254740992.0;
  const auto written = whole ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed)
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

void write_csv(std::ostream& out, const Dataset& data) {
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    out << (c == 0 ? "" : ",") << quoted(data.column_name(c));
  }
  out << '\n';
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    for (std::size_t c = 0; c < data.column_count(); ++c) {
      out << (c == 0 ? "" : ",") << format_value(data.column(c)[r]);
    }
    out << '\n';
  }
}

}  // namespace runner
