#include "dta_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "csv_table.h"
#include "file_io.h"

#if BNLRUN_HAVE_READSTAT
#include <readstat.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <unordered_set>
#endif

namespace runner {

void DtaTable::add_numeric(const std::string& name, std::vector<double> values, DtaColumn column) {
  data.add_column(name, std::move(values));
  names.push_back(name);
  metadata.columns.push_back(std::move(column));
}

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
  throw InputError(shown_name(file) +
                   ": .dta files need bnlrun built with libreadstat (Debian package "
                   "libreadstat-dev); this build reads and writes CSV only");
}
}  // namespace

void require_dta_support(const std::string& file) { unsupported(file); }

DtaTable read_dta(const std::string& file) { unsupported(file); }

void write_dta(Output& output, const DtaTable&) { unsupported(output.name()); }

#else

bool dta_supported() { return true; }

void require_dta_support(const std::string&) {}

namespace {

using emulated_host::Dataset;

// What the parser callbacks collect. A callback cannot throw through the
// library, so a fault is kept here and the parse aborted.
struct Reader {
  std::int64_t rows = 0;
  // The file's size, which bounds the observations it can hold.
  std::uint64_t file_size = 0;
  std::uint64_t row_bytes = 0;  // the bytes of one observation
  bool reserved = false;
  int format = 0;  // the file's format number
  std::vector<std::string> names;
  std::vector<std::vector<double> > values;
  DtaMetadata metadata;
  std::string fault;
  std::string library_message;
};

// The bytes of one entry of a .dta file's value-label list, by its format.
std::size_t value_label_entry(int format) {
  if (format >= 118) {
    return 129;
  }
  return format >= 110 ? 33 : 9;
}

int on_metadata_unguarded(readstat_metadata_t* metadata, void* context) {
  auto& reader = *static_cast<Reader*>(context);
  reader.rows = readstat_get_row_count(metadata);
  reader.format = readstat_get_file_format_version(metadata);
  if (reader.rows < 0 || reader.rows > INT32_MAX) {
    reader.fault = "more observations than the host can number";
    return READSTAT_HANDLER_ABORT;
  }
  if (const char* label = readstat_get_file_label(metadata)) {
    reader.metadata.data_label = label;
  }
  return READSTAT_HANDLER_OK;
}

int on_variable_unguarded(int, readstat_variable_t* variable, const char* value_labels,
                          void* context) {
  auto& reader = *static_cast<Reader*>(context);
  const char* name = readstat_variable_get_name(variable);
  if (name == nullptr || *name == '\0') {
    reader.fault = "variable " + std::to_string(reader.names.size() + 1) +
                   " has no name (a damaged variable table)";
    return READSTAT_HANDLER_ABORT;
  }
  DtaColumn column;
  switch (readstat_variable_get_type(variable)) {
    case READSTAT_TYPE_INT8:
      column.type = StorageType::byte_type;
      reader.row_bytes += 1;
      break;
    case READSTAT_TYPE_INT16:
      column.type = StorageType::int_type;
      reader.row_bytes += 2;
      break;
    case READSTAT_TYPE_INT32:
      column.type = StorageType::long_type;
      reader.row_bytes += 4;
      break;
    case READSTAT_TYPE_FLOAT:
      column.type = StorageType::float_type;
      reader.row_bytes += 4;
      break;
    case READSTAT_TYPE_DOUBLE:
      column.type = StorageType::double_type;
      reader.row_bytes += 8;
      break;
    case READSTAT_TYPE_STRING:
      // The library counts the NUL in a str# variable's storage width, and
      // gives a strL the width 0.
      column.is_string = true;
      column.width = readstat_variable_get_storage_width(variable);
      column.is_strl = column.width == 0;
      column.width -= column.width > 0 ? 1 : 0;
      reader.row_bytes += column.is_strl ? 8 : std::max<std::size_t>(column.width, 1);
      break;
    case READSTAT_TYPE_STRING_REF:
      column.is_string = true;
      column.is_strl = true;
      reader.row_bytes += 8;
      break;
    default:
      reader.fault = "variable " + shown_text(name) + " has a storage type bnlrun does not know";
      return READSTAT_HANDLER_ABORT;
  }
  if (const char* format = readstat_variable_get_format(variable)) {
    column.format = format;
  }
  if (const char* label = readstat_variable_get_label(variable)) {
    column.label = label;
  }
  if (value_labels) {
    // The library hands over the file's own entry of the value-label list,
    // in place, which a damaged file leaves without its terminating NUL. The
    // list holds one entry per variable, each as long as the format makes
    // it (a name of 8 bytes before format 110, of 32 in formats 110 to 117,
    // of 128 from 118 on, and its NUL): no read goes beyond this entry.
    column.value_labels.assign(value_labels,
                               strnlen(value_labels, value_label_entry(reader.format)));
  }
  reader.names.emplace_back(name);
  // The values come as the file holds them; see on_value.
  reader.values.emplace_back();
  reader.metadata.columns.push_back(std::move(column));
  return READSTAT_HANDLER_OK;
}

int on_value_unguarded(int observation, readstat_variable_t* variable, readstat_value_t value,
                       void* context) {
  auto& reader = *static_cast<Reader*>(context);
  const auto column = static_cast<std::size_t>(readstat_variable_get_index(variable));
  if (column >= reader.values.size() || observation < 0 || observation >= reader.rows) {
    reader.fault = "a value lies outside the table the header describes";
    return READSTAT_HANDLER_ABORT;
  }
  if (!reader.reserved) {
    // No more observations than the file's bytes can hold, whatever its
    // header declares; beyond that the columns grow as values arrive.
    reader.reserved = true;
    const std::uint64_t fit = reader.row_bytes == 0 ? 0 : reader.file_size / reader.row_bytes + 1;
    const auto rows = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(reader.rows), fit));
    for (auto& values : reader.values) {
      values.reserve(rows);
    }
  }
  const auto at = static_cast<std::size_t>(observation);
  DtaColumn& meta = reader.metadata.columns[column];
  if (meta.is_string) {
    if (at >= meta.strings.size()) {
      meta.strings.resize(at + 1);
    }
    const char* text = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING
                           ? readstat_string_value(value)
                           : nullptr;
    meta.strings[at] = text ? text : "";
    // The numeric side stays empty but counts the observation.
    auto& count = reader.values[column];
    if (at >= count.size()) {
      count.resize(at + 1, 0.0);
    }
    return READSTAT_HANDLER_OK;
  }
  auto& values = reader.values[column];
  if (at >= values.size()) {
    values.resize(at + 1, emulated_host::system_missing());
  }
  double stored = emulated_host::system_missing();
  if (readstat_value_is_tagged_missing(value)) {
    const char tag = readstat_value_tag(value);
    if (tag < 'a' || tag > 'z') {
      const char* name = readstat_variable_get_name(variable);
      reader.fault = "variable " + shown_text(name ? name : "") + " holds an unknown missing code";
      return READSTAT_HANDLER_ABORT;
    }
    stored = emulated_host::extended_missing(tag);
  } else if (!readstat_value_is_system_missing(value)) {
    // Every storage type widens to a double exactly.
    switch (readstat_value_type(value)) {
      case READSTAT_TYPE_INT8:
        stored = readstat_int8_value(value);
        break;
      case READSTAT_TYPE_INT16:
        stored = readstat_int16_value(value);
        break;
      case READSTAT_TYPE_INT32:
        stored = readstat_int32_value(value);
        break;
      case READSTAT_TYPE_FLOAT:
        stored = readstat_float_value(value);
        break;
      default:
        stored = readstat_double_value(value);
        break;
    }
  }
  values[at] = stored;
  return READSTAT_HANDLER_OK;
}

