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
#include <cstdlib>
#include <cstring>
#include <deque>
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

struct DtaStream::State {};
bool DtaStream::streamable(const std::string&, const std::vector<std::string>&, bool) {
  return false;
}
DtaStream::DtaStream(const std::string& file, const std::vector<std::string>&, const std::string&) {
  unsupported(file);
}
DtaStream::~DtaStream() = default;
const std::vector<std::string>& DtaStream::names() const { throw std::logic_error("no .dta"); }
const std::vector<std::string>& DtaStream::value_names() const {
  throw std::logic_error("no .dta");
}
std::uint32_t DtaStream::rows() const { return 0; }
std::uint64_t DtaStream::row_bytes() const { return 0; }
void DtaStream::start_csv(Output&, char, std::function<void(std::uint64_t)>) {}
DtaMetadata& DtaStream::metadata() { throw std::logic_error("no .dta"); }
const std::vector<std::string>& DtaStream::output_names() const {
  throw std::logic_error("no .dta");
}
void DtaStream::start_dta(Output&, std::function<void(std::uint64_t)>) {}
std::size_t DtaStream::read_rows(double*, std::size_t) { return 0; }
void DtaStream::write_rows(const double*, std::size_t) {}
bool DtaStream::full() const { return false; }
void DtaStream::finish() {}
struct DtaRowWriter::State {};
DtaRowWriter::DtaRowWriter(Output& out, const CsvSurvey&, const std::vector<std::string>&,
                           const std::string&, DtaMetadata, const std::string&) {
  unsupported(out.name());
}
DtaRowWriter::~DtaRowWriter() = default;
void DtaRowWriter::row(const double*, const std::vector<std::string>&) {}
void DtaRowWriter::finish() {}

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

// The bytes of a .dta file at given places, every read within the file.
class FileBytes {
 public:
  FileBytes(const std::string& file, std::uint64_t size)
      : in_(file, std::ios::binary), size_(size) {}
  // `count` bytes at `offset`, or nothing where the file holds fewer.
  std::optional<std::string> at(std::uint64_t offset, std::uint64_t count) {
    if (offset > size_ || count > size_ - offset) {
      return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(bytes.data(), static_cast<std::streamsize>(count));
    if (in_.gcount() != static_cast<std::streamsize>(count)) {
      return std::nullopt;
    }
    return bytes;
  }
  std::uint64_t size() const { return size_; }

 private:
  std::ifstream in_;
  std::uint64_t size_;
};

// A whole number of `width` bytes in the file's byte order.
std::uint64_t number_in(const std::string& bytes, std::size_t at, std::size_t width,
                        bool big_endian) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? k : width - 1 - k)]);
    value = value << 8 | byte;
  }
  return value;
}

void put_number(std::string& bytes, std::size_t at, std::size_t width, bool big_endian,
                std::uint64_t value) {
  for (std::size_t k = 0; k < width; ++k) {
    bytes[at + (big_endian ? width - 1 - k : k)] = static_cast<char>(value & 0xFFU);
    value >>= 8;
  }
}

// A field of a fixed width up to its first NUL, as the format reads it.
std::string up_to_nul(const std::string& bytes, std::size_t at, std::size_t width) {
  const char* begin = bytes.data() + at;
  return std::string(begin, strnlen(begin, std::min(width, bytes.size() - at)));
}

// Where the parts of a .dta file lie, read from its own header for the
// formats the host has written since its version 8 (113 to 115, and 117
// to 119): the fixed-width fields of each observation and every
// characteristic.
struct Layout {
  bool known = false;  // a format whose layout is read here
  int format = 0;
  bool big_endian = false;
  std::uint64_t observations = 0;
  std::uint64_t data_offset = 0;  // the first byte of the first observation
  std::uint64_t row_bytes = 0;
  // Per variable: where its field starts in an observation, and its width
  // when it is a str# variable (0 for any other).
  std::vector<std::uint64_t> field_offset;
  std::vector<std::uint64_t> str_width;
  std::vector<Characteristic> characteristics;
};

// Reads a file's characteristics from its contents: the variable's name,
// the characteristic's, then its text up to its NUL.
Characteristic characteristic_of(const std::string& entry, std::size_t name_bytes) {
  Characteristic characteristic;
  characteristic.variable = up_to_nul(entry, 0, name_bytes);
  characteristic.name = up_to_nul(entry, name_bytes, name_bytes);
  characteristic.contents = up_to_nul(entry, 2 * name_bytes, entry.size() - 2 * name_bytes);
  return characteristic;
}

