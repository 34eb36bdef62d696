#include "csv_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "file_io.h"

namespace runner {

namespace {

using emulated_host::Dataset;

constexpr std::size_t read_block = 1 << 16;

struct Field {
  std::string text;
  bool quoted = false;
};

// Splits a source into records as it reads it. Fields may be quoted, with ""
// for a quote inside; a line break inside quotes belongs to the field. CR LF,
// LF and a CR alone each end a line. A UTF-8 byte order mark at the start is
// skipped.
class RecordReader {
 public:
  RecordReader(ByteSource& source, const std::string& file, char delimiter)
      : source_(source), file_(file), delimiter_(delimiter), buffer_(read_block) {
    // The first three bytes, even from a source that gives fewer at a time.
    while (end_ < 3) {
      const std::size_t count = source_.read(buffer_.data() + end_, buffer_.size() - end_);
      if (count == 0) {
        at_end_ = true;
        break;
      }
      end_ += count;
    }
    if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
      position_ = 3;
      byte_order_mark_ = true;
    }
  }

  // Whether the source starts with a byte order mark.
  bool byte_order_mark() const { return byte_order_mark_; }
  // The first record's line end as read (CR LF, LF or CR), empty until one
  // has been read.
  const std::string& first_line_end() const { return first_line_end_; }

  // The next record's fields in fields[0, count); false at the end.
  bool next(std::vector<Field>& fields, std::size_t& count, std::uint64_t& record_line) {
    if (peek() < 0) {
      return false;
    }
    count = 0;
    record_line = line_;
    for (;;) {
      if (count == fields.size()) {
        fields.emplace_back();
      }
      Field& field = fields[count++];
      field.text.clear();
      field.quoted = false;
      int c = peek();
      if (c == '"') {
        field.quoted = true;
        get();
        for (;;) {
          c = get();
          if (c < 0) {
            fail(record_line, "a quoted field is not closed");
          }
          if (c == '"') {
            if (peek() == '"') {
              get();
              field.text += '"';
              continue;
            }
            break;
          }
          if (c == '\n' || (c == '\r' && peek() != '\n')) {
            ++line_;
          }
          field.text += static_cast<char>(c);
        }
        c = get();
        if (c >= 0 && c != delimiter_ && c != '\n' && c != '\r') {
          fail(record_line, "text after the closing quote of a field");
        }
      } else {
        c = take_plain(field.text);
      }
      if (c == delimiter_) {
        continue;
      }
      const bool crlf = c == '\r' && peek() == '\n';
      if (crlf) {
        get();
      }
      if (c >= 0) {
        ++line_;
        if (first_line_end_.empty()) {
          first_line_end_ = crlf ? "\r\n" : std::string(1, static_cast<char>(c));
        }
      }
      return true;
    }
  }

  [[noreturn]] void fail(std::uint64_t line, const std::string& what) const {
    throw InputError(file_ + ", line " + std::to_string(line) + ": " + what);
  }

 private:
  bool fill() {
    if (at_end_) {
      return false;
    }
    position_ = 0;
    end_ = source_.read(buffer_.data(), buffer_.size());
    if (end_ == 0) {
      at_end_ = true;
      return false;
    }
    return true;
  }
  int peek() {
    if (position_ == end_ && !fill()) {
      return -1;
    }
    return static_cast<unsigned char>(buffer_[position_]);
  }
  int get() {
    const int c = peek();
    if (c >= 0) {
      ++position_;
    }
    return c;
  }
  // An unquoted field up to the comma or line end, which it takes and
  // returns (-1 at the end of the input).
  int take_plain(std::string& text) {
    for (;;) {
      if (position_ == end_ && !fill()) {
        return -1;
      }
      const char* begin = buffer_.data() + position_;
      const char* stop = buffer_.data() + end_;
      const char* p = begin;
      while (p != stop && *p != delimiter_ && *p != '\n' && *p != '\r') {
        ++p;
      }
      text.append(begin, p);
      position_ += static_cast<std::size_t>(p - begin);
      if (p != stop) {
        ++position_;
        return static_cast<unsigned char>(*p);
      }
    }
  }