int on_note_unguarded(const char* note, void* context) {
  auto& reader = *static_cast<Reader*>(context);
  reader.metadata.notes.emplace_back(note ? note : "");
  return READSTAT_HANDLER_OK;
}

int on_value_label_unguarded(const char* set_name, readstat_value_t value, const char* text,
                             void* context) {
  auto& reader = *static_cast<Reader*>(context);
  if (set_name == nullptr) {
    reader.fault = "a value label set has no name (a damaged value-label table)";
    return READSTAT_HANDLER_ABORT;
  }
  // The table's name as the file holds it, in a field of the format's entry
  // length that a damaged file leaves without its NUL.
  const std::string name(set_name, strnlen(set_name, value_label_entry(reader.format)));
  auto& sets = reader.metadata.value_label_sets;
  auto set = std::find_if(sets.begin(), sets.end(),
                          [&](const ValueLabelSet& s) { return s.name == name; });
  if (set == sets.end()) {
    sets.push_back({name, {}});
    set = sets.end() - 1;
  }
  ValueLabel label;
  label.text = text ? text : "";
  if (readstat_value_is_tagged_missing(value)) {
    label.missing_tag = readstat_value_tag(value);
  } else if (readstat_value_is_system_missing(value)) {
    label.missing_tag = '.';
  } else {
    label.value = readstat_value_type(value) == READSTAT_TYPE_DOUBLE ? readstat_double_value(value)
                                                                     : readstat_int32_value(value);
  }
  set->labels.push_back(std::move(label));
  return READSTAT_HANDLER_OK;
}