// The layout of a file of format 113 to 115: a header of 109 bytes, the
// variable table, the expansion fields (the characteristics among them),
// then the data. Throws a message where the file is damaged.
Layout old_layout(FileBytes& file, int format) {
  Layout layout;
  layout.format = format;
  const auto header = file.at(0, 109);
  if (!header) {
    throw std::runtime_error("the file is cut short");
  }
  layout.big_endian = (*header)[1] == 1;
  const std::uint64_t variables = number_in(*header, 4, 2, layout.big_endian);
  layout.observations = number_in(*header, 6, 4, layout.big_endian);
  const auto types = file.at(109, variables);
  if (!types) {
    throw std::runtime_error("the file is cut short");
  }
  for (const char type : *types) {
    const auto code = static_cast<unsigned char>(type);
    const std::uint64_t width = code == 251                  ? 1
                                : code == 252                ? 2
                                : code == 253 || code == 254 ? 4
                                : code == 255                ? 8
                                                             : code;
    layout.field_offset.push_back(layout.row_bytes);
    layout.str_width.push_back(code >= 1 && code <= 244 ? code : 0);
    layout.row_bytes += width;
  }
  const std::uint64_t format_bytes = format == 113 ? 12 : 49;
  std::uint64_t offset = 109 + variables * (1 + 33 + 2 + format_bytes + 33 + 81) + 2;
  // The expansion fields: a type byte and a 4-byte length each, up to a
  // type 0 of length 0; type 1 is a characteristic.
  for (;;) {
    const auto field = file.at(offset, 5);
    if (!field) {
      throw std::runtime_error("the file is cut short");
    }
    const std::uint64_t length = number_in(*field, 1, 4, layout.big_endian);
    offset += 5;
    if ((*field)[0] == 0 && length == 0) {
      break;
    }
    const auto contents = file.at(offset, length);
    if (!contents) {
      throw std::runtime_error("the file is cut short (inside its characteristics)");
    }
    if ((*field)[0] == 1 && length > 66) {
      layout.characteristics.push_back(characteristic_of(*contents, 33));
    }
    offset += length;
  }
  layout.data_offset = offset;
  layout.known = true;
  return layout;
}

// The layout of a file of format 117 to 119, whose map gives where each
// part starts; each is checked to start with its opening tag.
Layout tagged_layout(FileBytes& file) {
  Layout layout;
  const auto damaged = [](const std::string& where) {
    return std::runtime_error("its header is damaged (" + where + ")");
  };
  std::uint64_t offset = 0;
  const auto expect = [&](const std::string& tag) {
    const auto bytes = file.at(offset, tag.size());
    if (!bytes || *bytes != tag) {
      throw damaged(tag);
    }
    offset += tag.size();
  };
  const auto take = [&](std::uint64_t width, const char* where) {
    const auto bytes = file.at(offset, width);
    if (!bytes) {
      throw damaged(where);
    }
    offset += width;
    return *bytes;
  };
  expect("<stata_dta><header><release>");
  const std::string release = take(3, "release");
  layout.format = std::atoi(release.c_str());
  if (layout.format < 117 || layout.format > 119) {
    return layout;
  }
  expect("</release><byteorder>");
  const std::string order = take(3, "byteorder");
  if (order != "MSF" && order != "LSF") {
    throw damaged("byteorder");
  }
  layout.big_endian = order == "MSF";
  const bool big = layout.big_endian;
  expect("</byteorder><K>");
  const std::size_t k_bytes = layout.format == 119 ? 4 : 2;
  const std::uint64_t variables = number_in(take(k_bytes, "K"), 0, k_bytes, big);
  expect("</K><N>");
  const std::size_t n_bytes = layout.format == 117 ? 4 : 8;
  layout.observations = number_in(take(n_bytes, "N"), 0, n_bytes, big);
  expect("</N><label>");
  const std::size_t label_bytes = layout.format == 117 ? 1 : 2;
  offset += number_in(take(label_bytes, "label"), 0, label_bytes, big);
  expect("</label><timestamp>");
  offset += number_in(take(1, "timestamp"), 0, 1, big);
  expect("</timestamp></header><map>");
  const std::string map = take(14 * 8, "map");
  const auto part = [&](std::size_t index) { return number_in(map, index * 8, 8, big); };

  offset = part(2);
  expect("<variable_types>");
  const std::string types = take(variables * 2, "variable_types");
  for (std::uint64_t v = 0; v < variables; ++v) {
    const std::uint64_t code = number_in(types, static_cast<std::size_t>(v * 2), 2, big);
    const std::uint64_t width = code == 65530   ? 1
                                : code == 65529 ? 2
                                : code == 65528 ? 4
                                : code == 65527 ? 4
                                : code == 65526 ? 8
                                : code == 32768 ? 8
                                                : code;
    if (code == 0 || (code > 2045 && code != 32768 && (code < 65526 || code > 65530))) {
      throw damaged("variable_types");
    }
    layout.field_offset.push_back(layout.row_bytes);
    layout.str_width.push_back(code <= 2045 ? code : 0);
    layout.row_bytes += width;
  }

  offset = part(8);
  expect("<characteristics>");
  const std::size_t name_bytes = layout.format == 117 ? 33 : 129;
  for (;;) {
    const auto tag = file.at(offset, 4);
    if (!tag || *tag != "<ch>") {
      break;
    }
    offset += 4;
    const std::uint64_t length = number_in(take(4, "characteristics"), 0, 4, big);
    const std::string entry = take(length, "characteristics");
    if (length > 2 * name_bytes) {
      layout.characteristics.push_back(characteristic_of(entry, name_bytes));
    }
    expect("</ch>");
  }
  expect("</characteristics>");
  offset = part(9);
  expect("<data>");
  layout.data_offset = offset;
  layout.known = true;
  return layout;
}

// The layout of a .dta file, or one not known (an older format) to leave
// to the library alone. Throws InputError naming the file where it is
// damaged.
Layout read_layout(const std::string& file, std::uint64_t size) {
  FileBytes bytes(file, size);
  try {
    const auto head = bytes.at(0, 1);
    if (!head) {
      return {};
    }
    if ((*head)[0] == '<') {
      return tagged_layout(bytes);
    }
    const int format = static_cast<unsigned char>((*head)[0]);
    if (format >= 113 && format <= 115) {
      return old_layout(bytes, format);
    }
  } catch (const std::runtime_error& error) {
    throw InputError(shown_name(file) + ": " + error.what());
  }
  return {};
}