  ByteSource& source_;
  const std::string& file_;
  char delimiter_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::uint64_t line_ = 1;
  bool byte_order_mark_ = false;
  std::string first_line_end_;
};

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
bool is_decimal(const char* text, std::size_t n) {
  std::size_t i = 0;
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

// Where a cell is, for its message.
struct CellPlace {
  const std::string& file;
  std::uint64_t line;
  std::size_t column;
  const std::string& name;
  std::string text() const {
    return file + ", line " + std::to_string(line) + ", column " + std::to_string(column + 1) +
           " (" + shown_text(name) + ")";
  }
};

[[noreturn]] void not_a_number(const CellPlace& place, const std::string& raw) {
  throw InputError(place.text() + ": \"" + shown_text(raw) +
                   "\" is not a number or a missing value");
}

// The value of a cell, or a message saying why it has none.
double parse_cell(const std::string& raw, const CellPlace& place) {
  std::size_t first = 0;
  std::size_t last = raw.size();
  while (first < last && (raw[first] == ' ' || raw[first] == '\t')) {
    ++first;
  }
  while (last > first && (raw[last - 1] == ' ' || raw[last - 1] == '\t')) {
    --last;
  }
  if (first == last) {
    return emulated_host::system_missing();
  }
  const char* text = raw.data() + first;
  const std::size_t size = last - first;
  if (text[0] == '.' && size <= 2) {
    if (const auto missing = emulated_host::parse_missing_code(std::string(text, size))) {
      return *missing;
    }
  }
  if (!is_decimal(text, size)) {
    not_a_number(place, raw);
  }
  const char* begin = text + (text[0] == '+' ? 1 : 0);
  const char* end = text + size;
  double value = 0.0;
  const auto parsed = std::from_chars(begin, end, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Underflow reads as the nearest subnormal or zero; overflow is an error.
    // (The runner keeps the C locale, whose strtod reads this syntax.)
    value = std::strtod(std::string(text, size).c_str(), nullptr);
    if (std::isinf(value)) {
      throw InputError(place.text() + ": " + shown_text(std::string(text, size)) +
                       " is beyond the range of a double");
    }
  } else if (parsed.ec != std::errc() || parsed.ptr != end) {
    not_a_number(place, raw);
  }
  if (emulated_host::is_missing(value)) {
    throw InputError(place.text() + ": " + shown_text(std::string(text, size)) +
                     " is too large; the host keeps 2^1023 and above for missing values");
  }
  return value;
}

// Whether a file name ends in the suffix, in any letter case.
bool has_suffix(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = name[name.size() - suffix.size() + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) {
      return false;
    }
  }
  return true;
}

// A cell or a name as the writer puts it: in quotes, with "" for a quote
// inside, when it holds the separator, a quote or a line end, or starts or
// ends with a space or a tab (which the reader would trim from a name).
bool needs_quotes(const std::string& text, char delimiter) {
  return text.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos ||
         text != trimmed(text);
}

std::string in_quotes(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  return out + "\"";
}

std::string quoted(const std::string& text, char delimiter) {
  if (!needs_quotes(text, delimiter)) {
    return text;
  }
  return in_quotes(text);
}

// A cell of a CSV input as the writer puts it: in quotes where the input had
// it in quotes, and where it holds the separator, a quote or a line end,
// without which it would not read back; as it was otherwise (spaces at
// either end included, which the reader keeps in a cell).
bool keeps_quotes(std::string_view text, bool was_quoted, char delimiter) {
  return was_quoted || text.find_first_of(delimiter) != std::string_view::npos ||
         text.find_first_of("\"\r\n") != std::string_view::npos;
}

// The first name of a header: quoted also when it starts with the bytes of
// a byte order mark, which the reader skips at the start of a file.
std::string quoted_first(const std::string& name, char delimiter) {
  return name.compare(0, 3, "\xEF\xBB\xBF") == 0 ? in_quotes(name) : quoted(name, delimiter);
}

// A value into `buffer` (64 bytes) as the writer puts it; the end.
char* format_into(char* buffer, double value) {
  if (const auto code = emulated_host::missing_code_text(value)) {
    std::memcpy(buffer, code->data(), code->size());
    return buffer + code->size();
  }
  if (std::isnan(value) || emulated_host::is_missing(value)) {
    *buffer = '.';
    return buffer + 1;
  }
  // Whole numbers that a double holds exactly are written out in full.
  const bool whole = value == std::floor(value) && std::fabs(value) < 9007199254740992.0;
  const auto written = whole ? std::to_chars(buffer, buffer + 64, value, std::chars_format::fixed)
                             : std::to_chars(buffer, buffer + 64, value);
  return written.ptr;
}

}  // namespace