// The callbacks proper. No exception may cross the C library: each is caught
// here, kept as the reader's fault and the parse aborted.
template <typename Body>
int guarded(void* context, Body body) {
  auto& reader = *static_cast<Reader*>(context);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    reader.fault = "too large for memory";
  } catch (const std::exception& error) {
    reader.fault = error.what();
  } catch (...) {
    reader.fault = "unexpected failure while reading";
  }
  return READSTAT_HANDLER_ABORT;
}

int on_metadata(readstat_metadata_t* metadata, void* context) {
  return guarded(context, [&] { return on_metadata_unguarded(metadata, context); });
}

int on_variable(int index, readstat_variable_t* variable, const char* value_labels, void* context) {
  return guarded(context,
                 [&] { return on_variable_unguarded(index, variable, value_labels, context); });
}

int on_value(int observation, readstat_variable_t* variable, readstat_value_t value,
             void* context) {
  return guarded(context,
                 [&] { return on_value_unguarded(observation, variable, value, context); });
}

int on_value_label(const char* set_name, readstat_value_t value, const char* text, void* context) {
  return guarded(context, [&] { return on_value_label_unguarded(set_name, value, text, context); });
}

int on_note(int, const char* note, void* context) {
  return guarded(context, [&] { return on_note_unguarded(note, context); });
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
    case StorageType::int_type:
      return "%8.0g";
    case StorageType::long_type:
      return "%12.0g";
    case StorageType::float_type:
      return "%9.0g";
    case StorageType::double_type:
      break;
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
    case StorageType::double_type:
      return true;
  }
  return false;
}

readstat_type_t readstat_type(StorageType type) {
  switch (type) {
    case StorageType::byte_type:
      return READSTAT_TYPE_INT8;
    case StorageType::int_type:
      return READSTAT_TYPE_INT16;
    case StorageType::long_type:
      return READSTAT_TYPE_INT32;
    case StorageType::float_type:
      return READSTAT_TYPE_FLOAT;
    case StorageType::double_type:
      break;
  }
  return READSTAT_TYPE_DOUBLE;
}

// The context the writer hands to both callbacks.
struct Sink {
  Output* output = nullptr;
  bool failed = false;
  std::string write_error;  // the output's message when a write failed
  std::string detail;       // the writer's own message, if it gave one
};

ssize_t write_bytes(const void* bytes, size_t length, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  try {
    sink.output->write(static_cast<const char*>(bytes), length);
  } catch (const std::exception& error) {
    sink.failed = true;
    sink.write_error = error.what();
    return -1;
  }
  return static_cast<ssize_t>(length);
}

void on_write_error(const char* message, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  if (sink.detail.empty() && message) {
    sink.detail = message;
  }
}

struct WriterDeleter {
  void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

// Whether a .dta file ends where its own structure says it ends: a file of
// format 117 and later closes with </stata_dta>; in one of format 113 to 115
// the value-label tables after the data fill the rest of the file exactly.
// The library stops quietly at a cut inside the value labels, so a cut file
// would lose them without a word. Returns what is wrong, or nothing.
std::string check_complete(const std::string& file, std::uint64_t size) {
  std::ifstream in(file, std::ios::binary);
  const auto bytes_at = [&](std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return in.gcount() == static_cast<std::streamsize>(count) ? bytes : std::string();
  };
  const std::string head = bytes_at(0, 11);
  if (head == "<stata_dta>") {
    const std::string closing = "</stata_dta>";
    if (size < closing.size() || bytes_at(size - closing.size(), closing.size()) != closing) {
      return "the file is cut short (it does not end with " + closing + ")";
    }
    return "";
  }
  const std::string header = bytes_at(0, 109);
  if (header.size() != 109) {
    return "";
  }
  const int format = static_cast<unsigned char>(header[0]);
  if (format < 113 || format > 115) {
    return "";  // older layouts: the library's own checks only
  }
  const bool big_endian = header[1] == 1;
  const auto number = [&](const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? k : width - 1 - k)]);
      value = value << 8 | byte;
    }
    return value;
  };
  const std::uint64_t variables = number(header, 4, 2);
  const std::uint64_t observations = number(header, 6, 4);
  const std::string types = bytes_at(109, static_cast<std::size_t>(variables));
  if (types.size() != variables) {
    return "the file is cut short";
  }
  std::uint64_t row = 0;
  for (const char type : types) {
    const auto code = static_cast<unsigned char>(type);
    row += code == 251                  ? 1
           : code == 252                ? 2
           : code == 253 || code == 254 ? 4
           : code == 255                ? 8
                                        : code;
  }
  // Type list, names, sort list, formats, value-label names, variable labels.
  // (Format 113 has display formats of 12 bytes, later ones of 49.)
  const std::uint64_t format_bytes = format == 113 ? 12 : 49;
  std::uint64_t offset = 109 + variables * (1 + 33 + 2 + format_bytes + 33 + 81) + 2;
  // The expansion fields: a type byte and a 4-byte length each, up to a
  // type 0 of length 0.
  for (;;) {
    const std::string field = bytes_at(offset, 5);
    if (field.size() != 5) {
      return "the file is cut short";
    }
    const std::uint64_t length = number(field, 1, 4);
    offset += 5 + length;
    if (field[0] == 0 && length == 0) {
      break;
    }
  }
  offset += observations * row;
  while (offset < size) {
    const std::string table = bytes_at(offset, 4);
    if (table.size() != 4) {
      break;
    }
    offset += 4 + 33 + 3 + number(table, 0, 4);
  }
  if (offset != size) {
    return "the file is cut short (its value labels end early)";
  }
  return "";
}

}  // namespace