// The str# values of a table as the file stores them: the library hands
// each over without its trailing spaces, so the spaces are read back from
// the fixed-width fields themselves, up to the field's first NUL.
void restore_trailing_spaces(const std::string& file, const Layout& layout, DtaMetadata& metadata,
                             std::uint64_t first_row = 0, std::uint64_t row_count = UINT64_MAX) {
  std::vector<std::size_t> columns;
  for (std::size_t c = 0; c < layout.str_width.size() && c < metadata.columns.size(); ++c) {
    if (layout.str_width[c] > 0 && metadata.columns[c].is_string) {
      columns.push_back(c);
    }
  }
  if (columns.empty() || layout.row_bytes == 0) {
    return;
  }
  FileBytes bytes(file, layout.data_offset + layout.observations * layout.row_bytes);
  const std::uint64_t end =
      first_row +
      std::min(row_count, layout.observations - std::min(first_row, layout.observations));
  // A block of observations at a time, about a megabyte.
  const std::uint64_t block = std::max<std::uint64_t>(1, (1 << 20) / layout.row_bytes);
  for (std::uint64_t first = first_row; first < end; first += block) {
    const std::uint64_t count = std::min(block, end - first);
    const auto rows =
        bytes.at(layout.data_offset + first * layout.row_bytes, count * layout.row_bytes);
    if (!rows) {
      throw InputError(shown_name(file) + ": the file is cut short inside its data");
    }
    for (std::uint64_t r = 0; r < count; ++r) {
      for (const std::size_t c : columns) {
        std::string& value =
            metadata.columns[c].strings[static_cast<std::size_t>(first - first_row + r)];
        const std::string stored = up_to_nul(
            *rows, static_cast<std::size_t>(r * layout.row_bytes + layout.field_offset[c]),
            static_cast<std::size_t>(layout.str_width[c]));
        const auto trailing = [](const std::string& text) {
          const auto last = text.find_last_not_of(' ');
          return last == std::string::npos ? text.size() : text.size() - 1 - last;
        };
        const std::size_t stored_spaces = trailing(stored);
        const std::size_t kept = trailing(value);
        if (stored_spaces > kept) {
          value.append(stored_spaces - kept, ' ');
        }
      }
    }
  }
}

// The characteristics a .dta output holds: the table's own, then its notes
// to add, numbered on from the data's notes with their count in
// _dta[note0], as the host's notes command numbers them. The count is
// note0's where it is a number, else the highest note number there is.
std::vector<Characteristic> characteristics_to_write(const DtaMetadata& metadata) {
  std::vector<Characteristic> all = metadata.characteristics;
  if (metadata.notes.empty()) {
    return all;
  }
  const auto note_number = [](const Characteristic& c) -> std::optional<std::uint64_t> {
    if (c.variable != "_dta" || c.name.size() < 5 || c.name.size() > 13 ||
        c.name.compare(0, 4, "note") != 0 ||
        c.name.find_first_not_of("0123456789", 4) != std::string::npos) {
      return std::nullopt;
    }
    return std::stoull(c.name.substr(4));
  };
  std::uint64_t highest = 0;
  std::optional<std::size_t> count_at;
  std::optional<std::uint64_t> count;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (const auto number = note_number(all[i])) {
      if (*number == 0) {
        count_at = i;
        const std::string& text = all[i].contents;
        if (!text.empty() && text.size() <= 9 &&
            text.find_first_not_of("0123456789") == std::string::npos) {
          count = std::stoull(text);
        }
      } else {
        highest = std::max(highest, *number);
      }
    }
  }
  std::uint64_t next = std::max(count.value_or(0), highest);
  for (const std::string& note : metadata.notes) {
    all.push_back({"_dta", "note" + std::to_string(++next), note});
  }
  if (count_at) {
    all[*count_at].contents = std::to_string(next);
  } else {
    all.push_back({"_dta", "note0", std::to_string(next)});
  }
  return all;
}

// The characteristics section of format 118: each entry a <ch> with its
// length, the variable's and the characteristic's names in fields of 129
// bytes, and the contents with their NUL.
std::string characteristics_section(const std::vector<Characteristic>& characteristics,
                                    bool big_endian) {
  constexpr std::size_t name_bytes = 129;
  std::string section = "<characteristics>";
  for (const Characteristic& c : characteristics) {
    std::string entry(2 * name_bytes, '\0');
    std::copy_n(c.variable.begin(), std::min(c.variable.size(), name_bytes - 1), entry.begin());
    std::copy_n(c.name.begin(), std::min(c.name.size(), name_bytes - 1),
                entry.begin() + name_bytes);
    // The contents up to a NUL, as the host would read them.
    entry.append(c.contents.c_str());
    entry.push_back('\0');
    std::string length(4, '\0');
    put_number(length, 0, 4, big_endian, entry.size());
    section += "<ch>" + length + entry + "</ch>";
  }
  return section + "</characteristics>";
}

// The context the writer hands to both callbacks.
struct Sink {
  Output* output = nullptr;
  bool failed = false;
  std::string write_error;  // the output's message when a write failed
  std::string detail;       // the writer's own message, if it gave one
  // The library writes the data's notes only, as note1, note2, ..., and no
  // characteristic of a variable: the file's start is held until its empty
  // characteristics section has come, which is then replaced by
  // `characteristics` and the map's later offsets moved by the difference.
  bool holding = true;
  std::string head;
  std::vector<Characteristic> characteristics;
  // With characteristics known only at the end, the start is held whole
  // and what follows it kept in `spool` until then.
  std::function<std::vector<Characteristic>()> late;
  std::unique_ptr<Spool> spool;
};