void RecordCounter::add(const char* bytes, std::size_t size) {
  static const char byte_order_mark[] = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (start_ < 3) {
      // The reader skips a byte order mark at the very start.
      if (c == byte_order_mark[start_]) {
        ++start_;
        continue;
      }
      if (start_ > 0) {
        something_ = true;  // the start of one, plain text after all
        state_ = State::plain;
      }
      start_ = 3;
    }
    const bool line_end = c == '\n' || c == '\r';
    switch (state_) {
      case State::quoted:
        state_ = c == '"' ? State::quote_in_quoted : State::quoted;
        continue;
      case State::quote_in_quoted:
        if (c == '"') {
          state_ = State::quoted;
          continue;
        }
        break;
      case State::field_start:
        if (c == '"') {
          state_ = State::quoted;
          something_ = true;
          continue;
        }
        break;
      case State::plain:
        break;
    }
    if (line_end) {
      records_ += something_;
      something_ = false;
      state_ = State::field_start;
    } else {
      something_ = true;
      state_ = c == delimiter_ ? State::field_start : State::plain;
    }
  }
}

std::uint64_t count_records(ByteSource& source, char delimiter) {
  RecordCounter counter(delimiter);
  std::vector<char> buffer(read_block);
  for (;;) {
    const std::size_t count = source.read(buffer.data(), buffer.size());
    if (count == 0) {
      break;
    }
    counter.add(buffer.data(), count);
  }
  return counter.records();
}

char input_delimiter(const std::optional<char>& given, const std::string& name) {
  if (given) {
    return *given;
  }
  return has_suffix(name, ".tsv") ? '\t' : ',';
}

char output_delimiter(const std::string& name, char input) {
  if (has_suffix(name, ".tsv")) {
    return '\t';
  }
  return has_suffix(name, ".csv") ? ',' : input;
}

namespace {

// Blank lines carry no observation; a missing cell is written as "." or
// left empty between separators.
bool is_blank(const std::vector<Field>& fields, std::size_t count) {
  return count == 1 && !fields[0].quoted && fields[0].text.empty();
}

// The header: the first record that is not blank, its names trimmed, each
// one there and none twice; with `layout`, the input's layout as well.
std::vector<std::string> read_header(RecordReader& reader, std::vector<Field>& fields,
                                     const std::string& file, CsvLayout* layout = nullptr) {
  std::size_t count = 0;
  std::uint64_t line = 0;
  bool have_header = false;
  while (reader.next(fields, count, line)) {
    if (!is_blank(fields, count)) {
      have_header = true;
      break;
    }
  }
  if (!have_header) {
    throw InputError(file + ": no header line");
  }
  std::vector<std::string> names;
  names.reserve(count);
  std::unordered_set<std::string> seen;
  for (std::size_t c = 0; c < count; ++c) {
    std::string name = trimmed(fields[c].text);
    if (name.empty()) {
      reader.fail(line, "column " + std::to_string(c + 1) + " has no name");
    }
    if (!seen.insert(name).second) {
      reader.fail(line, "column name " + shown_text(name) + " appears twice");
    }
    names.push_back(std::move(name));
  }
  if (layout != nullptr) {
    layout->byte_order_mark = reader.byte_order_mark();
    if (!reader.first_line_end().empty()) {
      layout->line_end = reader.first_line_end();
    }
    for (std::size_t c = 0; c < count; ++c) {
      layout->header.push_back(fields[c].text);
      layout->header_quoted.push_back(fields[c].quoted);
    }
  }
  return names;
}

const char byte_order_mark[] = "\xEF\xBB\xBF";

// A header line: the names of a CSV input's header as read, with its byte
// order mark and line end (or, without a layout, the names in quotes where
// they need them and LF), and `added` after them where it is not empty.
std::string header_of(const std::vector<std::string>& names, const CsvLayout* layout,
                      const std::string& added, char delimiter) {
  const bool mark = layout != nullptr && layout->byte_order_mark;
  std::string header = mark ? byte_order_mark : "";
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (c > 0) {
      header += delimiter;
    }
    if (layout == nullptr) {
      header += c == 0 ? quoted_first(names[c], delimiter) : quoted(names[c], delimiter);
      continue;
    }
    // Without a mark before it, a first name that starts with one's bytes
    // (after blank lines, in the input) goes in quotes, or the reader would
    // skip them.
    const std::string& text = layout->header[c];
    const bool like_mark = c == 0 && !mark && text.compare(0, 3, byte_order_mark) == 0;
    header += keeps_quotes(text, layout->header_quoted[c], delimiter) || like_mark ? in_quotes(text)
                                                                                   : text;
  }
  if (!added.empty()) {
    header += names.empty() ? quoted_first(added, delimiter)
                            : std::string(1, delimiter) + quoted(added, delimiter);
  }
  return header + (layout != nullptr ? layout->line_end : std::string("\n"));
}