DtaTable read_dta(const std::string& file) {
  Reader reader;
  struct stat status;
  if (::stat(file.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      throw InputError(shown_name(file) + ": is a folder, not a data file");
    }
    reader.file_size = static_cast<std::uint64_t>(status.st_size);
  }
  readstat_parser_t* parser = readstat_parser_init();
  if (!parser) {
    throw InputError(shown_name(file) + ": out of memory");
  }
  readstat_set_metadata_handler(parser, on_metadata);
  readstat_set_variable_handler(parser, on_variable);
  readstat_set_value_handler(parser, on_value);
  readstat_set_value_label_handler(parser, on_value_label);
  readstat_set_note_handler(parser, on_note);
  readstat_set_error_handler(parser, on_read_error);
  errno = 0;
  const readstat_error_t code = readstat_parse_dta(parser, file.c_str(), &reader);
  const int open_error = errno;  // the library opens the file with open(2)
  readstat_parser_free(parser);
  if (!reader.fault.empty()) {
    throw InputError(shown_name(file) + ": " + reader.fault);
  }
  if (code != READSTAT_OK) {
    if (code == READSTAT_ERROR_OPEN) {
      throw InputError(shown_name(file) + ": cannot open" +
                       (open_error != 0 ? std::string(": ") + std::strerror(open_error) : ""));
    }
    if (code == READSTAT_ERROR_READ && reader.rows > 0) {
      // The body ended before the observations its header declares.
      std::size_t complete = static_cast<std::size_t>(reader.rows);
      for (const auto& values : reader.values) {
        complete = std::min(complete, values.size());
      }
      if (complete < static_cast<std::size_t>(reader.rows)) {
        throw InputError(shown_name(file) +
                         ": the file is cut short: its data end after observation " +
                         std::to_string(complete) + " of the " + std::to_string(reader.rows) +
                         " its header declares");
      }
    }
    throw InputError(shown_name(file) + ": not a readable .dta file: " +
                     library_failure(code, reader.library_message));
  }
  if (reader.values.size() != reader.metadata.columns.size()) {
    throw InputError(shown_name(file) + ": not a readable .dta file");
  }
  for (const auto& values : reader.values) {
    if (values.size() != static_cast<std::size_t>(reader.rows)) {
      throw InputError(shown_name(file) +
                       ": the file is cut short: its data end after observation " +
                       std::to_string(values.size()) + " of the " + std::to_string(reader.rows) +
                       " its header declares");
    }
  }
  if (const std::string fault = check_complete(file, reader.file_size); !fault.empty()) {
    throw InputError(shown_name(file) + ": " + fault);
  }
  DtaTable table{Dataset(static_cast<std::uint32_t>(reader.rows)), std::move(reader.metadata),
                 reader.names};
  std::unordered_set<std::string> seen;
  for (std::size_t c = 0; c < reader.names.size(); ++c) {
    if (!seen.insert(reader.names[c]).second) {
      throw InputError(shown_name(file) + ": variable " + shown_text(reader.names[c]) +
                       " appears twice");
    }
    if (!table.metadata.columns[c].is_string) {
      table.data.add_column(reader.names[c], std::move(reader.values[c]));
    }
  }
  return table;
}

