#include "dta_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "csv_table.h"

#if BNLRUN_HAVE_READSTAT
#include <readstat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#endif

namespace runner {

bool is_dta_name(const std::string& file) {
  if (file.size() < 4) {
    return false;
  }
  std::string extension = file.substr(file.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".dta";
}

#if !BNLRUN_HAVE_READSTAT

bool dta_supported() { return false; }

namespace {
[[noreturn]] void unsupported(const std::string& file) {
  throw InputError(file +
                   ": .dta files need bnlrun built with libreadstat (Debian package "
                   "libreadstat-dev); this build reads and writes CSV only");
}
}  // namespace

void require_dta_support(const std::string& file) { unsupported(file); }

DtaTable read_dta(const std::string& file) { unsupported(file); }

void write_dta(const std::string&, const std::string& file, const DtaTable&) {
  unsupported(file);
}

#else

bool dta_supported() { return true; }

void require_dta_support(const std::string&) {}

namespace {

using emulated_host::Dataset;

// What the parser callbacks collect. A callback cannot throw through the
// library, so a fault is kept here and the parse aborted.
struct Reader {
  std::int64_t rows = 0;
  std::vector<std::string> names;
  std::vector<std::vector<double>> values;
  DtaMetadata metadata;
  std::string fault;
  std::string library_message;
};

int on_metadata(readstat_metadata_t* metadata, void* context) {
  auto& reader = *static_cast<Reader*>(context);
  reader.rows = readstat_get_row_count(metadata);
  if (reader.rows < 0 || reader.rows > INT32_MAX) {
    reader.fault = "more observations than the host can number";
    return READSTAT_HANDLER_ABORT;
  }
  if (const char* label = readstat_get_file_label(metadata)) {
    reader.metadata.data_label = label;
  }
  return READSTAT_HANDLER_OK;
}

int on_variable(int, readstat_variable_t* variable, const char* value_labels, void* context) {
  auto& reader = *static_cast<Reader*>(context);
  const char* name = readstat_variable_get_name(variable);
  DtaColumn column;
  switch (readstat_variable_get_type(variable)) {
    case READSTAT_TYPE_INT8: column.type = StorageType::byte_type; break;
    case READSTAT_TYPE_INT16: column.type = StorageType::int_type; break;
    case READSTAT_TYPE_INT32: column.type = StorageType::long_type; break;
    case READSTAT_TYPE_FLOAT: column.type = StorageType::float_type; break;
    case READSTAT_TYPE_DOUBLE: column.type = StorageType::double_type; break;
    default:
      reader.fault = std::string("variable ") + name +
                     " is a string variable; bnlrun handles numeric variables only "
                     "(drop it or encode it in the host first)";
      return READSTAT_HANDLER_ABORT;
  }
  if (const char* format = readstat_variable_get_format(variable)) {
    column.format = format;
  }
  if (const char* label = readstat_variable_get_label(variable)) {
    column.label = label;
  }
  if (value_labels) {
    column.value_labels = value_labels;
  }
  reader.names.emplace_back(name);
  reader.values.emplace_back(static_cast<std::size_t>(reader.rows),
                             emulated_host::system_missing());
  reader.metadata.columns.push_back(std::move(column));
  return READSTAT_HANDLER_OK;
}

int on_value(int observation, readstat_variable_t* variable, readstat_value_t value,
             void* context) {
  auto& reader = *static_cast<Reader*>(context);
  const auto column = static_cast<std::size_t>(readstat_variable_get_index(variable));
  if (column >= reader.values.size() || observation < 0 || observation >= reader.rows) {
    reader.fault = "a value lies outside the table the header describes";
    return READSTAT_HANDLER_ABORT;
  }
  double stored = emulated_host::system_missing();
  if (readstat_value_is_tagged_missing(value)) {
    const char tag = readstat_value_tag(value);
    if (tag < 'a' || tag > 'z') {
      reader.fault = std::string("variable ") + readstat_variable_get_name(variable) +
                     " holds an unknown missing code";
      return READSTAT_HANDLER_ABORT;
    }
    stored = emulated_host::extended_missing(tag);
  } else if (!readstat_value_is_system_missing(value)) {
    // Every storage type widens to a double exactly.
    switch (readstat_value_type(value)) {
      case READSTAT_TYPE_INT8: stored = readstat_int8_value(value); break;
      case READSTAT_TYPE_INT16: stored = readstat_int16_value(value); break;
      case READSTAT_TYPE_INT32: stored = readstat_int32_value(value); break;
      case READSTAT_TYPE_FLOAT: stored = readstat_float_value(value); break;
      default: stored = readstat_double_value(value); break;
    }
  }
  reader.values[column][static_cast<std::size_t>(observation)] = stored;
  return READSTAT_HANDLER_OK;
}

int on_value_label(const char* set_name, readstat_value_t value, const char* text,
                   void* context) {
  auto& reader = *static_cast<Reader*>(context);
  auto& sets = reader.metadata.value_label_sets;
  auto set = std::find_if(sets.begin(), sets.end(),
                          [&](const ValueLabelSet& s) { return s.name == set_name; });
  if (set == sets.end()) {
    sets.push_back({set_name, {}});
    set = sets.end() - 1;
  }
  ValueLabel label;
  label.text = text ? text : "";
  if (readstat_value_is_tagged_missing(value)) {
    label.missing_tag = readstat_value_tag(value);
  } else if (readstat_value_is_system_missing(value)) {
    label.missing_tag = '.';
  } else {
    label.value = readstat_value_type(value) == READSTAT_TYPE_DOUBLE
                      ? readstat_double_value(value)
                      : readstat_int32_value(value);
  }
  set->labels.push_back(std::move(label));
  return READSTAT_HANDLER_OK;
}

void on_read_error(const char* message, void* context) {
  auto& reader = *static_cast<Reader*>(context);
  if (reader.library_message.empty() && message) {
    reader.library_message = message;
    while (!reader.library_message.empty() &&
           std::isspace(static_cast<unsigned char>(reader.library_message.back()))) {
      reader.library_message.pop_back();
    }
  }
}

std::string library_failure(readstat_error_t code, const std::string& detail) {
  std::string message = readstat_error_message(code);
  if (!detail.empty()) {
    message += " (" + detail + ")";
  }
  return message;
}

// The host's default display format of each storage type.
const char* default_format(StorageType type) {
  switch (type) {
    case StorageType::byte_type:
    case StorageType::int_type: return "%8.0g";
    case StorageType::long_type: return "%12.0g";
    case StorageType::float_type: return "%9.0g";
    case StorageType::double_type: break;
  }
  return "%10.0g";
}

// Whether a non-missing value is held exactly by the storage type, within
// the range the host leaves below that type's missing codes.
bool fits(StorageType type, double value) {
  switch (type) {
    case StorageType::byte_type:
      return value == std::trunc(value) && value >= -127 && value <= 100;
    case StorageType::int_type:
      return value == std::trunc(value) && value >= -32767 && value <= 32740;
    case StorageType::long_type:
      return value == std::trunc(value) && value >= -2147483647.0 && value <= 2147483620.0;
    case StorageType::float_type: {
      // The host keeps floats of magnitude 2^127 and above for its missing
      // codes; below that, a double fits when it is exactly a float.
      if (!(std::fabs(value) < 1.7014118346046923e38)) {
        return false;
      }
      return static_cast<double>(static_cast<float>(value)) == value;
    }
    case StorageType::double_type: return true;
  }
  return false;
}

readstat_type_t readstat_type(StorageType type) {
  switch (type) {
    case StorageType::byte_type: return READSTAT_TYPE_INT8;
    case StorageType::int_type: return READSTAT_TYPE_INT16;
    case StorageType::long_type: return READSTAT_TYPE_INT32;
    case StorageType::float_type: return READSTAT_TYPE_FLOAT;
    case StorageType::double_type: break;
  }
  return READSTAT_TYPE_DOUBLE;
}

// The context the writer hands to both callbacks.
struct Output {
  std::FILE* stream = nullptr;
  bool failed = false;
  std::string detail;  // the writer's own message, if it gave one
};

ssize_t write_bytes(const void* bytes, size_t length, void* context) {
  auto& output = *static_cast<Output*>(context);
  if (std::fwrite(bytes, 1, length, output.stream) != length) {
    output.failed = true;
    return -1;
  }
  return static_cast<ssize_t>(length);
}

void on_write_error(const char* message, void* context) {
  auto& output = *static_cast<Output*>(context);
  if (output.detail.empty() && message) {
    output.detail = message;
  }
}

struct WriterDeleter {
  void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

struct FileCloser {
  void operator()(std::FILE* stream) const {
    if (stream) {
      std::fclose(stream);
    }
  }
};

}  // namespace

DtaTable read_dta(const std::string& file) {
  Reader reader;
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) {
    throw InputError(file + ": out of memory");
  }
  readstat_set_metadata_handler(parser, on_metadata);
  readstat_set_variable_handler(parser, on_variable);
  readstat_set_value_handler(parser, on_value);
  readstat_set_value_label_handler(parser, on_value_label);
  readstat_set_error_handler(parser, on_read_error);
  errno = 0;
  const readstat_error_t code = readstat_parse_dta(parser, file.c_str(), &reader);
  const int open_error = errno;  // the library opens the file with open(2)
  readstat_parser_free(parser);
  if (!reader.fault.empty()) {
    throw InputError(file + ": " + reader.fault);
  }
  if (code != READSTAT_OK) {
    if (code == READSTAT_ERROR_OPEN) {
      throw InputError(file + ": cannot open" +
                       (open_error != 0 ? std::string(": ") + std::strerror(open_error) : ""));
    }
    throw InputError(file + ": not a readable .dta file: " +
                     library_failure(code, reader.library_message));
  }
  if (reader.values.size() != reader.metadata.columns.size()) {
    throw InputError(file + ": not a readable .dta file");
  }
  DtaTable table{Dataset(static_cast<std::uint32_t>(reader.rows)), std::move(reader.metadata)};
  for (std::size_t c = 0; c < reader.names.size(); ++c) {
    try {
      table.data.add_column(reader.names[c], std::move(reader.values[c]));
    } catch (const std::invalid_argument&) {
      throw InputError(file + ": variable " + reader.names[c] + " appears twice");
    }
  }
  return table;
}

void write_dta(const std::string& path, const std::string& file, const DtaTable& table) {
  const Dataset& data = table.data;
  std::unique_ptr<readstat_writer_t, WriterDeleter> writer(readstat_writer_init());
  std::vector<readstat_variable_t*> variables;
  Output output;
  const auto fail = [&](const std::string& what, readstat_error_t code) {
    // The writer checks names and labels once it has begun; name the column
    // at fault when there is one.
    for (std::size_t c = 0; c < variables.size() && !output.failed; ++c) {
      if (const auto column_code = readstat_validate_variable(writer.get(), variables[c])) {
        throw InputError(file + ": column " + data.column_name(c) +
                         " cannot be a variable of a .dta file: " +
                         readstat_error_message(column_code));
      }
    }
    throw InputError(file + ": " + what + ": " + library_failure(code, output.detail));
  };
  if (!writer) {
    throw InputError(file + ": out of memory");
  }
  readstat_set_data_writer(writer.get(), write_bytes);
  readstat_writer_set_error_handler(writer.get(), on_write_error);
  // Format 118 is what the host has written since its version 14: UTF-8
  // names and labels, and every missing code in every numeric type.
  if (const auto code = readstat_writer_set_file_format_version(writer.get(), 118)) {
    fail("cannot set the file format", code);
  }
  if (!table.metadata.data_label.empty()) {
    if (const auto code =
            readstat_writer_set_file_label(writer.get(), table.metadata.data_label.c_str())) {
      fail("data label", code);
    }
  }

  std::vector<std::pair<std::string, readstat_label_set_t*>> label_sets;
  for (const ValueLabelSet& set : table.metadata.value_label_sets) {
    readstat_label_set_t* added =
        readstat_add_label_set(writer.get(), READSTAT_TYPE_INT32, set.name.c_str());
    for (const ValueLabel& label : set.labels) {
      if (label.missing_tag >= 'a' && label.missing_tag <= 'z') {
        readstat_label_tagged_value(added, label.missing_tag, label.text.c_str());
      } else if (label.missing_tag == 0) {
        readstat_label_int32_value(added, static_cast<std::int32_t>(label.value),
                                   label.text.c_str());
      }
    }
    label_sets.emplace_back(set.name, added);
  }

  std::vector<StorageType> types;
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    const DtaColumn column =
        c < table.metadata.columns.size() ? table.metadata.columns[c] : DtaColumn{};
    // A value the storage type cannot hold promotes the variable to double,
    // as the host promotes a variable on replace.
    StorageType type = column.type;
    for (const double value : data.column(c)) {
      if (!emulated_host::is_missing(value) && !std::isnan(value) && !fits(type, value)) {
        type = StorageType::double_type;
        break;
      }
    }
    types.push_back(type);
    readstat_variable_t* variable = readstat_add_variable(
        writer.get(), data.column_name(c).c_str(), readstat_type(type), 0);
    const std::string format =
        column.format.empty() || type != column.type ? default_format(type) : column.format;
    readstat_variable_set_format(variable, format.c_str());
    if (!column.label.empty()) {
      readstat_variable_set_label(variable, column.label.c_str());
    }
    for (const auto& [name, set] : label_sets) {
      if (name == column.value_labels) {
        readstat_variable_set_label_set(variable, set);
      }
    }
    variables.push_back(variable);
  }

  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(path.c_str(), "wb"));
  if (!stream) {
    throw InputError(file + ": cannot write: " + std::strerror(errno));
  }
  output.stream = stream.get();
  if (const auto code = readstat_begin_writing_dta(writer.get(), &output, data.rows())) {
    fail(output.failed ? "write error" : "cannot write", code);
  }
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    readstat_error_t code = readstat_begin_row(writer.get());
    for (std::size_t c = 0; c < data.column_count() && code == READSTAT_OK; ++c) {
      const double value = data.column(c)[r];
      const readstat_variable_t* variable = variables[c];
      if (const auto missing = emulated_host::missing_code_text(value)) {
        code = missing->size() == 1
                   ? readstat_insert_missing_value(writer.get(), variable)
                   : readstat_insert_tagged_missing_value(writer.get(), variable, (*missing)[1]);
        continue;
      }
      if (emulated_host::is_missing(value) || std::isnan(value)) {
        // Not one of the codes: written as system missing, as the CSV writer does.
        code = readstat_insert_missing_value(writer.get(), variable);
        continue;
      }
      switch (types[c]) {
        case StorageType::byte_type:
          code = readstat_insert_int8_value(writer.get(), variable, static_cast<std::int8_t>(value));
          break;
        case StorageType::int_type:
          code = readstat_insert_int16_value(writer.get(), variable,
                                             static_cast<std::int16_t>(value));
          break;
        case StorageType::long_type:
          code = readstat_insert_int32_value(writer.get(), variable,
                                             static_cast<std::int32_t>(value));
          break;
        case StorageType::float_type:
          code = readstat_insert_float_value(writer.get(), variable, static_cast<float>(value));
          break;
        case StorageType::double_type:
          code = readstat_insert_double_value(writer.get(), variable, value);
          break;
      }
    }
    if (code == READSTAT_OK) {
      code = readstat_end_row(writer.get());
    }
    if (code != READSTAT_OK) {
      fail(output.failed ? "write error" : "observation " + std::to_string(r + 1), code);
    }
  }
  if (const auto code = readstat_end_writing(writer.get())) {
    fail(output.failed ? "write error" : "cannot finish the file", code);
  }
  if (std::fflush(stream.get()) != 0 || std::fclose(stream.release()) != 0) {
    throw InputError(file + ": write error: " + std::strerror(errno));
  }
}

#endif

}  // namespace runner