// The reader proper: the header, then every record. The columns that
// `numeric` picks are read as numbers into the Dataset; with `keep_text`
// every column's cells are kept as read as well.
CsvTable read_records(ByteSource& source, const std::string& file, const CsvLimits& limits,
                      const std::function<bool(const std::string&)>& numeric, bool keep_text) {
  RecordReader reader(source, file, limits.delimiter);
  std::vector<Field> fields;
  std::size_t count = 0;
  std::uint64_t line = 0;
  const auto blank = [&] { return is_blank(fields, count); };
  CsvTable table;
  if (keep_text) {
    table.layout.emplace();
  }
  table.names = read_header(reader, fields, file, keep_text ? &*table.layout : nullptr);
  std::vector<std::string>& names = table.names;

  // The columns read as numbers, by their place among all.
  std::vector<std::size_t> numeric_columns;
  std::vector<std::ptrdiff_t> value_index(names.size(), -1);
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (numeric(names[c])) {
      value_index[c] = static_cast<std::ptrdiff_t>(numeric_columns.size());
      numeric_columns.push_back(c);
    }
  }
  std::vector<std::vector<double>> columns(numeric_columns.size());
  if (keep_text) {
    table.cells.resize(names.size());
    table.differing_rows.resize(names.size());
    table.numeric.assign(names.size(), false);
    for (const std::size_t c : numeric_columns) {
      table.numeric[c] = true;
    }
  }
  if (limits.line_estimate > 0) {
    // What the reader keeps: a double for each numeric cell and for the
    // result, and with the text the cells' bytes (no more than the file's)
    // and the end of each.
    const std::uint64_t rows = limits.line_estimate;
    std::uint64_t bytes = rows * (numeric_columns.size() + 1) * sizeof(double);
    if (keep_text) {
      bytes += limits.text_bytes +
               rows * (names.size() - numeric_columns.size()) * sizeof(std::uint64_t);
    }
    if (limits.memory > 0 && bytes > limits.memory) {
      throw InputError(file + ": too large for memory: up to " + std::to_string(rows) +
                       " observations of " + std::to_string(names.size()) + " columns need " +
                       std::to_string(bytes >> 20) + " MiB, and " +
                       std::to_string(limits.memory >> 20) + " MiB are available");
    }
    const auto reserved = static_cast<std::size_t>(std::min<std::uint64_t>(rows, INT32_MAX));
    for (auto& column : columns) {
      column.reserve(reserved);
    }
    for (std::size_t c = 0; c < table.cells.size(); ++c) {
      if (!table.numeric[c]) {
        table.cells[c].reserve(reserved);
      }
    }
  }
  std::uint64_t rows = 0;
  while (reader.next(fields, count, line)) {
    if (blank()) {
      continue;
    }
    if (count != names.size()) {
      reader.fail(line, std::to_string(count) + " fields where the header has " +
                            std::to_string(names.size()));
    }
    if (rows == INT32_MAX) {
      throw InputError(file + ": more observations than the host can number");
    }
    for (std::size_t c = 0; c < count; ++c) {
      if (value_index[c] < 0) {
        if (keep_text) {
          table.cells[c].push_back(fields[c].text, fields[c].quoted);
        }
        continue;
      }
      const double value = parse_cell(fields[c].text, CellPlace{file, line, c, names[c]});
      columns[static_cast<std::size_t>(value_index[c])].push_back(value);
      if (keep_text) {
        char written[64];
        const std::string& text = fields[c].text;
        const char* const end = format_into(written, value);
        if (fields[c].quoted || text.size() != static_cast<std::size_t>(end - written) ||
            std::memcmp(text.data(), written, text.size()) != 0) {
          table.cells[c].push_back(text, fields[c].quoted);
          table.differing_rows[c].push_back(static_cast<std::uint32_t>(rows));
        }
      }
    }
    ++rows;
    if (limits.progress && rows % 65536 == 0) {
      limits.progress(rows);
    }
  }
  table.data = Dataset(static_cast<std::uint32_t>(rows));
  for (std::size_t k = 0; k < numeric_columns.size(); ++k) {
    table.data.add_column(names[numeric_columns[k]], std::move(columns[k]));
  }
  return table;
}

}  // namespace