// The held start of the file with its characteristics in place, once it is
// all there; false while more is to come. With `place` false, only whether
// it is all there.
bool place_characteristics(Sink& sink, bool place = true) {
  std::string& head = sink.head;
  // <stata_dta><header><release>118</release><byteorder>XXX</byteorder><K>
  // (2 bytes)</K><N>(8 bytes)</N><label>(2 bytes of length)
  constexpr std::size_t order_at = 52;
  constexpr std::size_t label_length_at = 98;
  if (head.size() < label_length_at + 2) {
    return false;
  }
  const bool big_endian = head.compare(order_at, 3, "MSF") == 0;
  std::size_t at = label_length_at + 2 + number_in(head, label_length_at, 2, big_endian);
  static const std::string timestamp = "</label><timestamp>";
  static const std::string map_tag = "</timestamp></header><map>";
  if (head.size() < at + timestamp.size() + 1) {
    return false;
  }
  if (head.compare(at, timestamp.size(), timestamp) != 0) {
    throw std::runtime_error("the writer's header is not of format 118");
  }
  at += timestamp.size();
  at += 1 + static_cast<unsigned char>(head[at]);
  if (head.size() < at + map_tag.size() + 14 * 8) {
    return false;
  }
  if (head.compare(at, map_tag.size(), map_tag) != 0) {
    throw std::runtime_error("the writer's header is not of format 118");
  }
  const std::size_t map = at + map_tag.size();
  const std::uint64_t section = number_in(head, map + 8 * 8, 8, big_endian);
  static const std::string empty = "<characteristics></characteristics>";
  if (head.size() < section + empty.size()) {
    return false;
  }
  if (head.compare(static_cast<std::size_t>(section), empty.size(), empty) != 0) {
    throw std::runtime_error("the writer's characteristics are not where its map says");
  }
  if (!place) {
    return true;
  }
  const std::string placed = characteristics_section(sink.characteristics, big_endian);
  const std::uint64_t added = placed.size() - empty.size();
  for (std::size_t part = 9; part < 14; ++part) {
    put_number(head, map + part * 8, 8, big_endian,
               number_in(head, map + part * 8, 8, big_endian) + added);
  }
  head.replace(static_cast<std::size_t>(section), empty.size(), placed);
  return true;
}