void write_dta(Output& destination, const DtaTable& table) {
  const std::string& file = destination.name();
  const Dataset& data = table.data;
  std::unique_ptr<readstat_writer_t, WriterDeleter> writer(readstat_writer_init());
  std::vector<readstat_variable_t*> variables;
  Sink output;
  output.output = &destination;
  const auto fail = [&](const std::string& what, readstat_error_t code) {
    if (output.failed) {
      throw InputError(output.write_error);
    }
    // The writer checks names and labels once it has begun; name the column
    // at fault when there is one.
    for (std::size_t c = 0; c < variables.size() && !output.failed; ++c) {
      if (const auto column_code = readstat_validate_variable(writer.get(), variables[c])) {
        throw InputError(
            shown_name(file) + ": column " + shown_text(table.names[c]) +
            " cannot be a variable of a .dta file: " + readstat_error_message(column_code));
      }
    }
    throw InputError(shown_name(file) + ": " + what + ": " + library_failure(code, output.detail));
  };
  if (!writer) {
    throw InputError(shown_name(file) + ": out of memory");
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

  std::vector<std::pair<std::string, readstat_label_set_t*> > label_sets;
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

  for (const std::string& note : table.metadata.notes) {
    readstat_add_note(writer.get(), note.c_str());
  }

  // Each variable in order: a string variable from its metadata, a numeric
  // one from the Dataset.
  std::vector<StorageType> types;
  std::vector<const std::vector<double>*> values;
  std::vector<std::vector<readstat_string_ref_t*> > references(table.names.size());
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    const DtaColumn column =
        c < table.metadata.columns.size() ? table.metadata.columns[c] : DtaColumn{};
    const std::string& name = table.names[c];
    readstat_variable_t* variable = nullptr;
    if (column.is_string) {
      std::size_t width = std::max<std::size_t>(column.width, 1);
      for (const std::string& text : column.strings) {
        width = std::max(width, text.size());
      }
      const bool strl = column.is_strl || width > widest_str;
      variable = readstat_add_variable(writer.get(), name.c_str(),
                                       strl ? READSTAT_TYPE_STRING_REF : READSTAT_TYPE_STRING,
                                       strl ? 0 : width);
      if (strl) {
        // The long strings go to the file's table of strings, one each.
        for (const std::string& text : column.strings) {
          references[c].push_back(readstat_add_string_ref(writer.get(), text.c_str()));
        }
      }
      const std::string format =
          column.format.empty() || (!column.is_strl && width != column.width)
              ? "%" + std::to_string(strl ? 9 : std::min<std::size_t>(width, 2045)) + "s"
              : column.format;
      readstat_variable_set_format(variable, format.c_str());
      types.push_back(StorageType::double_type);
      values.push_back(nullptr);
    } else {
      const std::vector<double>& column_values = data.column(name);
      // A value the storage type cannot hold promotes the variable to
      // double, as the host promotes a variable on replace.
      StorageType type = column.type;
      for (const double value : column_values) {
        if (!emulated_host::is_missing(value) && !std::isnan(value) && !fits(type, value)) {
          type = StorageType::double_type;
          break;
        }
      }
      types.push_back(type);
      values.push_back(&column_values);
      variable = readstat_add_variable(writer.get(), name.c_str(), readstat_type(type), 0);
      const std::string format =
          column.format.empty() || type != column.type ? default_format(type) : column.format;
      readstat_variable_set_format(variable, format.c_str());
      for (const auto& [set_name, set] : label_sets) {
        if (set_name == column.value_labels) {
          readstat_variable_set_label_set(variable, set);
        }
      }
    }
    if (!column.label.empty()) {
      readstat_variable_set_label(variable, column.label.c_str());
    }
    variables.push_back(variable);
  }

  if (const auto code = readstat_begin_writing_dta(writer.get(), &output, data.rows())) {
    fail(output.failed ? "write error" : "cannot write", code);
  }
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    readstat_error_t code = readstat_begin_row(writer.get());
    for (std::size_t c = 0; c < table.names.size() && code == READSTAT_OK; ++c) {
      const readstat_variable_t* variable = variables[c];
      if (values[c] == nullptr) {
        const DtaColumn& column = table.metadata.columns[c];
        code =
            !references[c].empty()
                ? readstat_insert_string_ref(writer.get(), variable, references[c][r])
                : readstat_insert_string_value(writer.get(), variable, column.strings[r].c_str());
        continue;
      }
      const double value = (*values[c])[r];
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
          code =
              readstat_insert_int8_value(writer.get(), variable, static_cast<std::int8_t>(value));
          break;
        case StorageType::int_type:
          code =
              readstat_insert_int16_value(writer.get(), variable, static_cast<std::int16_t>(value));
          break;
        case StorageType::long_type:
          code =
              readstat_insert_int32_value(writer.get(), variable, static_cast<std::int32_t>(value));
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
}

#endif

}  // namespace runner