void TextColumn::reserve(std::size_t cells) { ends_.reserve(cells); }

std::string CsvTable::cell(std::size_t column, std::uint32_t row) const {
  if (!numeric[column]) {
    return std::string(cells[column].cell(row));
  }
  const auto& rows = differing_rows[column];
  const auto at = std::lower_bound(rows.begin(), rows.end(), row);
  if (at != rows.end() && *at == row) {
    return std::string(cells[column].cell(static_cast<std::size_t>(at - rows.begin())));
  }
  return format_value(data.column(names[column])[row]);
}

void TextColumn::push_back(const std::string& cell, bool was_quoted) {
  bytes_ += cell;
  ends_.push_back(bytes_.size() | (was_quoted ? quoted_bit : 0));
}

std::string_view TextColumn::cell(std::size_t row) const {
  const std::uint64_t begin = row == 0 ? 0 : ends_[row - 1] & ~quoted_bit;
  return std::string_view(bytes_).substr(begin, (ends_[row] & ~quoted_bit) - begin);
}

Dataset read_csv(ByteSource& source, const std::string& file, const CsvLimits& limits) {
  return read_records(
             source, file, limits, [](const std::string&) { return true; }, false)
      .data;
}

CsvTable read_csv_table(ByteSource& source, const std::string& file, const CsvLimits& limits,
                        const std::vector<std::string>& numeric) {
  return read_records(
      source, file, limits,
      [&](const std::string& name) {
        return std::find(numeric.begin(), numeric.end(), name) != numeric.end();
      },
      true);
}

Dataset parse_csv(const std::string& text, const std::string& file) {
  TextSource source(text);
  return read_csv(source, file);
}

std::optional<double> read_number(const std::string& cell) {
  static const std::string none;
  try {
    return parse_cell(cell, CellPlace{none, 0, 0, none});
  } catch (const InputError&) {
    return std::nullopt;
  }
}

std::string format_value(double value) {
  char buffer[64];
  return std::string(buffer, format_into(buffer, value));
}

std::string quoted_cell(const std::string& text, char delimiter) { return quoted(text, delimiter); }

std::string header_line(const std::vector<std::string>& names, char delimiter) {
  std::string header;
  for (std::size_t c = 0; c < names.size(); ++c) {
    header += c == 0 ? quoted_first(names[c], delimiter)
                     : std::string(1, delimiter) + quoted(names[c], delimiter);
  }
  return header + '\n';
}

void write_csv(Output& out, const Dataset& data, const std::function<void(std::uint64_t)>& progress,
               char delimiter) {
  std::string header;
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    header += c == 0 ? quoted_first(data.column_name(c), delimiter)
                     : std::string(1, delimiter) + quoted(data.column_name(c), delimiter);
  }
  header += '\n';
  out.write(header.data(), header.size());
  std::vector<const double*> columns;
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    columns.push_back(data.column(c).data());
  }
  char cell[66];  // a separator's room, 64 for the value, the line end
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      char* const begin = cell + 1;
      char* const end = format_into(begin, columns[c][r]);
      *end = c + 1 == columns.size() ? '\n' : delimiter;
      out.write(begin, static_cast<std::size_t>(end + 1 - begin));
    }
    if (progress && (r + 1) % 65536 == 0) {
      progress(r + 1);
    }
  }
}

}  // namespace runner