ssize_t write_bytes(const void* bytes, size_t length, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  try {
    if (sink.spool && !sink.holding) {
      sink.spool->write(static_cast<const char*>(bytes), length);
      return static_cast<ssize_t>(length);
    }
    if (sink.holding) {
      sink.head.append(static_cast<const char*>(bytes), length);
      if (sink.spool) {
        sink.holding = !place_characteristics(sink, false);
        return static_cast<ssize_t>(length);
      }
      if (place_characteristics(sink)) {
        sink.holding = false;
        sink.output->write(sink.head.data(), sink.head.size());
        std::string().swap(sink.head);
      }
      return static_cast<ssize_t>(length);
    }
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

// A .dta file's observations, all of them or those of a range (numbered
// from 0) of a file whose layout has been read and checked already.
struct RowRange {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
  const Layout* layout = nullptr;
};

DtaTable read_dta_rows(const std::string& file, const RowRange* range) {
  Reader reader;
  struct stat status;
  if (::stat(file.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      throw InputError(shown_name(file) + ": is a folder, not a data file");
    }
    reader.file_size = static_cast<std::uint64_t>(status.st_size);
  }
  // The library opens the file by its name, and the layout is read from it
  // again: all of it must be the same file, unchanged, from here to the end.
  const std::optional<FileState> before = file_state(file);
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
  if (range != nullptr) {
    readstat_set_row_offset(parser, static_cast<long>(range->first));
    readstat_set_row_limit(parser, static_cast<long>(std::max<std::uint64_t>(range->count, 1)));
  }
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
  if (range != nullptr) {
    if (static_cast<std::uint64_t>(reader.rows) != range->count) {
      throw InputError(shown_name(file) +
                       ": the file is cut short: its data end before observation " +
                       std::to_string(range->first + range->count));
    }
    restore_trailing_spaces(file, *range->layout, reader.metadata, range->first, range->count);
    DtaTable part{Dataset(static_cast<std::uint32_t>(reader.rows)), std::move(reader.metadata),
                  reader.names};
    for (std::size_t c = 0; c < reader.names.size(); ++c) {
      if (!part.metadata.columns[c].is_string) {
        part.data.add_column(reader.names[c], std::move(reader.values[c]));
      }
    }
    return part;
  }
  if (const std::string fault = check_complete(file, reader.file_size); !fault.empty()) {
    throw InputError(shown_name(file) + ": " + fault);
  }
  // What the library does not hand over as the file holds it: the
  // characteristics with their names, and the trailing spaces of str#
  // values.
  const Layout layout = read_layout(file, reader.file_size);
  if (layout.known) {
    if (layout.observations != static_cast<std::uint64_t>(reader.rows) ||
        layout.str_width.size() != reader.metadata.columns.size()) {
      throw InputError(shown_name(file) + ": its header is damaged (the variable table)");
    }
    reader.metadata.characteristics = layout.characteristics;
    reader.metadata.notes.clear();
    restore_trailing_spaces(file, layout, reader.metadata);
  }
  if (before) {
    check_same_file(file, shown_name(file), *before);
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

// The writer of a .dta output (format 118): the variables are set up from
// a table's metadata and, where it has them, its values (a str# as wide as
// its longest value, a numeric variable promoted to double by a value its
// type cannot hold, the strL values), then the observations go in one at a
// time, in order.
class DtaWriter {
 public:
  DtaWriter(Output& destination, const DtaTable& table, std::uint32_t rows);
  // The next observation: a numeric column's value from `number`, a string
  // column's from `text` (a strL of the table by its row's reference).
  template <typename Number, typename Text>
  void row(std::uint32_t r, Number number, Text text);
  void finish();

 private:
  [[noreturn]] void fail(const std::string& what, readstat_error_t code);

  const DtaTable& table_;
  std::string file_;
  std::unique_ptr<readstat_writer_t, WriterDeleter> writer_;
  std::vector<readstat_variable_t*> variables_;
  std::vector<StorageType> types_;
  std::vector<bool> numeric_;
  std::vector<std::vector<readstat_string_ref_t*> > references_;
  Sink output_;
};

void DtaWriter::fail(const std::string& what, readstat_error_t code) {
  if (output_.failed) {
    throw InputError(output_.write_error);
  }
  // The writer checks names and labels once it has begun; name the column
  // at fault when there is one.
  for (std::size_t c = 0; c < variables_.size() && !output_.failed; ++c) {
    if (const auto column_code = readstat_validate_variable(writer_.get(), variables_[c])) {
      throw InputError(
          shown_name(file_) + ": column " + shown_text(table_.names[c]) +
          " cannot be a variable of a .dta file: " + readstat_error_message(column_code));
    }
  }
  throw InputError(shown_name(file_) + ": " + what + ": " + library_failure(code, output_.detail));
}

DtaWriter::DtaWriter(Output& destination, const DtaTable& table, std::uint32_t rows)
    : table_(table), file_(destination.name()), writer_(readstat_writer_init()) {
  const Dataset& data = table.data;
  output_.output = &destination;
  if (!writer_) {
    throw InputError(shown_name(file_) + ": out of memory");
  }
  readstat_writer_t* const writer = writer_.get();
  readstat_set_data_writer(writer, write_bytes);
  readstat_writer_set_error_handler(writer, on_write_error);
  // Format 118 is what the host has written since its version 14: UTF-8
  // names and labels, and every missing code in every numeric type.
  if (const auto code = readstat_writer_set_file_format_version(writer, 118)) {
    fail("cannot set the file format", code);
  }
  if (!table.metadata.data_label.empty()) {
    if (const auto code =
            readstat_writer_set_file_label(writer, table.metadata.data_label.c_str())) {
      fail("data label", code);
    }
  }

  std::vector<std::pair<std::string, readstat_label_set_t*> > label_sets;
  for (const ValueLabelSet& set : table.metadata.value_label_sets) {
    readstat_label_set_t* added =
        readstat_add_label_set(writer, READSTAT_TYPE_INT32, set.name.c_str());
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

  // The characteristics go in by the sink (see Sink).
  output_.characteristics = characteristics_to_write(table.metadata);
  if (table.metadata.late_characteristics) {
    output_.late = table.metadata.late_characteristics;
    output_.spool = std::make_unique<Spool>(destination.name());
  }

  // Each variable in order: a string variable from its metadata, a numeric
  // one from the Dataset.
  references_.resize(table.names.size());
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
      variable = readstat_add_variable(writer, name.c_str(),
                                       strl ? READSTAT_TYPE_STRING_REF : READSTAT_TYPE_STRING,
                                       strl ? 0 : width);
      if (strl) {
        // The long strings go to the file's table of strings, one each.
        for (const std::string& text : column.strings) {
          references_[c].push_back(readstat_add_string_ref(writer, text.c_str()));
        }
        if (references_[c].size() < rows) {
          throw InputError(shown_name(file_) + ": the strL variable " + shown_text(name) +
                           " has no value for every observation");
        }
      }
      const std::string format =
          column.format.empty() || (!column.is_strl && width != column.width)
              ? "%" + std::to_string(strl ? 9 : std::min<std::size_t>(width, 2045)) + "s"
              : column.format;
      readstat_variable_set_format(variable, format.c_str());
      types_.push_back(StorageType::double_type);
      numeric_.push_back(false);
    } else {
      // A value the storage type cannot hold promotes the variable to
      // double, as the host promotes a variable on replace.
      StorageType type = column.type;
      if (const auto index = data.column_index(name)) {
        for (const double value : data.column(*index)) {
          if (!emulated_host::is_missing(value) && !std::isnan(value) && !fits(type, value)) {
            type = StorageType::double_type;
            break;
          }
        }
      }
      types_.push_back(type);
      numeric_.push_back(true);
      variable = readstat_add_variable(writer, name.c_str(), readstat_type(type), 0);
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
    variables_.push_back(variable);
  }

  if (const auto code = readstat_begin_writing_dta(writer, &output_, rows)) {
    fail(output_.failed ? "write error" : "cannot write", code);
  }
}

template <typename Number, typename Text>
void DtaWriter::row(std::uint32_t r, Number number, Text text) {
  readstat_writer_t* const writer = writer_.get();
  readstat_error_t code = readstat_begin_row(writer);
  for (std::size_t c = 0; c < table_.names.size() && code == READSTAT_OK; ++c) {
    const readstat_variable_t* variable = variables_[c];
    if (!numeric_[c]) {
      code = !references_[c].empty()
                 ? readstat_insert_string_ref(writer, variable, references_[c][r])
                 : readstat_insert_string_value(writer, variable, text(c).c_str());
      continue;
    }
    const double value = number(c);
    if (const auto missing = emulated_host::missing_code_text(value)) {
      code = missing->size() == 1
                 ? readstat_insert_missing_value(writer, variable)
                 : readstat_insert_tagged_missing_value(writer, variable, (*missing)[1]);
      continue;
    }
    if (emulated_host::is_missing(value) || std::isnan(value)) {
      // Not one of the codes: written as system missing, as the CSV writer does.
      code = readstat_insert_missing_value(writer, variable);
      continue;
    }
    switch (types_[c]) {
      case StorageType::byte_type:
        code = readstat_insert_int8_value(writer, variable, static_cast<std::int8_t>(value));
        break;
      case StorageType::int_type:
        code = readstat_insert_int16_value(writer, variable, static_cast<std::int16_t>(value));
        break;
      case StorageType::long_type:
        code = readstat_insert_int32_value(writer, variable, static_cast<std::int32_t>(value));
        break;
      case StorageType::float_type:
        code = readstat_insert_float_value(writer, variable, static_cast<float>(value));
        break;
      case StorageType::double_type:
        code = readstat_insert_double_value(writer, variable, value);
        break;
    }
  }
  if (code == READSTAT_OK) {
    code = readstat_end_row(writer);
  }
  if (code != READSTAT_OK) {
    fail(output_.failed ? "write error" : "observation " + std::to_string(r + 1), code);
  }
}

void DtaWriter::finish() {
  if (const auto code = readstat_end_writing(writer_.get())) {
    fail(output_.failed ? "write error" : "cannot finish the file", code);
  }
  if (output_.holding) {
    throw InputError(shown_name(file_) + ": cannot write its characteristics");
  }
  if (output_.spool) {
    for (Characteristic& c : output_.late()) {
      output_.characteristics.push_back(std::move(c));
    }
    try {
      place_characteristics(output_);
    } catch (const std::exception& error) {
      throw InputError(shown_name(file_) + ": cannot write its characteristics: " + error.what());
    }
    output_.output->write(output_.head.data(), output_.head.size());
    std::string().swap(output_.head);
    output_.spool->copy_to(*output_.output);
    output_.spool.reset();
  }
}

}  // namespace

DtaTable read_dta(const std::string& file) { return read_dta_rows(file, nullptr); }

void write_dta(Output& destination, const DtaTable& table) {
  const Dataset& data = table.data;
  std::vector<const std::vector<double>*> values(table.names.size(), nullptr);
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    const bool text = c < table.metadata.columns.size() && table.metadata.columns[c].is_string;
    if (!text) {
      values[c] = &data.column(table.names[c]);
    }
  }
  DtaWriter writer(destination, table, data.rows());
  for (std::uint32_t r = 0; r < data.rows(); ++r) {
    writer.row(
        r, [&](std::size_t c) { return (*values[c])[r]; },
        [&](std::size_t c) -> const std::string& { return table.metadata.columns[c].strings[r]; });
  }
  writer.finish();
}

// --- DtaStream ---

namespace {

// The metadata of a .dta file and its layout, without any observation.
struct DtaShape {
  Layout layout;
  DtaTable table;
};

// Reads a file's layout and metadata, or nothing for a file that is not a
// regular file or whose layout is not read here (those are held whole).
std::optional<DtaShape> read_shape(const std::string& file) {
  const auto state = file_state(file);
  if (!state) {
    return std::nullopt;
  }
  DtaShape shape;
  shape.layout = read_layout(file, state->size);
  if (!shape.layout.known || shape.layout.observations > INT32_MAX) {
    return std::nullopt;
  }
  const RowRange none{shape.layout.observations, 0, &shape.layout};
  shape.table = read_dta_rows(file, &none);
  if (shape.table.metadata.columns.size() != shape.layout.str_width.size()) {
    throw InputError(shown_name(file) + ": its header is damaged (the variable table)");
  }
  shape.table.metadata.characteristics = shape.layout.characteristics;
  shape.table.metadata.notes.clear();
  return shape;
}

}  // namespace

bool DtaStream::streamable(const std::string& file, const std::vector<std::string>& numeric, bool) {
  std::optional<DtaShape> shape;
  try {
    shape = read_shape(file);
  } catch (const std::exception&) {
    return false;  // the whole read says what is wrong
  }
  if (!shape) {
    return false;
  }
  const DtaTable& table = shape->table;
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    const DtaColumn& column = table.metadata.columns[c];
    const bool called = std::find(numeric.begin(), numeric.end(), table.names[c]) != numeric.end();
    // The library reads every strL of the file with each range, and its
    // writer takes every strL value before the first observation.
    if (column.is_string && (called || column.is_strl)) {
      return false;
    }
  }
  return true;
}

struct DtaStream::State {
  std::string file;
  FileState before;
  Layout layout;
  DtaTable shape;  // the variables, and a new RESULT last
  std::vector<std::string> names;
  std::vector<std::string> value_names;
  // Per variable of the output: its place among the values, or -1.
  std::vector<std::ptrdiff_t> value_index;
  std::size_t result_index = 0;
  bool result_is_new = false;
  std::uint32_t rows = 0;
  std::uint64_t row_bytes = 0;
  std::uint64_t chunk_rows = 1;

  // The ranges read and not yet all written, in order.
  struct Chunk {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    DtaTable table;
    std::vector<const double*> numbers;  // per variable of the file, or null
    std::uint64_t text_bytes = 0;
  };
  std::deque<Chunk> chunks;
  std::uint64_t next_read = 0;
  std::uint64_t next_write = 0;
  std::uint64_t text_held = 0;

  Output* out = nullptr;
  char delimiter = ',';
  std::unique_ptr<DtaWriter> writer;
  std::function<void(std::uint64_t)> progress;
  std::string line;

  void load() {
    Chunk chunk;
    chunk.first = next_read;
    chunk.count = std::min<std::uint64_t>(chunk_rows, rows - next_read);
    const RowRange range{chunk.first, chunk.count, &layout};
    chunk.table = read_dta_rows(file, &range);
    for (std::size_t c = 0; c < names.size(); ++c) {
      const DtaColumn& column = chunk.table.metadata.columns[c];
      chunk.numbers.push_back(column.is_string ? nullptr
                                               : chunk.table.data.column(names[c]).data());
      for (const std::string& text : column.strings) {
        chunk.text_bytes += text.size();
      }
    }
    text_held += chunk.text_bytes;
    chunks.push_back(std::move(chunk));
  }
};

DtaStream::DtaStream(const std::string& file, const std::vector<std::string>& numeric,
                     const std::string& result)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.file = file;
  const auto before = file_state(file);
  std::optional<DtaShape> shape = read_shape(file);
  if (!before || !shape) {
    throw InputError(shown_name(file) + ": cannot be read a range at a time");
  }
  s.before = *before;
  if (const std::string fault = check_complete(file, before->size); !fault.empty()) {
    throw InputError(shown_name(file) + ": " + fault);
  }
  s.layout = std::move(shape->layout);
  s.shape = std::move(shape->table);
  s.names = s.shape.names;
  s.rows = static_cast<std::uint32_t>(s.layout.observations);
  std::unordered_set<std::string> seen;
  for (std::size_t c = 0; c < s.names.size(); ++c) {
    if (!seen.insert(s.names[c]).second) {
      throw InputError(shown_name(file) + ": variable " + shown_text(s.names[c]) +
                       " appears twice");
    }
    const DtaColumn& column = s.shape.metadata.columns[c];
    s.row_bytes += column.is_string ? sizeof(std::string) + column.width : sizeof(double);
    const bool called = std::find(numeric.begin(), numeric.end(), s.names[c]) != numeric.end();
    s.value_index.push_back(called ? static_cast<std::ptrdiff_t>(s.value_names.size()) : -1);
    if (called) {
      s.value_names.push_back(s.names[c]);
    }
  }
  const auto existing = std::find(s.value_names.begin(), s.value_names.end(), result);
  s.result_is_new = existing == s.value_names.end();
  if (s.result_is_new) {
    s.value_index.push_back(static_cast<std::ptrdiff_t>(s.value_names.size()));
    s.value_names.push_back(result);
    s.shape.names.push_back(result);
    s.shape.metadata.columns.emplace_back();
  } else {
    // RESULT is stored as a double, as in the whole table.
    const auto at = std::find(s.names.begin(), s.names.end(), result) - s.names.begin();
    s.shape.metadata.columns[static_cast<std::size_t>(at)].type = StorageType::double_type;
  }
  s.result_index = static_cast<std::size_t>(
      std::find(s.value_names.begin(), s.value_names.end(), result) - s.value_names.begin());
  s.row_bytes += s.value_names.size() * sizeof(double);
  // A range of about two megabytes at a time.
  s.chunk_rows =
      std::clamp<std::uint64_t>((2 << 20) / std::max<std::uint64_t>(s.row_bytes, 1), 1, 16384);
}