namespace runner {

void write_csv_table(Output& out, const CsvTable& table, const emulated_host::Dataset& data,
                     const std::string& result, const std::function<void(std::uint64_t)>& progress,
                     char delimiter) {
  // Every column of the file in its order, then RESULT when it is new.
  std::vector<std::string> names = table.names;
  const bool result_is_new = std::find(names.begin(), names.end(), result) == names.end();
  const CsvLayout* const layout = table.layout ? &*table.layout : nullptr;
  const std::string header =
      header_of(table.names, layout, result_is_new ? result : std::string(), delimiter);
  out.write(header.data(), header.size());
  if (result_is_new) {
    names.push_back(result);
  }
  const std::string line_end = layout != nullptr ? layout->line_end : std::string("\n");
  const double* const results = data.column(result).data();
  // Per column: RESULT's values; or a numeric column's values and where it
  // is among its differing rows; or a text column's cells.
  struct Source {
    bool result = false;
    const double* values = nullptr;
    const std::vector<std::uint32_t>* differing = nullptr;
    std::size_t next = 0;
    const TextColumn* cells = nullptr;
  };
  std::vector<Source> sources(names.size());
  for (std::size_t c = 0; c < names.size(); ++c) {
    Source& source = sources[c];
    source.result = names[c] == result;
    if (!source.result) {
      source.cells = &table.cells[c];
      if (table.numeric[c]) {
        source.values = data.column(names[c]).data();
        source.differing = &table.differing_rows[c];
      }
    }
  }
  char number[66];
  std::string cell;
  bool was_quoted = false;
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    for (std::size_t c = 0; c < names.size(); ++c) {
      if (c > 0) {
        out.write(&delimiter, 1);
      }
      Source& source = sources[c];
      if (source.result || source.values != nullptr) {
        const bool as_read = source.differing != nullptr &&
                             source.next < source.differing->size() &&
                             (*source.differing)[source.next] == r;
        if (!as_read) {
          char* const end = format_into(number, source.result ? results[r] : source.values[r]);
          out.write(number, static_cast<std::size_t>(end - number));
          continue;
        }
        was_quoted = source.cells->quoted(source.next);
        cell.assign(source.cells->cell(source.next++));
      } else {
        was_quoted = source.cells->quoted(r);
        cell.assign(source.cells->cell(r));
      }
      // As read: in quotes where it was and where it needs them.
      const bool in = layout != nullptr ? keeps_quotes(cell, was_quoted, delimiter)
                                        : needs_quotes(cell, delimiter);
      if (in) {
        const std::string written = in_quotes(cell);
        out.write(written.data(), written.size());
      } else {
        out.write(cell.data(), cell.size());
      }
    }
    out.write(line_end.data(), line_end.size());
    if (progress && (r + 1) % 65536 == 0) {
      progress(r + 1);
    }
  }
}

}  // namespace runner

namespace runner {

struct CsvStream::State {
  State(ByteSource& source, const std::string& file_name, char separator)
      : file(file_name), reader(source, file, separator) {}

  // The top bit of a kept cell's length says that it was quoted.
  static constexpr std::size_t quoted_bit = ~(~std::size_t{0} >> 1);

  std::string file;
  RecordReader reader;
  CsvLayout layout;
  std::vector<Field> fields;
  std::vector<std::string> names;
  std::vector<std::string> value_names;
  // Per column of the file: its place among the values, or -1 for text.
  std::vector<std::ptrdiff_t> value_index;
  std::size_t result_index = 0;
  bool result_is_new = false;
  std::uint64_t rows = 0;
  std::uint64_t rows_read = 0;
  std::uint64_t rows_written = 0;
  std::function<void(std::uint64_t)> read_progress;

  // The rows read and not yet written: the cells kept as read (every text
  // cell, and each numeric one the writer would write otherwise), one
  // after the other, and per row which of its values have their text kept.
  std::string text;
  std::vector<std::size_t> lengths;
  std::vector<std::uint8_t> kept_values;
  std::uint64_t text_bound = 0;
  std::uint64_t most_held = 0;
  std::uint64_t held() const { return text.size() + lengths.size() * sizeof(std::size_t); }

  Output* out = nullptr;
  RowSink* sink = nullptr;
  std::vector<std::string> cells;  // a row's for the sink
  char delimiter = ',';
  std::function<void(std::uint64_t)> write_progress;

  // One more row written, with the progress every 65,536 rows.
  void count_row_written() {
    ++rows_written;
    if (write_progress && rows_written % 65536 == 0) {
      write_progress(rows_written);
    }
  }

  // Drops the text, the cell lengths and the kept-value marks of the
  // `count` rows just written; after a row longer than the bound, its room
  // is given back.
  void drop_written(std::size_t text_at, std::size_t cell_at, std::size_t count) {
    text.erase(0, text_at);
    lengths.erase(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(cell_at));
    if (text.capacity() > 2 * text_bound && text.size() <= text_bound) {
      text.shrink_to_fit();
    }
    kept_values.erase(kept_values.begin(),
                      kept_values.begin() + static_cast<std::ptrdiff_t>(count));
  }
};

CsvStream::CsvStream(ByteSource& source, const std::string& file, const CsvLimits& limits,
                     const std::vector<std::string>& numeric, const std::string& result,
                     std::uint64_t rows)
    : state_(std::make_unique<State>(source, file, limits.delimiter)) {
  State& s = *state_;
  s.names = read_header(s.reader, s.fields, s.file, &s.layout);
  s.rows = rows;
  s.read_progress = limits.progress;
  s.text_bound = std::max<std::uint64_t>(limits.held_text_bytes, 1);
  s.value_index.assign(s.names.size(), -1);
  for (std::size_t c = 0; c < s.names.size(); ++c) {
    if (std::find(numeric.begin(), numeric.end(), s.names[c]) != numeric.end()) {
      s.value_index[c] = static_cast<std::ptrdiff_t>(s.value_names.size());
      s.value_names.push_back(s.names[c]);
    }
  }
  const auto existing = std::find(s.value_names.begin(), s.value_names.end(), result);
  s.result_is_new = existing == s.value_names.end();
  if (s.result_is_new) {
    s.value_names.push_back(result);
  }
  s.result_index = static_cast<std::size_t>(
      std::find(s.value_names.begin(), s.value_names.end(), result) - s.value_names.begin());
  // The rows keep a bit for each value: the call's three columns and the
  // selection's.
  if (s.value_names.size() > 8) {
    throw std::invalid_argument("a CSV stream keeps at most 8 numeric columns");
  }
}

CsvStream::~CsvStream() = default;

const std::vector<std::string>& CsvStream::names() const { return state_->names; }

const std::vector<std::string>& CsvStream::value_names() const { return state_->value_names; }

void CsvStream::start_output(Output& out, char delimiter,
                             std::function<void(std::uint64_t)> progress) {
  State& s = *state_;
  s.out = &out;
  s.delimiter = delimiter;
  s.write_progress = std::move(progress);
  const std::string header =
      header_of(s.names, &s.layout, s.result_is_new ? s.value_names[s.result_index] : std::string(),
                delimiter);
  out.write(header.data(), header.size());
}

bool CsvStream::full() const { return state_->held() >= state_->text_bound; }

std::uint64_t CsvStream::most_text_held() const { return state_->most_held; }

std::size_t CsvStream::read_rows(double* values, std::size_t count) {
  State& s = *state_;
  const std::size_t width = s.value_names.size();
  std::size_t fields = 0;
  std::uint64_t line = 0;
  std::size_t r = 0;
  // Rows up to the count, or until their text reaches the bound: at least
  // one, however long.
  for (; r < count && (r == 0 || !full()); ++r) {
    do {
      if (!s.reader.next(s.fields, fields, line)) {
        throw InputError(s.file + ": ended after " + std::to_string(s.rows_read) +
                         " observations where " + std::to_string(s.rows) +
                         " were counted; it changed while it was read");
      }
    } while (is_blank(s.fields, fields));
    if (fields != s.names.size()) {
      s.reader.fail(line, std::to_string(fields) + " fields where the header has " +
                              std::to_string(s.names.size()));
    }
    double* const row = values + r * width;
    if (s.result_is_new) {
      row[s.result_index] = emulated_host::system_missing();
    }
    std::uint8_t kept = 0;
    for (std::size_t c = 0; c < fields; ++c) {
      const std::string& text = s.fields[c].text;
      const std::size_t quote_bit = s.fields[c].quoted ? State::quoted_bit : 0;
      const std::ptrdiff_t index = s.value_index[c];
      if (index < 0) {
        s.text += text;
        s.lengths.push_back(text.size() | quote_bit);
        continue;
      }
      const double value = parse_cell(text, CellPlace{s.file, line, c, s.names[c]});
      row[index] = value;
      if (static_cast<std::size_t>(index) == s.result_index) {
        continue;  // RESULT is written from its value
      }
      char written[64];
      const char* const end = format_into(written, value);
      if (quote_bit != 0 || text.size() != static_cast<std::size_t>(end - written) ||
          std::memcmp(text.data(), written, text.size()) != 0) {
        s.text += text;
        s.lengths.push_back(text.size() | quote_bit);
        kept = static_cast<std::uint8_t>(kept | (1U << index));
      }
    }
    s.kept_values.push_back(kept);
    s.most_held = std::max(s.most_held, s.held());
    ++s.rows_read;
    if (s.read_progress && s.rows_read % 65536 == 0) {
      s.read_progress(s.rows_read);
    }
  }
  return r;
}

void CsvStream::start_rows(RowSink& sink, std::function<void(std::uint64_t)> progress) {
  state_->sink = &sink;
  state_->write_progress = std::move(progress);
}

void CsvStream::write_rows(const double* values, std::size_t count) {
  State& s = *state_;
  if (s.sink != nullptr) {
    write_to_sink(values, count);
    return;
  }
  Output& out = *s.out;
  const std::size_t width = s.value_names.size();
  const std::size_t columns = s.names.size() + (s.result_is_new ? 1 : 0);
  std::size_t text_at = 0;
  std::size_t cell_at = 0;
  char number[64];
  std::string cell;
  for (std::size_t r = 0; r < count; ++r) {
    const double* const row = values + r * width;
    const std::uint8_t kept = s.kept_values[r];
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) {
        out.write(&s.delimiter, 1);
      }
      const std::ptrdiff_t index =
          c < s.names.size() ? s.value_index[c] : static_cast<std::ptrdiff_t>(s.result_index);
      if (index >= 0 &&
          (static_cast<std::size_t>(index) == s.result_index || (kept & (1U << index)) == 0)) {
        char* const end = format_into(number, row[index]);
        out.write(number, static_cast<std::size_t>(end - number));
        continue;
      }
      // As read: in quotes where it was and where it needs them.
      const std::size_t length = s.lengths[cell_at] & ~State::quoted_bit;
      const bool was_quoted = (s.lengths[cell_at++] & State::quoted_bit) != 0;
      cell.assign(s.text, text_at, length);
      text_at += length;
      if (keeps_quotes(cell, was_quoted, s.delimiter)) {
        const std::string written = in_quotes(cell);
        out.write(written.data(), written.size());
      } else {
        out.write(cell.data(), cell.size());
      }
    }
    out.write(s.layout.line_end.data(), s.layout.line_end.size());
    s.count_row_written();
  }
  s.drop_written(text_at, cell_at, count);
}