DtaStream::~DtaStream() = default;

const std::vector<std::string>& DtaStream::names() const { return state_->names; }

const std::vector<std::string>& DtaStream::value_names() const { return state_->value_names; }

std::uint32_t DtaStream::rows() const { return state_->rows; }

std::uint64_t DtaStream::row_bytes() const { return state_->row_bytes; }

void DtaStream::start_csv(Output& out, char delimiter,
                          std::function<void(std::uint64_t)> progress) {
  State& s = *state_;
  s.out = &out;
  s.delimiter = delimiter;
  s.progress = std::move(progress);
  const std::string header = header_line(s.shape.names, delimiter);
  out.write(header.data(), header.size());
}

DtaMetadata& DtaStream::metadata() { return state_->shape.metadata; }

const std::vector<std::string>& DtaStream::output_names() const { return state_->shape.names; }

void DtaStream::start_dta(Output& out, std::function<void(std::uint64_t)> progress) {
  State& s = *state_;
  s.out = &out;
  s.progress = std::move(progress);
  s.writer = std::make_unique<DtaWriter>(out, s.shape, s.rows);
}

std::size_t DtaStream::read_rows(double* values, std::size_t count) {
  State& s = *state_;
  if (s.next_read >= s.rows) {
    throw std::logic_error("a .dta stream read beyond its observations");
  }
  if (s.chunks.empty() || s.next_read >= s.chunks.back().first + s.chunks.back().count) {
    s.load();
  }
  const State::Chunk& chunk = s.chunks.back();
  const std::size_t width = s.value_names.size();
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>(count, chunk.first + chunk.count - s.next_read));
  const auto at = static_cast<std::size_t>(s.next_read - chunk.first);
  for (std::size_t c = 0; c < s.names.size(); ++c) {
    if (s.value_index[c] < 0) {
      continue;
    }
    const double* const from = chunk.numbers[c] + at;
    double* const to = values + s.value_index[c];
    for (std::size_t r = 0; r < n; ++r) {
      to[r * width] = from[r];
    }
  }
  if (s.result_is_new) {
    for (std::size_t r = 0; r < n; ++r) {
      values[r * width + s.result_index] = emulated_host::system_missing();
    }
  }
  s.next_read += n;
  return n;
}