void CsvStream::write_to_sink(const double* values, std::size_t count) {
  State& s = *state_;
  const std::size_t width = s.value_names.size();
  std::size_t text_at = 0;
  std::size_t cell_at = 0;
  for (std::size_t r = 0; r < count; ++r) {
    const std::uint8_t kept = s.kept_values[r];
    s.cells.clear();
    for (std::size_t c = 0; c < s.names.size(); ++c) {
      const std::ptrdiff_t index = s.value_index[c];
      if (index >= 0 &&
          (static_cast<std::size_t>(index) == s.result_index || (kept & (1U << index)) == 0)) {
        continue;
      }
      const std::size_t length = s.lengths[cell_at++] & ~State::quoted_bit;
      if (index < 0) {
        s.cells.emplace_back(s.text, text_at, length);
      }
      text_at += length;  // a numeric cell's text, which the sink takes as its value
    }
    s.sink->row(values + r * width, s.cells);
    s.count_row_written();
  }
  s.drop_written(text_at, cell_at, count);
}

CsvSurvey survey_csv(ByteSource& source, const std::string& file, char delimiter,
                     const std::vector<bool>& keep) {
  RecordReader reader(source, file, delimiter);
  std::vector<Field> fields;
  CsvSurvey survey;
  survey.names = read_header(reader, fields, file);
  const std::size_t columns = survey.names.size();
  survey.numbers.assign(columns, true);
  survey.widest.assign(columns, 0);
  survey.long_texts.resize(columns);
  std::size_t count = 0;
  std::uint64_t line = 0;
  while (reader.next(fields, count, line)) {
    if (is_blank(fields, count)) {
      continue;
    }
    if (count != columns) {
      reader.fail(
          line, std::to_string(count) + " fields where the header has " + std::to_string(columns));
    }
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string& text = fields[c].text;
      survey.widest[c] = std::max(survey.widest[c], text.size());
      if (c < keep.size() && keep[c]) {
        survey.long_texts[c].push_back(text);
      }
      if (text.find('\0') != std::string::npos) {
        throw InputError(CellPlace{file, line, c, survey.names[c]}.text() + ": \"" +
                         shown_text(text) +
                         "\" holds a NUL byte, where a string of a .dta file ends");
      }
      if (survey.numbers[c] && !text.empty()) {
        // A number that writes back as its own text; nothing else.
        bool reads_back = false;
        if (is_decimal(text.data(), text.size()) || (text.size() <= 2 && text[0] == '.')) {
          const auto value = read_number(text);
          reads_back = value && format_value(*value) == text;
        }
        survey.numbers[c] = reads_back;
      }
    }
    ++survey.rows;
  }
  return survey;
}

void CsvStream::check_end() {
  State& s = *state_;
  std::size_t fields = 0;
  std::uint64_t line = 0;
  while (s.reader.next(s.fields, fields, line)) {
    if (!is_blank(s.fields, fields)) {
      throw InputError(s.file + ", line " + std::to_string(line) + ": more observations than the " +
                       std::to_string(s.rows) + " counted; it changed while it was read");
    }
  }
}

}  // namespace runner