void DtaStream::write_rows(const double* values, std::size_t count) {
  State& s = *state_;
  const std::size_t width = s.value_names.size();
  const std::size_t columns = s.shape.names.size();
  for (std::size_t i = 0; i < count; ++i) {
    const State::Chunk& chunk = s.chunks.front();
    const auto at = static_cast<std::size_t>(s.next_write - chunk.first);
    const double* const row = values + i * width;
    // The call's variables from the window, the others as the file holds
    // them.
    const auto number = [&](std::size_t c) {
      return s.value_index[c] >= 0 ? row[s.value_index[c]] : chunk.numbers[c][at];
    };
    const auto text = [&](std::size_t c) -> const std::string& {
      return chunk.table.metadata.columns[c].strings[at];
    };
    if (s.writer) {
      s.writer->row(static_cast<std::uint32_t>(s.next_write), number, text);
    } else {
      s.line.clear();
      for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) {
          s.line += s.delimiter;
        }
        const bool numeric = c >= s.names.size() || chunk.numbers[c] != nullptr;
        s.line += numeric ? format_value(number(c)) : quoted_cell(text(c), s.delimiter);
      }
      s.line += '\n';
      s.out->write(s.line.data(), s.line.size());
    }
    ++s.next_write;
    if (s.progress && s.next_write % 65536 == 0) {
      s.progress(s.next_write);
    }
    if (s.next_write == chunk.first + chunk.count) {
      s.text_held -= chunk.text_bytes;
      s.chunks.pop_front();
    }
  }
}

bool DtaStream::full() const { return state_->text_held >= (8 << 20); }

void DtaStream::finish() {
  State& s = *state_;
  if (s.writer) {
    s.writer->finish();
  }
  check_same_file(s.file, shown_name(s.file), s.before);
}

// --- DtaRowWriter ---

struct DtaRowWriter::State {
  DtaTable shape;
  // Per variable of the output: its place among the values, or -1; and its
  // place among a row's cells, or -1.
  std::vector<std::ptrdiff_t> value_index;
  std::vector<std::ptrdiff_t> cell_index;
  std::unique_ptr<DtaWriter> writer;
  std::uint32_t written = 0;
};

DtaRowWriter::DtaRowWriter(Output& out, const CsvSurvey& survey,
                           const std::vector<std::string>& value_names, const std::string& result,
                           DtaMetadata added, const std::string& result_label)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (survey.rows > INT32_MAX) {
    throw InputError(out.name() + ": more observations than the host can number");
  }
  const auto rows = static_cast<std::uint32_t>(survey.rows);
  std::ptrdiff_t cells = 0;
  for (std::size_t c = 0; c < survey.names.size(); ++c) {
    const auto value = std::find(value_names.begin(), value_names.end(), survey.names[c]);
    DtaColumn column;
    if (value != value_names.end()) {
      s.value_index.push_back(value - value_names.begin());
      s.cell_index.push_back(-1);
    } else {
      s.value_index.push_back(-1);
      s.cell_index.push_back(cells++);
      if (!survey.numbers[c]) {
        column.is_string = true;
        column.width = survey.widest[c];
        column.is_strl = column.width > widest_str;
        if (column.is_strl) {
          // The library's writer takes every strL value before the first
          // observation.
          column.strings = survey.long_texts[c];
        }
      }
    }
    s.shape.names.push_back(survey.names[c]);
    s.shape.metadata.columns.push_back(std::move(column));
  }
  if (std::find(survey.names.begin(), survey.names.end(), result) == survey.names.end()) {
    s.value_index.push_back(std::find(value_names.begin(), value_names.end(), result) -
                            value_names.begin());
    s.cell_index.push_back(-1);
    s.shape.names.push_back(result);
    s.shape.metadata.columns.emplace_back();
  }
  const auto at = std::find(s.shape.names.begin(), s.shape.names.end(), result);
  if (!result_label.empty() && at != s.shape.names.end()) {
    s.shape.metadata.columns[static_cast<std::size_t>(at - s.shape.names.begin())].label =
        result_label;
  }
  s.shape.metadata.notes = std::move(added.notes);
  s.shape.metadata.characteristics = std::move(added.characteristics);
  s.shape.metadata.late_characteristics = std::move(added.late_characteristics);
  s.writer = std::make_unique<DtaWriter>(out, s.shape, rows);
}

DtaRowWriter::~DtaRowWriter() = default;

void DtaRowWriter::row(const double* values, const std::vector<std::string>& cells) {
  State& s = *state_;
  const auto number = [&](std::size_t c) {
    if (s.value_index[c] >= 0) {
      return values[s.value_index[c]];
    }
    // A column of numbers that read back as their text, or empty.
    const std::string& cell = cells[static_cast<std::size_t>(s.cell_index[c])];
    return cell.empty() ? emulated_host::system_missing()
                        : read_number(cell).value_or(emulated_host::system_missing());
  };
  const auto text = [&](std::size_t c) -> const std::string& {
    return cells[static_cast<std::size_t>(s.cell_index[c])];
  };
  s.writer->row(s.written++, number, text);
}

void DtaRowWriter::finish() { state_->writer->finish(); }

#endif

}  // namespace runner
