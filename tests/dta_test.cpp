// bnlrun on the host's .dta files: fixtures are written with libreadstat's
// writer, bnlrun runs as a process, and its output is read back with
// libreadstat's reader and compared value by value.
#include <gtest/gtest.h>
#include <readstat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bit_cast.h"
#include "runner_process.h"
#include "ten_observations.h"

namespace {

namespace fs = std::filesystem;

// One cell as the file holds it: a number, system missing (tag '.') or an
// extended missing code (tag 'a' to 'z').
struct Cell {
  // A tag of 0 marks a number, so a default Cell is the number 0. When the tag is set, value
  // carries no meaning.
  char tag = 0;
  double value = 0.0;
  // Numbers are compared by their bytes, not with ==, so that a round trip has to keep the exact
  // bit pattern: 0.0 and -0.0 differ here, and two NaNs with the same bits are equal. Two missing
  // cells are equal when their letters are, whatever value holds.
  bool operator==(const Cell& other) const {
    if (tag != other.tag) {
      return false;
    }
    return tag != 0 || std::memcmp(&value, &other.value, sizeof value) == 0;
  }
};

// num and code each set one half of a Cell and leave the other at zero, so the tests don't build a
// cell with both a tag and a number.
Cell num(double value) { return {0, value}; }
Cell code(char tag) { return {tag, 0.0}; }

// googletest prints a Cell with this operator when a comparison fails. Seventeen significant
// digits tell any two different finite doubles apart, so a mismatch in the last bit is visible in
// the message.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  if (cell.tag == '.') {
    return out << ".";
  }
  if (cell.tag) {
    return out << '.' << cell.tag;
  }
  // The longest %.17g text has a sign, 17 digits, a point and an exponent such as e-308, 24
  // characters with room left for the NUL.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", cell.value);
  return out << text;
}

// One column, used in both directions: the tests fill it for write_file, and on_variable and
// on_value fill it from a file. The tests initialise it by position in braces, so a new field
// belongs at the end, with a default, or those lists change meaning.
struct Variable {
  std::string name;
  readstat_type_t type = READSTAT_TYPE_DOUBLE;
  std::string format;
  std::string label;
  // The key of the variable's set in File::label_sets, or empty for none. write_file looks it up
  // with at(), so a name without a set throws instead of writing an unlabelled variable.
  std::string value_labels;
  // For write_file this needs one entry per row even in a string variable, where num(0) fills the
  // place, because the row count and the missing tags are taken from here. When a file is read, a
  // string variable leaves it empty and fills strings.
  std::vector<Cell> cells;
  // It may stay empty for a str# fixture; write_file then stores "text" in each row.
  std::vector<std::string> strings{};  // a string variable's values
  std::size_t width = 8;               // a str# variable's
};

// A labelled integer has tag 0 and its number in value; a labelled missing code has its letter in
// tag and 0 in value. The fixtures and on_value_label both keep to that, which lets the comparison
// look at the three fields without a special case.
struct LabelEntry {
  char tag;
  std::int32_t value;
  std::string text;
  bool operator==(const LabelEntry& o) const {
    return tag == o.tag && value == o.value && text == o.text;
  }
};

// The same type describes what a test writes and what it reads back, so whole parts can be
// compared directly. Label sets are keyed by name, so their order in the file doesn't matter, but
// the order of the entries within a set does.
struct File {
  std::string data_label;
  std::vector<Variable> variables;
  std::map<std::string, std::vector<LabelEntry>> label_sets;
  std::vector<std::string> notes;
};

// --- writing fixtures with the library ---

ssize_t write_to(const void* bytes, size_t length, void* context) {
  // The context is the FILE pointer that write_file hands to readstat_begin_writing_dta. Returning
  // the count from fwrite lets the library see a short write.
  return static_cast<ssize_t>(std::fwrite(bytes, 1, length, static_cast<std::FILE*>(context)));
}

// Label sets, variables, notes and strL strings are declared first, then the rows are written,
// then the file is ended: the header that begin_writing produces depends on the declarations. The
// function returns void because the ASSERT macros need that; a failed one leaves this function and
// records the failure, while the calling test goes on.
void write_file(const fs::path& path, const File& file, long format = 118) {
  readstat_writer_t* writer = readstat_writer_init();
  readstat_set_data_writer(writer, write_to);
  readstat_writer_set_file_format_version(writer, format);
  if (!file.data_label.empty()) {
    readstat_writer_set_file_label(writer, file.data_label.c_str());
  }
  // The library's handles are kept by name, so the sets have to exist before the variables that
  // refer to them are added.
  std::map<std::string, readstat_label_set_t*> sets;
  for (const auto& [name, entries] : file.label_sets) {
    readstat_label_set_t* set = readstat_add_label_set(writer, READSTAT_TYPE_INT32, name.c_str());
    for (const LabelEntry& entry : entries) {
      // A tag chooses the labelled missing code; without one the entry labels an integer. For
      // {'a', 0, "not asked"} the 0 isn't written, the label goes to .a.
      if (entry.tag) {
        readstat_label_tagged_value(set, entry.tag, entry.text.c_str());
      } else {
        readstat_label_int32_value(set, entry.value, entry.text.c_str());
      }
    }
    sets[name] = set;
  }
  std::vector<readstat_variable_t*> added;
  // The handles are collected in file order, so that added[c] belongs to file.variables[c] in the
  // row loop. A width is passed for str# variables alone; numbers and strLs get 0.
  for (const Variable& v : file.variables) {
    readstat_variable_t* variable = readstat_add_variable(
        writer, v.name.c_str(), v.type, v.type == READSTAT_TYPE_STRING ? v.width : 0);
    if (!v.format.empty()) {
      readstat_variable_set_format(variable, v.format.c_str());
    }
    if (!v.label.empty()) {
      readstat_variable_set_label(variable, v.label.c_str());
    }
    if (!v.value_labels.empty()) {
      readstat_variable_set_label_set(variable, sets.at(v.value_labels));
    }
    added.push_back(variable);
  }
  for (const std::string& note : file.notes) {
    readstat_add_note(writer, note.c_str());
  }
  // strL values, one string each.
  std::map<std::pair<std::size_t, std::size_t>, readstat_string_ref_t*> references;
  // The references are keyed by column and row, which is how the row loop finds them again. Equal
  // strings in two rows get a reference each.
  for (std::size_t c = 0; c < file.variables.size(); ++c) {
    if (file.variables[c].type == READSTAT_TYPE_STRING_REF) {
      for (std::size_t r = 0; r < file.variables[c].strings.size(); ++r) {
        references[{c, r}] = readstat_add_string_ref(writer, file.variables[c].strings[r].c_str());
      }
    }
  }
  std::FILE* out = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // The first variable's cells set the number of rows, so the other variables need at least as
  // many cells. A file without variables has no rows.
  const long rows = file.variables.empty() ? 0 : static_cast<long>(file.variables[0].cells.size());
  ASSERT_EQ(readstat_begin_writing_dta(writer, out, rows), READSTAT_OK);
  for (long r = 0; r < rows; ++r) {
    ASSERT_EQ(readstat_begin_row(writer), READSTAT_OK);
    for (std::size_t c = 0; c < added.size(); ++c) {
      const Cell& cell = file.variables[c].cells[static_cast<std::size_t>(r)];
      readstat_error_t error = READSTAT_OK;
      // Missing codes are dealt with before the storage type, since the library takes them the
      // same way for each numeric type. Cells of string variables must therefore carry no tag.
      if (cell.tag == '.') {
        error = readstat_insert_missing_value(writer, added[c]);
      } else if (cell.tag) {
        error = readstat_insert_tagged_missing_value(writer, added[c], cell.tag);
      } else {
        // The casts need a value that fits the storage type, as the fixtures' values do: an INT8
        // cell, for instance, stays within -127 to 100. A float cell should hold a value that is
        // already a float widened to double, or the comparison after reading would differ in its
        // low bits.
        switch (file.variables[c].type) {
          case READSTAT_TYPE_INT8:
            error =
                readstat_insert_int8_value(writer, added[c], static_cast<std::int8_t>(cell.value));
            break;
          case READSTAT_TYPE_INT16:
            error = readstat_insert_int16_value(writer, added[c],
                                                static_cast<std::int16_t>(cell.value));
            break;
          case READSTAT_TYPE_INT32:
            error = readstat_insert_int32_value(writer, added[c],
                                                static_cast<std::int32_t>(cell.value));
            break;
          case READSTAT_TYPE_FLOAT:
            error = readstat_insert_float_value(writer, added[c], static_cast<float>(cell.value));
            break;
          case READSTAT_TYPE_STRING:
            // The default "text" isn't arbitrary for the tests: FaultsAreOneMessageAndNoOutput
            // expects it in the message about observation 1.
            error = readstat_insert_string_value(
                writer, added[c],
                file.variables[c].strings.empty()
                    ? "text"
                    : file.variables[c].strings[static_cast<std::size_t>(r)].c_str());
            break;
          case READSTAT_TYPE_STRING_REF:
            error = readstat_insert_string_ref(writer, added[c],
                                               references.at({c, static_cast<std::size_t>(r)}));
            break;
          default:
            error = readstat_insert_double_value(writer, added[c], cell.value);
        }
      }
      // The name and row are printed because the library's error code alone doesn't tell which
      // cell was refused.
      ASSERT_EQ(error, READSTAT_OK) << file.variables[c].name << " row " << r;
    }
    ASSERT_EQ(readstat_end_row(writer), READSTAT_OK);
  }
  // Ending the file still writes its closing sections through write_to, so the stream has to stay
  // open until after this call. The result of fclose is checked too, because buffered bytes may
  // reach the disk, or fail to, just there.
  ASSERT_EQ(readstat_end_writing(writer), READSTAT_OK);
  readstat_writer_free(writer);
  ASSERT_EQ(std::fclose(out), 0);
}

// --- reading results back with the library ---

int on_metadata(readstat_metadata_t* metadata, void* context) {
  // The context is the File that read_file_dta passed to the parser; the same holds for the other
  // handlers. Without a label from the library, data_label stays empty.
  auto& file = *static_cast<File*>(context);
  if (const char* label = readstat_get_file_label(metadata)) {
    file.data_label = label;
  }
  return READSTAT_HANDLER_OK;
}

// Called once for each variable in file order, ahead of the values, so a variable's place in
// file.variables is the index that on_value looks up.
int on_variable(int, readstat_variable_t* variable, const char* value_labels, void* context) {
  auto& file = *static_cast<File*>(context);
  Variable v;
  v.name = readstat_variable_get_name(variable);
  v.type = readstat_variable_get_type(variable);
  v.width = readstat_variable_get_storage_width(variable);
  const char* format = readstat_variable_get_format(variable);
  const char* label = readstat_variable_get_label(variable);
  // The library may return null for an absent text. It is stored as an empty string, the value a
  // fixture uses for none.
  v.format = format ? format : "";
  v.label = label ? label : "";
  v.value_labels = value_labels ? value_labels : "";
  file.variables.push_back(v);
  return READSTAT_HANDLER_OK;
}

// Values arrive row by row, so appending to the variable's own vector puts them in row order. A
// string goes to strings and leaves cells alone; a number or a missing code goes to cells.
int on_value(int, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& file = *static_cast<File*>(context);
  Variable& v = file.variables[static_cast<std::size_t>(readstat_variable_get_index(variable))];
  if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
    const char* text = readstat_string_value(value);
    v.strings.push_back(text ? text : "");
    return READSTAT_HANDLER_OK;
  }
  // An extended code keeps its letter and system missing becomes '.'. Both are tested before the
  // number is fetched, because a missing value has no number to compare.
  if (readstat_value_is_tagged_missing(value)) {
    v.cells.push_back(code(readstat_value_tag(value)));
  } else if (readstat_value_is_system_missing(value)) {
    v.cells.push_back(code('.'));
  } else {
    // Each storage type has its own getter. Widening an integer of up to 32 bits or a float to
    // double is exact, so the Cell can be compared bit for bit with the fixture's.
    switch (readstat_value_type(value)) {
      case READSTAT_TYPE_INT8:
        v.cells.push_back(num(readstat_int8_value(value)));
        break;
      case READSTAT_TYPE_INT16:
        v.cells.push_back(num(readstat_int16_value(value)));
        break;
      case READSTAT_TYPE_INT32:
        v.cells.push_back(num(readstat_int32_value(value)));
        break;
      case READSTAT_TYPE_FLOAT:
        v.cells.push_back(num(readstat_float_value(value)));
        break;
      default:
        v.cells.push_back(num(readstat_double_value(value)));
    }
  }
  return READSTAT_HANDLER_OK;
}

// A tagged code gets value 0, as LabelEntry expects, and the integer getter isn't called for it.
// The set comes into being in the map with its first entry.
int on_value_label(const char* set, readstat_value_t value, const char* text, void* context) {
  auto& file = *static_cast<File*>(context);
  const bool tagged = readstat_value_is_tagged_missing(value);
  file.label_sets[set].push_back(
      {tagged ? readstat_value_tag(value) : '\0', tagged ? 0 : readstat_int32_value(value), text});
  return READSTAT_HANDLER_OK;
}

// Builds a File by passing its address to the parser as the context of the handlers. EXPECT is
// used because ASSERT can't stand in a function that returns a value, so after a failed parse the
// caller gets what had been read up to then. The parser is freed before the check, on success and
// failure alike.
File read_file_dta(const fs::path& path) {
  File file;
  readstat_parser_t* parser = readstat_parser_init();
  readstat_set_metadata_handler(parser, on_metadata);
  readstat_set_variable_handler(parser, on_variable);
  readstat_set_value_handler(parser, on_value);
  readstat_set_value_label_handler(parser, on_value_label);
  // The lambda captures nothing, so it converts to the plain function pointer the library takes.
  // The note's index is ignored: notes are kept in the order in which they arrive.
  readstat_set_note_handler(parser, [](int, const char* note, void* context) {
    static_cast<File*>(context)->notes.emplace_back(note);
    return static_cast<int>(READSTAT_HANDLER_OK);
  });
  const readstat_error_t error = readstat_parse_dta(parser, path.string().c_str(), &file);
  readstat_parser_free(parser);
  EXPECT_EQ(error, READSTAT_OK) << path << ": " << readstat_error_message(error);
  return file;
}

// Returns null for an unknown name. The pointer leads into file.variables, so it holds as long as
// the File lives and its variables aren't added to.
const Variable* find(const File& file, const std::string& name) {
  for (const Variable& v : file.variables) {
    if (v.name == name) {
      return &v;
    }
  }
  return nullptr;
}

// --- the runner as a process ---

using DtaTest = test_support::RunnerProcessTest;
using test_support::ProcessRun;

// Makes a double from its exact bit pattern, for values that are awkward to write in decimal:
// bits(1) is the smallest positive double, a subnormal.
double bits(std::uint64_t pattern) { return deviates::bit_cast<double>(pattern); }

// The bundled ten observations (n stored as a whole number: 3.9 as 3, the
// same trial count), and then one row per missing code in both inputs;
// every other variable holds each missing code once and each extreme of its
// storage type.
File fixture() {
  std::vector<Cell> pcells, ncells;
  for (const auto& o : test_support::ten_observations(false)) {
    pcells.push_back(o.p ? num(*o.p) : code('.'));
    ncells.push_back(o.n ? num(std::floor(*o.n)) : code('.'));
  }
  // System missing and the 26 letters, 27 codes in all. With the ten observations before them they
  // make the 37 rows.
  const std::string tags = ".abcdefghijklmnopqrstuvwxyz";
  for (const char tag : tags) {
    // The letter q puts its missing code in n, the others in p, so that a missing value is met in
    // each input. For 'c' the row is p = .c, n = 5; for 'q' it is p = 0.5, n = .q. The result must
    // be system missing in both cases.
    pcells.push_back(tag == 'q' ? num(0.5) : code(tag));
    ncells.push_back(tag == 'q' ? code('q') : num(tag == '.' ? 4 : 5));
  }
  const std::size_t rows = pcells.size();  // 37

  // A numeric storage type with three values to test it with; the rows after the missing codes go
  // through them in turn.
  struct Kind {
    const char* name;
    readstat_type_t type;
    std::vector<double> extremes;
  };
  // The format keeps the 27 codes above each integer type's largest value, so a byte ends at 100
  // (100 + 27 = 127), an int at 32740 and a long at 2147483620. These are the numbers next to the
  // codes, where a misread limit would turn a value into a missing one. The float 0.1f is there
  // because its double differs from 0.1.
  const std::vector<Kind> kinds = {
      {"b", READSTAT_TYPE_INT8, {-127, 100, 0}},
      {"i", READSTAT_TYPE_INT16, {-32767, 32740, -1}},
      {"l", READSTAT_TYPE_INT32, {-2147483647.0, 2147483620.0, 7}},
      {"f",
       READSTAT_TYPE_FLOAT,
       {-1.70141173319e38f, 1.70141173319e38f, static_cast<double>(0.1f)}},
      {"d",
       READSTAT_TYPE_DOUBLE,
       {bits(0x7fdfffffffffffffULL), -bits(0x7fdfffffffffffffULL), bits(1)}},
  };
  File file;
  file.data_label = "fixture for bnlrun";
  file.label_sets["yesno"] = {{0, 0, "no"}, {0, 1, "yes"}, {'a', 0, "not asked"}};
  file.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "%9.3f", "probability", "", pcells});
  file.variables.push_back({"n", READSTAT_TYPE_INT16, "%8.0g", "trials", "", ncells});
  for (const Kind& kind : kinds) {
    Variable v{kind.name, kind.type, "", std::string("a ") + kind.name + " variable", "", {}};
    for (std::size_t r = 0; r < rows; ++r) {
      // Rows 0 to 26 hold the codes. From row 27 on the extremes repeat: 27 % 3 is 0, so row 27
      // has the first of them, which for d is the largest double. The round-trip test looks for it
      // at that row in the CSV.
      v.cells.push_back(r < tags.size() ? code(tags[r]) : num(kind.extremes[r % 3]));
    }
    file.variables.push_back(v);
  }
  // Index 2 is the byte variable b, after p and n. It has rows with .a, so the labelled missing
  // code is in use as well as defined.
  file.variables[2].value_labels = "yesno";
  return file;
}

// Returns a column of CSV text by its header name, without the header. Lines are split at plain
// commas, so it suits tables whose cells have no quoted commas.
std::vector<std::string> csv_column(const std::string& csv, const std::string& name) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::stringstream fields(line);
  for (std::string field; std::getline(fields, field, ',');) {
    header.push_back(field);
  }
  std::size_t index = 0;
  while (index < header.size() && header[index] != name) {
    ++index;
  }
  std::vector<std::string> column;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    // The work is in the condition: each getline overwrites cell, and the loop stops once the
    // wanted column has been read. With index 2, the line a,b,c,d leaves c in cell.
    for (std::size_t c = 0; c <= index && std::getline(cells, cell, ','); ++c) {
    }
    column.push_back(cell);
  }
  return column;
}

// The fixture goes through bnlrun twice. The first run writes a .dta file, which the library reads
// and the test compares with the fixture; the second turns that file into CSV, so that bnlrun's
// own reader is checked on bnlrun's own output. Both pass --arg 12, which is why the second
// result, k2, has to repeat k.
TEST_F(DtaTest, RoundTripKeepsEveryValueTypeAndLabel) {
  const File in = fixture();
  write_file(dir_ / "in.dta", in);
  const ProcessRun r = run("--arg 12 -o " + path("out.dta") + " " + path("in.dta") + " p n k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  const File out = read_file_dta(dir_ / "out.dta");
  EXPECT_EQ(out.data_label, in.data_label);
  EXPECT_EQ(out.label_sets, in.label_sets);
  // One more variable than went in: the result k, appended after the others.
  ASSERT_EQ(out.variables.size(), in.variables.size() + 1);
  for (std::size_t c = 0; c < in.variables.size(); ++c) {
    const Variable& want = in.variables[c];
    const Variable& got = out.variables[c];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.type, want.type) << want.name;
    EXPECT_EQ(got.label, want.label) << want.name;
    EXPECT_EQ(got.value_labels, want.value_labels) << want.name;
    // A variable without a format in the fixture is not compared here, since the file gets a
    // default one for it.
    if (!want.format.empty()) {
      EXPECT_EQ(got.format, want.format) << want.name;
    }
    ASSERT_EQ(got.cells.size(), want.cells.size()) << want.name;
    for (std::size_t row = 0; row < want.cells.size(); ++row) {
      EXPECT_EQ(got.cells[row], want.cells[row]) << want.name << " row " << row + 1;
    }
  }

  // The result is a new double; the ten bundled observations get the
  // deviates the CSV runner gives them, and a missing input gives `.`.
  const Variable& k = out.variables.back();
  EXPECT_EQ(k.name, "k");
  EXPECT_EQ(k.type, READSTAT_TYPE_DOUBLE);
  EXPECT_EQ(k.format, "%10.0g");
  const auto ten = test_support::ten_observations(true);
  for (std::size_t row = 0; row < k.cells.size(); ++row) {
    // The first ten rows take their expected deviate from the bundled table. The 27 rows after
    // them have a missing p or n, so k is system missing there, without the letter of the input's
    // code.
    const Cell want = row < ten.size() && ten[row].k ? num(*ten[row].k) : code('.');
    EXPECT_EQ(k.cells[row], want) << "row " << row + 1;
  }

  // Read by the CSV writer, the same file shows every code at its place:
  // the host's bit patterns reached the Dataset exactly.
  const ProcessRun csv = run("--arg 12 " + path("out.dta") + " p n k2");
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  const std::vector<std::string> d = csv_column(csv.out, "d");
  const std::vector<std::string> k_csv = csv_column(csv.out, "k");
  const std::vector<std::string> k2 = csv_column(csv.out, "k2");
  const std::string tags = ".abcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(d.size(), 37u);
  // The first 27 rows of d are the codes in order. System missing is written as a lone point, the
  // others as a point and their letter.
  for (std::size_t row = 0; row < tags.size(); ++row) {
    EXPECT_EQ(d[row], tags[row] == '.' ? std::string(".") : (std::string(".") + tags[row]));
  }
  EXPECT_EQ(d[27], "8.988465674311579e+307");  // the largest non-missing double
  // Drawn from the inputs that passed through the .dta file, k2 can equal k only if they still
  // give the same deviates.
  EXPECT_EQ(k2, k_csv);
}

// The output of CSV to CSV is the reference. The same data are then sent to a .dta file and back
// to CSV, and that table must match the reference as text. The input has .a, a plain point, .z and
// a trial count of 3.9, so the codes and a fraction make the trip too.
TEST_F(DtaTest, ResultSameAsWithCsvInEitherDirection) {
  const std::string csv_in =
      "p,n,use\n0.3,10,1\n0.7,25,1\n.a,4,1\n0.5,100,0\n0.9,1000,1\n.,30,1\n0.35,3.9,.z\n";
  const ProcessRun from_csv = run("--arg 99 --if \"use == 1\" - p n k", csv_in);
  ASSERT_EQ(from_csv.exit_code, 0) << from_csv.err;

  // CSV in, .dta out: every column a double with the default format.
  const ProcessRun to_dta =
      run("--arg 99 --if \"use == 1\" -o " + path("mid.dta") + " - p n k", csv_in);
  ASSERT_EQ(to_dta.exit_code, 0) << to_dta.err;
  const File mid = read_file_dta(dir_ / "mid.dta");
  // The three input columns and k.
  ASSERT_EQ(mid.variables.size(), 4u);
  for (const Variable& v : mid.variables) {
    EXPECT_EQ(v.type, READSTAT_TYPE_DOUBLE) << v.name;
    EXPECT_EQ(v.format, "%10.0g") << v.name;
  }
  // The third data row has p = .a and the seventh has use = .z; both letters must survive as codes
  // and not turn into text or plain missing.
  EXPECT_EQ(find(mid, "p")->cells[2], code('a'));
  EXPECT_EQ(find(mid, "use")->cells[6], code('z'));

  // .dta in, CSV out (to a file and to standard output), the same table.
  const ProcessRun back = run("-o " + path("back.csv") + " " + path("mid.dta") +
                              " p n k --arg 99 --replace --if \"use == 1\"");
  ASSERT_EQ(back.exit_code, 0) << back.err;
  // mid.dta already holds k, hence --replace in these runs. The options stand after the file and
  // variable names here, so that order is exercised as well.
  EXPECT_EQ(test_support::read_file(dir_ / "back.csv"), from_csv.out);
  const ProcessRun to_stdout = run(path("mid.dta") + " p n k --arg 99 --replace --if \"use == 1\"");
  EXPECT_EQ(to_stdout.out, from_csv.out);
}

// An existing byte variable k is replaced for rows 2 and 3 alone. Its type has to become double to
// hold the deviates, while its format, label, value labels and the codes in the rows outside --in
// stay.
TEST_F(DtaTest, ExistingResultBecomesDoubleAndKeepsWhatIsNotStored) {
  File in;
  in.label_sets["kl"] = {{0, 0, "none"}};
  in.variables.push_back(
      {"p", READSTAT_TYPE_FLOAT, "", "", "", {num(0.5), num(0.5), num(0.25), num(0.5)}});
  in.variables.push_back({"n", READSTAT_TYPE_INT8, "", "", "", {num(100), num(4), num(8), num(2)}});
  in.variables.push_back({"k",
                          READSTAT_TYPE_INT8,
                          "%4.0f",
                          "deviate",
                          "kl",
                          {code('z'), num(-3), code('.'), code('b')}});
  write_file(dir_ / "in.dta", in);
  const ProcessRun r =
      run("--arg 4 --replace --in 2/3 -o " + path("out.dta") + " " + path("in.dta") + " p n k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const File out = read_file_dta(dir_ / "out.dta");
  ASSERT_EQ(out.variables.size(), 3u);
  const Variable& k = out.variables[2];
  EXPECT_EQ(k.type, READSTAT_TYPE_DOUBLE);
  EXPECT_EQ(k.format, "%4.0f");
  EXPECT_EQ(k.label, "deviate");
  EXPECT_EQ(k.value_labels, "kl");
  // Rows 1 and 4 lie outside --in 2/3. Their .z and .b must come through the change of type, since
  // each storage type has its own patterns for the codes.
  EXPECT_EQ(k.cells[0], code('z'));
  EXPECT_EQ(k.cells[3], code('b'));
  // The old values -3 and system missing are to be replaced by numbers. The tag is what shows
  // that; the deviates themselves aren't checked here.
  EXPECT_EQ(k.cells[1].tag, 0);
  EXPECT_EQ(k.cells[2].tag, 0);
  // The float input reaches the plug-in as the double it widens to.
  EXPECT_EQ(out.variables[0].type, READSTAT_TYPE_FLOAT);
  // Only the result changes its storage type; the inputs are written back as the float and the
  // byte they were.
  EXPECT_EQ(out.variables[1].type, READSTAT_TYPE_INT8);
}

// Each case runs bnlrun on input it must refuse and checks the same things: exit code 2, the
// expected text, a single line on standard error, nothing on standard output, and neither the
// output file nor its temporary left behind.
TEST_F(DtaTest, FaultsAreOneMessageAndNoOutput) {
  File strings;
  strings.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", {num(0.5)}});
  // No strings are given, so write_file stores "text", the value quoted in the first case's
  // message.
  strings.variables.push_back({"name", READSTAT_TYPE_STRING, "", "", "", {num(0)}});
  strings.variables.push_back({"n", READSTAT_TYPE_DOUBLE, "", "", "", {num(3)}});
  write_file(dir_ / "strings.dta", strings);
  File plain;
  plain.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", {num(0.5)}});
  plain.variables.push_back({"n", READSTAT_TYPE_DOUBLE, "", "", "", {num(3)}});
  write_file(dir_ / "plain.dta", plain);
  // Plain CSV under a .dta name: the name leads to the .dta reader, which has to reject the
  // contents.
  std::ofstream(dir_ / "text.dta") << "p,n\n0.5,3\n";

  struct Case {
    const char* what;
    std::string arguments;
    std::string input;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"string variable as NVAR", path("strings.dta") + " p name k", "",
       "NVAR name of " + (dir_ / "strings.dta").string() +
           " is a string variable (observation 1: \"text\"); the call's variables must be numeric"},
      {"not a .dta file", path("text.dta") + " p n k", "", "text.dta: not a readable .dta file"},
      {"absent file", path("absent.dta") + " p n k", "", "absent.dta: cannot open"},
      {"name the host refuses", "-", "p,n,2x\n0.5,3,1\n",
       "column 2x of standard input cannot be a variable"},
      {"no such column", path("plain.dta") + " p trials k", "", "NVAR trials: no such column"},
  };
  for (const Case& c : cases) {
    // A lone "-" in the table marks the case that reads c.input from standard input; the other
    // cases bring their own file.
    const std::string arguments = c.arguments == "-" ? "- p n k" : c.arguments;
    const ProcessRun r = run("--arg 1 -o " + path("out.dta") + " " + arguments, c.input);
    EXPECT_EQ(r.exit_code, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // One newline means one message, so a second report for the same cause would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out.dta")) << c.what;
    // The output is built under this temporary name beside the target, so a failed run could leave
    // it even where out.dta itself is absent.
    EXPECT_FALSE(fs::exists(dir_ / "out.dta.tmp-bnlrun")) << c.what;
  }
}

// A .dta file's bytes, to damage.
std::string bytes_of(const fs::path& path) { return test_support::read_file(path); }

// Binary mode keeps the bytes as they are. The stream is a temporary that closes at the end of the
// statement, so the file is complete before a runner opens it.
void put_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two rows, with a labelled integer variable and a set that includes a missing code: small enough
// to be cut at each byte in turn, yet with a value-label section to cut.
File small_labelled_file() {
  File file;
  file.label_sets["yesno"] = {{0, 0, "no"}, {0, 1, "yes"}, {'a', 0, "not asked"}};
  file.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", {num(0.5), num(0.25)}});
  file.variables.push_back({"n", READSTAT_TYPE_INT32, "", "", "yesno", {num(1), num(0)}});
  return file;
}

TEST_F(DtaTest, DeclaredObservationsBeyondTheFileAreNotReserved) {
  // Two observations, whose header is made to declare 2^31 - 1: the values
  // must fit in 1 GB of address space, and the short body is an error.
  write_file(dir_ / "huge.dta", small_labelled_file());
  std::string bytes = bytes_of(dir_ / "huge.dta");
  // The bytes written below are little-endian, so the test first makes sure that the file declares
  // that order.
  ASSERT_NE(bytes.find("<byteorder>LSF</byteorder>"), std::string::npos);
  const auto at = bytes.find("<N>");
  ASSERT_NE(at, std::string::npos);
  // The length is given because the text contains NULs, at which a plain literal would end. FF FF
  // FF 7F and four zero bytes are 2147483647 as a little-endian 64-bit number, the width of the
  // count in format 118.
  const std::string declared("\xFF\xFF\xFF\x7F\0\0\0\0", 8);
  // The 3 steps over the tag <N> itself. Replacing eight bytes by eight keeps the rest of the file
  // where its map says it is.
  bytes.replace(at + 3, 8, declared);
  put_bytes(dir_ / "huge.dta", bytes);
#if defined(BNLDEV_UNDER_ASAN)
  const std::string limit;  // the sanitizer's shadow memory needs more
#else
  // The shell counts this limit in units of 1024 bytes, so it is about 1 GB. Memory reserved for
  // the declared two thousand million rows would not fit.
  const std::string limit = "ulimit -v 1000000 && ";
#endif
  const fs::path err = dir_ / "stderr.txt";
  // The command goes to the shell directly instead of through run(), because the limit has to be
  // set in the same shell that starts bnlrun. Standard error goes to a file, to be read after the
  // process ends.
  const std::string command = limit + "\"" + test_support::bnlrun_file + "\" --arg 1 -o " +
                              path("out.csv") + " " + path("huge.dta") + " p n k 2>\"" +
                              err.string() + "\"";
  const int status = std::system(command.c_str());
  // std::system returns a wait status. It has to be a normal exit before the exit code means
  // anything; a process ended by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string message = test_support::read_file(err);
  // The message is checked in two pieces, before and after the observation number, so the test
  // doesn't depend on where the reader notices the end.
  EXPECT_NE(message.find("huge.dta: the file is cut short: its data end after observation "),
            std::string::npos)
      << message;
  EXPECT_NE(message.find(" of the 2147483647 its header declares"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

// Names that can't be variables of a .dta file must be refused before anything is written. The
// cases cover an empty name, a leading digit, the reserved _n, 33 characters and a space.
TEST_F(DtaTest, NamesTheDtaOutputCannotHoldAreUsageErrors) {
  write_file(dir_ / "in.dta", small_labelled_file());
  struct Case {
    std::string variables;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"p n \"\"", "RESULT is empty"},
      {"\"\" n k", "PVAR is empty"},
      {"p n 1k", "RESULT 1k cannot be a variable of a .dta file"},
      {"p n _n", "RESULT _n cannot be a variable"},
      {"p n " + std::string(33, 'k'), "cannot be a variable"},
      {"p n \"k k\"", "cannot be a variable"},
  };
  for (const Case& c : cases) {
    const ProcessRun r =
        run("--arg 1 -o " + path("out.dta") + " " + path("in.dta") + " " + c.variables);
    EXPECT_EQ(r.exit_code, 2) << c.variables;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.variables << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(fs::directory_entry(dir_).exists());
    // The whole directory is examined, not just out.dta, so a temporary under some other name is
    // caught as well. The three text files hold the process's input and outputs.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "in.dta" || name == "stdin.txt" || name == "stdout.txt" ||
                  name == "stderr.txt")
          << c.variables << " left " << name;
    }
  }
  // 32 characters are allowed.
  const ProcessRun longest =
      run("--arg 1 -o " + path("out.dta") + " " + path("in.dta") + " p n " + std::string(32, 'k'));
  EXPECT_EQ(longest.exit_code, 0) << longest.err;
}

TEST_F(DtaTest, DamagedVariableTableIsAnErrorNamingTheFile) {
  write_file(dir_ / "in.dta", small_labelled_file());
  std::string bytes = bytes_of(dir_ / "in.dta");
  const auto at = bytes.find("<varnames>");
  ASSERT_NE(at, std::string::npos);
  // A NUL in the first byte makes the name of the first variable empty, while the file keeps its
  // length and its offsets.
  bytes[at + std::strlen("<varnames>")] = '\0';  // the first variable's name
  put_bytes(dir_ / "damaged.dta", bytes);
  const ProcessRun r = run("--arg 1 -o " + path("out.csv") + " " + path("damaged.dta") + " p n k");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("damaged.dta: "), std::string::npos) << r.err;
  // The message has to be bnlrun's own account of the file and not the text of an exception from
  // std::string.
  EXPECT_EQ(r.err.find("basic_string"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

TEST_F(DtaTest, FileCutInsideItsValueLabelsIsAnError) {
  // Formats 118 and 114: every cut inside the value-label section.
  for (const long format : {118L, 114L}) {
    write_file(dir_ / "whole.dta", small_labelled_file(), format);
    const std::string bytes = bytes_of(dir_ / "whole.dta");
    const ProcessRun whole =
        run("--arg 1 -o " + path("out.csv") + " " + path("whole.dta") + " p n k");
    // The uncut file must work first; otherwise the exit codes of the cut ones would prove nothing
    // about the cutting.
    ASSERT_EQ(whole.exit_code, 0) << format << ": " << whole.err;
    // Format 118 tags its section; in 114 it starts where the same file
    // without labels ends.
    File unlabelled = small_labelled_file();
    // Both the sets and the variable's reference are removed, since write_file looks a named set
    // up with at(). The entries of the label list have a fixed size, so the file keeps the same
    // layout up to the end of its data.
    unlabelled.label_sets.clear();
    unlabelled.variables[1].value_labels.clear();
    write_file(dir_ / "unlabelled.dta", unlabelled, format);
    // The 1 is needed because a format 114 file cut exactly at the end of its data is a complete
    // file without labels, not a damaged one. In format 118 even that cut leaves closing tags out,
    // so it starts at the section's own tag.
    const std::size_t start =
        format == 118 ? bytes.find("<value_labels>") : bytes_of(dir_ / "unlabelled.dta").size() + 1;
    ASSERT_LT(start, bytes.size());
    // Each cut keeps the first cut bytes, so the range runs from almost no label section to a file
    // that lacks its last byte.
    for (std::size_t cut = start; cut < bytes.size(); ++cut) {
      put_bytes(dir_ / "cut.dta", bytes.substr(0, cut));
      const ProcessRun r = run("--arg 1 -o " + path("out.csv") + " " + path("cut.dta") + " p n k");
      EXPECT_EQ(r.exit_code, 2) << format << " cut at " << cut << " of " << bytes.size();
      EXPECT_NE(r.err.find("cut.dta: "), std::string::npos) << r.err;
    }
    fs::remove(dir_ / "out.csv");
  }
}

}  // namespace

namespace {

TEST_F(DtaTest, ValueLabelNamesWithoutTheirNulAreReadWithinTheirEntry) {
  // In every format the last variable's entry of the value-label list, and
  // the value-label table's own name field, filled to the end with no NUL.
  // The name fields are 9 bytes before format 110, 33 in formats 110 to 117
  // and 129 from 118 on; a read beyond them (AddressSanitizer in the
  // sanitizer build) is the fault.
  for (const long format : {105L, 108L, 111L, 114L, 117L, 118L}) {
    // The width of a name field in this format, its closing NUL included.
    const std::size_t field = format >= 118 ? 129 : format >= 110 ? 33 : 9;
    // The name is as long as the field and the limit of 32 characters allow: 8 letters in formats
    // 105 and 108, 32 in the others. In format 118 that leaves 97 bytes of the 129 to be filled
    // below.
    const std::string name(std::min<std::size_t>(field - 1, 32), 'v');
    File file = small_labelled_file();
    // (Extended missing codes are labelled from format 113 on only.)
    file.label_sets = {{name, {{0, 0, "no"}, {0, 1, "yes"}}}};
    file.variables[1].value_labels = name;
    write_file(dir_ / "in.dta", file, format);
    std::string bytes = bytes_of(dir_ / "in.dta");
    // The list's entry and the table's name: every NUL up to the field's end
    // made a letter.
    for (std::size_t at = bytes.find(name); at != std::string::npos;
         at = bytes.find(name, at + field)) {
      // Just the NULs between the name and the end of its field are overwritten. In format 105
      // that is one byte: eight v and then a w, so the field has no end mark. The search then goes
      // on after the field, from the variable's entry to the table's own name.
      for (std::size_t k = at + name.size(); k < at + field && k < bytes.size(); ++k) {
        if (bytes[k] == '\0') {
          bytes[k] = 'w';
        }
      }
    }
    put_bytes(dir_ / "damaged.dta", bytes);
    const ProcessRun r =
        run("--arg 1 -o " + path("out.csv") + " " + path("damaged.dta") + " p n k");
    // Accepting the overlong name and refusing the file are both allowed. What the test excludes
    // is an end by a signal or another exit code.
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 2) << format << ": " << r.err;
    EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << format << ": " << r.err;
    fs::remove(dir_ / "out.csv");
  }
  // The fuzzers' find: a damaged file of format 108 with two variables.
  const std::string found = test_support::read_file(DTA_OVERREAD_FILE);
  ASSERT_FALSE(found.empty());
  // The first byte of the stored input is dropped; what follows it is the .dta file.
  put_bytes(dir_ / "found.dta", found.substr(1));
  const ProcessRun r = run("--arg 1 " + path("found.dta") + " p n k");
  EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("found.dta: "), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Here the names come from the CSV header, so columns that the call doesn't use are checked too:
// they would become variables of the output like the rest.
TEST_F(DtaTest, EveryVariableOfADtaOutputMustBeANameTheFormatHolds) {
  std::string wide;
  // 32767 generated columns, then p and n in the header, then the result k make the 32770 of the
  // message. The count is refused although each name alone would do.
  for (int c = 0; c < 32767; ++c) {
    wide += "c" + std::to_string(c) + ",";
  }
  struct Case {
    std::string csv;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"p,n,a b\n0.5,3,1\n", "column a b of standard input cannot be a variable of a .dta file"},
      {"p,n,\xff\n0.5,3,1\n", "column \\xFF of standard input cannot be a variable"},
      {"p,n,x\xC3\n0.5,3,1\n", "column x\\xC3 of standard input cannot be a variable"},
      {"p,n," + std::string(33, 'x') + "\n0.5,3,1\n", "cannot be a variable"},
      {wide + "p,n\n",
       "standard input has 32770 columns with RESULT; a .dta file of format 118 "
       "holds at most 32767 variables"},
  };
  for (const Case& c : cases) {
    const ProcessRun r = run("--arg 1 -o " + path("out.dta") + " - p n k", c.csv);
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.dta"));
  }
}

}  // namespace

namespace {

// String variables stand between and before the numeric ones, so passing them on must not shift p
// or n. The file goes to .dta, to CSV, and from that CSV to .dta again, and the strings are
// compared after each step.
TEST_F(DtaTest, StringVariablesAndNotesPassThrough) {
  File in;
  in.notes = {"collected in 2026"};
  in.variables.push_back({"id",
                          READSTAT_TYPE_STRING,
                          "%-12s",
                          "identifier",
                          "",
                          {num(0), num(0), num(0)},
                          {"alice", "Smith, J.", ""},
                          12});
  in.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", {num(0.25), num(0.5), num(0.5)}});
  // The three strL values test different things: 3000 bytes is longer than a str# variable can
  // hold, the second has two-byte UTF-8 characters, and the third has quotation marks, which CSV
  // must double.
  in.variables.push_back({"memo",
                          READSTAT_TYPE_STRING_REF,
                          "%9s",
                          "long text",
                          "",
                          {num(0), num(0), num(0)},
                          {std::string(3000, 'm'), "d\xC3\xA9j\xC3\xA0", "say \"hi\""}});
  in.variables.push_back({"n", READSTAT_TYPE_INT16, "", "", "", {num(20), num(4), num(0)}});
  write_file(dir_ / "in.dta", in);

  const ProcessRun r = run("--seed 5 -o " + path("out.dta") + " " + path("in.dta") + " p n k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const File out = read_file_dta(dir_ / "out.dta");
  ASSERT_EQ(out.variables.size(), 5u);
  for (std::size_t c = 0; c < in.variables.size(); ++c) {
    const Variable& want = in.variables[c];
    const Variable& got = out.variables[c];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.label, want.label) << want.name;
    // The values are compared for the numeric variables too, where both lists are empty.
    EXPECT_EQ(got.strings, want.strings) << want.name;
    // The library reads a strL as a string of storage width 0, and counts
    // the NUL in a str# variable's width.
    if (want.type == READSTAT_TYPE_STRING_REF) {
      EXPECT_EQ(got.type, READSTAT_TYPE_STRING);
      EXPECT_EQ(got.width, 0u);
    } else if (want.type == READSTAT_TYPE_STRING) {
      EXPECT_EQ(got.type, want.type);
      // The id was declared with 12 bytes, so the library reports 13.
      EXPECT_EQ(got.width, want.width + 1);
      EXPECT_EQ(got.format, want.format);
    } else {
      EXPECT_EQ(got.type, want.type) << want.name;
    }
  }
  // The data's notes, then one that says how RESULT was drawn, and their
  // count (which the library reads as one more note).
  ASSERT_EQ(out.notes.size(), 3u);
  EXPECT_EQ(out.notes[0], "collected in 2026");
  EXPECT_NE(out.notes[1].find("k: binomial deviates of p and n drawn by bnlrun "),
            std::string::npos)
      << out.notes[1];
  // The note repeats the call with its seed, so the draw can be made again from the file alone.
  EXPECT_NE(out.notes[1].find(", as rbinomdev p n, seed(5)"), std::string::npos) << out.notes[1];
  EXPECT_EQ(out.notes[2], "2");

  // As CSV: the strings are cells, quoted where they need it.
  const ProcessRun csv = run("--seed 5 " + path("in.dta") + " p n k");
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  // The columns keep their order in the file, with the result after them.
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "id,p,memo,n,k");
  // The name is quoted for its comma and the accented text isn't. The search stops before k, as
  // the deviate of 4 trials isn't known in advance.
  EXPECT_NE(csv.out.find("\n\"Smith, J.\",0.5,d\xC3\xA9j\xC3\xA0,4,"), std::string::npos)
      << csv.out;
  // The third row can be given in full: its id is empty, and with n = 0 the deviate must be 0.
  EXPECT_NE(csv.out.find("\n,0.5,\"say \"\"hi\"\"\",0,0\n"), std::string::npos) << csv.out;

  // And back from CSV: text columns become string variables, numbers doubles.
  const ProcessRun back = run("--seed 5 --replace -o " + path("back.dta") + " - p n k", csv.out);
  ASSERT_EQ(back.exit_code, 0) << back.err;
  const File again = read_file_dta(dir_ / "back.dta");
  ASSERT_EQ(again.variables.size(), 5u);
  EXPECT_EQ(again.variables[0].type, READSTAT_TYPE_STRING);
  EXPECT_EQ(again.variables[0].strings, in.variables[0].strings);
  EXPECT_EQ(again.variables[2].width, 0u);  // 3000 bytes: a strL
  EXPECT_EQ(again.variables[2].strings, in.variables[2].strings);
  EXPECT_EQ(again.variables[3].type, READSTAT_TYPE_DOUBLE);
  for (std::size_t row = 0; row < 3; ++row) {
    // The second run draws from the same p and n with the same seed, so its k must equal the first
    // one's, though n is now a double.
    EXPECT_EQ(again.variables[4].cells[row], out.variables[4].cells[row]) << row;
  }
}

}  // namespace

// --- text kept exactly, and the characteristics as the host keeps them ---

namespace {

// The characteristics of a file of format 118, read from its bytes (the
// library hands over the data's notes only, and without their names).
struct Characteristic {
  // The variable the characteristic belongs to, or _dta when it belongs to the data as a whole.
  std::string variable;
  std::string name;
  std::string contents;
  bool operator==(const Characteristic& o) const {
    return variable == o.variable && name == o.name && contents == o.contents;
  }
};

std::ostream& operator<<(std::ostream& out, const Characteristic& c) {
  return out << c.variable << "[" << c.name << "] = \"" << c.contents << "\"";
}

// Puts the number together from its highest byte down, whatever the byte order of the machine: 02
// 01 00 00 gives 258. Through unsigned char, a byte such as FF counts as 255 and isn't extended to
// a negative number. The caller makes sure that four bytes follow at.
std::uint32_t little_endian_32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

// Walks the section entry by entry. An entry is <ch>, a four-byte length, the variable's name and
// the characteristic's name in 129 bytes each, the contents, and </ch>. The order in the file is
// kept, which the test of variable characteristics relies on.
std::vector<Characteristic> characteristics_118(const fs::path& path) {
  const std::string bytes = test_support::read_file(path);
  std::vector<Characteristic> found;
  std::size_t at = bytes.find("<characteristics>");
  EXPECT_NE(at, std::string::npos);
  // The length of the opening tag.
  at += 17;
  while (bytes.compare(at, 4, "<ch>") == 0) {
    const std::uint32_t length = little_endian_32(bytes, at + 4);
    // The 8 bytes skipped are the tag and the length. Within the entry the names start at 0 and
    // 129 and the contents at 258; each text is cut at its first NUL, since the rest of a field is
    // padding.
    const std::string entry = bytes.substr(at + 8, length);
    found.push_back({entry.substr(0, entry.find('\0')),
                     entry.substr(129, entry.find('\0', 129) - 129),
                     entry.substr(258, entry.find('\0', 258) - 258)});
    at += 8 + length;
    // The length must lead exactly to the closing tag, so a wrong count is found at its own entry
    // and not at a later one.
    EXPECT_EQ(bytes.compare(at, 5, "</ch>"), 0);
    at += 5;
  }
  // The loop ends at the first bytes that aren't <ch>; they have to be the end of the section.
  EXPECT_EQ(bytes.compare(at, 18, "</characteristics>"), 0);
  return found;
}

// A file of format 118 written by the library, with characteristics of the
// host's own put in its (empty) characteristics section, the map's later
// offsets moved by what they add.
void add_characteristics(const fs::path& path, const std::vector<Characteristic>& added) {
  std::string bytes = test_support::read_file(path);
  const std::string empty = "<characteristics></characteristics>";
  const std::size_t at = bytes.find(empty);
  // The file must have come from write_file without notes, because notes would already have put
  // entries in the section.
  ASSERT_NE(at, std::string::npos);
  std::string section = "<characteristics>";
  for (const Characteristic& c : added) {
    // Two name fields of 129 bytes, zero at first. The replacements put in as many bytes as they
    // take out, so the entry stays at 258 as long as the names fit their fields.
    std::string entry(258, '\0');
    entry.replace(0, c.variable.size(), c.variable);
    entry.replace(129, c.name.size(), c.name);
    entry.resize(258);
    // The closing NUL belongs to the contents and is counted in the length.
    entry += c.contents + '\0';
    std::string length(4, '\0');
    for (int k = 0; k < 4; ++k) {
      // The length is stored with its lowest byte first, as little_endian_32 reads it.
      length[static_cast<std::size_t>(k)] = static_cast<char>(entry.size() >> (8 * k));
    }
    section += "<ch>" + length + entry + "</ch>";
  }
  section += "</characteristics>";
  const std::size_t map = bytes.find("<map>") + 5;
  // The map is a list of 14 eight-byte offsets. Part 8 is this section, whose start doesn't move;
  // parts 9 to 13 lie after it and do.
  for (std::size_t part = 9; part < 14; ++part) {
    std::uint64_t offset = 0;
    // The offset is copied in the machine's own byte order, which therefore has to be that of the
    // file.
    std::memcpy(&offset, bytes.data() + map + part * 8, 8);
    // Contents of one character make an entry of 258 + 2 = 260 bytes, so with its tags and length
    // it moves the later parts by 4 + 4 + 260 + 5 = 273.
    offset += section.size() - empty.size();
    std::memcpy(bytes.data() + map + part * 8, &offset, 8);
  }
  // The map comes before this section, so the position found for it would hold either way; the
  // section itself is exchanged last.
  bytes.replace(at, empty.size(), section);
  std::ofstream(path, std::ios::binary) << bytes;
}

// The directory of the files written by the host, given to the compiler as a macro.
const std::string host_files = HOST_FILES_DIR;

// Values with spaces at their end, or of spaces alone, in str# variables of
// the formats the host writes; the library's reader hands them over without
// those spaces.
TEST_F(DtaTest, TrailingSpacesOfStrValuesAreKept) {
  const std::vector<std::string> values = {"AB  ", "  ", "x", " lead", ""};
  for (const long format : {115L, 117L, 118L}) {
    SCOPED_TRACE(format);
    File in;
    // With p = 1 and n = 1 the deviate is 1 whatever the seed, so the expected table can be
    // written out in full.
    std::vector<Cell> ones(values.size(), num(1));
    in.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", ones});
    in.variables.push_back({"n", READSTAT_TYPE_DOUBLE, "", "", "", ones});
    in.variables.push_back({"s", READSTAT_TYPE_STRING, "%6s", "", "", ones, values, 6});
    write_file(dir_ / "in.dta", in, format);
    // A cell with a space at its start or end is quoted, so that the space can be seen and is kept
    // on reading. The x needs no quotes, and the empty string is an empty cell.
    const std::string expected =
        "p,n,s,k\n1,1,\"AB  \",1\n1,1,\"  \",1\n1,1,x,1\n1,1,\" lead\",1\n1,1,,1\n";
    const ProcessRun csv = run("--quiet --seed 3 " + path("in.dta") + " p n k");
    ASSERT_EQ(csv.exit_code, 0) << csv.err;
    EXPECT_EQ(csv.out, expected);
    // Through a .dta output and back.
    const ProcessRun dta =
        run("--quiet --seed 3 -o " + path("out.dta") + " " + path("in.dta") + " p n k");
    ASSERT_EQ(dta.exit_code, 0) << dta.err;
    const ProcessRun back = run("--quiet --seed 3 --replace " + path("out.dta") + " p n k");
    ASSERT_EQ(back.exit_code, 0) << back.err;
    // This run reads what bnlrun wrote, so the spaces must have been kept in the .dta output too
    // and not just in the first reading.
    EXPECT_EQ(back.out, expected);
  }
}

// A file the host wrote with one note of the data: the count stays in
// note0 and the runner's own note is numbered on from it, so that the
// host's notes command lists both.
TEST_F(DtaTest, HostNotesKeepTheirCountInNoteZero) {
  // The variable id serves as both inputs. The deviates don't matter here; the test looks at the
  // characteristics.
  const ProcessRun r =
      run("--quiet --seed 3 -o " + path("out.dta") + " \"" + host_files + "/notes.dta\" id id k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<Characteristic> out = characteristics_118(dir_ / "out.dta");
  // (Leaving out the receipt on k.)
  out.erase(std::remove_if(out.begin(), out.end(), [](const auto& c) { return c.variable == "k"; }),
            out.end());
  // Sorted by name, since the order within the section isn't what is tested. It puts note0, note1
  // and note2 at indexes 0 to 2.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], (Characteristic{"_dta", "note0", "2"}));
  EXPECT_EQ(out[1], (Characteristic{"_dta", "note1",
                                    "Reference: https://github.com/hadley/haven/issues/186"}));
  EXPECT_EQ(out[2].variable, "_dta");
  EXPECT_EQ(out[2].name, "note2");
  // rfind with position 0 tests for a prefix. The rest of the note is left open.
  EXPECT_EQ(out[2].contents.rfind("k: binomial deviates of id and id drawn by bnlrun ", 0), 0u)
      << out[2];

  // Read again, the next note is the third.
  const ProcessRun again =
      run("--quiet --seed 4 -o " + path("again.dta") + " " + path("out.dta") + " id id k2");
  ASSERT_EQ(again.exit_code, 0) << again.err;
  const std::vector<Characteristic> next = characteristics_118(dir_ / "again.dta");
  // The count must be the new one, and the note carrying that number must be there once.
  EXPECT_NE(std::find(next.begin(), next.end(), Characteristic{"_dta", "note0", "3"}), next.end());
  EXPECT_EQ(
      std::count_if(next.begin(), next.end(), [](const auto& c) { return c.name == "note3"; }), 1);
}

// A variable's notes and other characteristics stay on their variable; a
// file with notes but no count (one the library wrote) gets one.
TEST_F(DtaTest, VariableCharacteristicsStayOnTheirVariable) {
  File in;
  in.variables.push_back({"p", READSTAT_TYPE_DOUBLE, "", "", "", {num(0.5), num(0.25)}});
  in.variables.push_back({"n", READSTAT_TYPE_DOUBLE, "", "", "", {num(4), num(8)}});
  write_file(dir_ / "in.dta", in);
  // The variable p has a note and a count, n has a characteristic that isn't a note, and the data
  // have a note without a count. The new note must therefore take its number from the notes that
  // are there, not from a note0.
  const std::vector<Characteristic> host = {{"p", "note1", "from the pilot"},
                                            {"p", "note0", "1"},
                                            {"n", "source", "register"},
                                            {"_dta", "note1", "an older note"}};
  add_characteristics(dir_ / "in.dta", host);
  const ProcessRun r =
      run("--quiet --seed 3 -o " + path("out.dta") + " " + path("in.dta") + " p n k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<Characteristic> out = characteristics_118(dir_ / "out.dta");
  // Then the receipt on k, its eleven characteristics.
  ASSERT_EQ(out.size(), 6u + 11u);
  for (std::size_t i = 0; i < host.size(); ++i) {
    // The four characteristics of the input come first and in their order.
    EXPECT_EQ(out[i], host[i]);
  }
  // One note was found, so the runner's is note2 and the count that is added says 2. With the four
  // before them they make the six of the size check.
  EXPECT_EQ(out[4].name, "note2");
  EXPECT_EQ(out[5], (Characteristic{"_dta", "note0", "2"}));
  for (std::size_t i = 6; i < out.size(); ++i) {
    EXPECT_EQ(out[i].variable, "k");
    // The receipt's names share this prefix, so they can't be mistaken for notes.
    EXPECT_EQ(out[i].name.rfind("rbinomdev_", 0), 0u) << out[i].name;
  }
  // And the data read back as they were.
  const File back = read_file_dta(dir_ / "out.dta");
  ASSERT_EQ(back.variables.size(), 3u);
  // The added section moved the data within the file, so the values are compared to show that the
  // reader still finds them.
  EXPECT_EQ(back.variables[1].cells, in.variables[1].cells);
}

// The command's form on every path to and from a .dta file, streamed
// (.dta to .dta, .dta to CSV, CSV to .dta) or held (a file with a strL): with
// --replace only the selected observations change, those outside the domain
// get a missing result without a draw, and the receipt, written after the
// last row has been counted, counts the deviates drawn and verifies.
TEST_F(DtaTest, CommandsRulesHoldOnEveryPathThroughDta) {
  const std::string csv =
      "id,p,n,g,k\n"
      "1,0.5,4,2,7\n"
      "2,0.5,4,1,7\n"    // not selected: keeps its 7
      "3,0.5,3.5,2,7\n"  // trials not whole
      "4,1.5,4,2,7\n"    // probability above 1
      "5,0.25,20,2,7\n"
      "6,.,4,2,7\n";  // a missing input
  // The same seed and selection for each path, so one set of expected values serves them all.
  const std::string call = "--quiet --seed 5 --replace --if \"g == 2\" ";
  const ProcessRun expected = run(call + "- p n k", csv);
  ASSERT_EQ(expected.exit_code, 0) << expected.err;
  std::vector<Cell> k;
  // Takes k from the reference output: the search starts after the header, and the text after a
  // line's last comma is the result, since k is the last column of this table. A point becomes
  // system missing, anything else a number.
  for (std::size_t at = expected.out.find('\n') + 1; at < expected.out.size();) {
    const std::size_t end = expected.out.find('\n', at);
    const std::string cell =
        expected.out.substr(at, end - at).substr(expected.out.substr(at, end - at).rfind(',') + 1);
    k.push_back(cell == "." ? code('.') : num(std::stod(cell)));
    at = end + 1;
  }
  ASSERT_EQ(k.size(), 6u);
  // The second row has g = 1 and so isn't selected. It shows that --replace leaves the old value
  // alone.
  EXPECT_EQ(k[1], num(7));
  // Rows 3, 4 and 6 are selected but have fractional trials, a probability of 1.5 and a missing
  // probability. Their old 7 must go.
  for (const std::size_t missing : {2, 3, 5}) {
    EXPECT_EQ(k[missing], code('.')) << missing;
  }

  File in;
  const auto column = [](const char* name, std::vector<Cell> cells) {
    return Variable{name, READSTAT_TYPE_DOUBLE, "", "", "", std::move(cells)};
  };
  // The rows of the CSV text above, as variables. The two have to be kept in step, because the
  // results are compared with each other.
  in.variables = {column("id", {num(1), num(2), num(3), num(4), num(5), num(6)}),
                  column("p", {num(0.5), num(0.5), num(0.5), num(1.5), num(0.25), code('.')}),
                  column("n", {num(4), num(4), num(3.5), num(4), num(20), num(4)}),
                  column("g", {num(2), num(1), num(2), num(2), num(2), num(2)}),
                  column("k", std::vector<Cell>(6, num(7)))};
  write_file(dir_ / "in.dta", in);
  File with_strl = in;
  // The strL column makes bnlrun hold the file instead of streaming it. It stands after k, which
  // is why the checks below find k by name and not as the last variable.
  with_strl.variables.push_back({"memo", READSTAT_TYPE_STRING_REF, "", "", "",
                                 std::vector<Cell>(6, num(0)),
                                 std::vector<std::string>(6, std::string(3000, 'm'))});
  write_file(dir_ / "strl.dta", with_strl);
  write("in.csv", csv);

  // .dta to CSV: the same table.
  const ProcessRun to_csv = run(call + path("in.dta") + " p n k");
  ASSERT_EQ(to_csv.exit_code, 0) << to_csv.err;
  EXPECT_EQ(to_csv.out, expected.out);
  for (const auto& [what, input] : std::vector<std::pair<std::string, std::string>>{
           {".dta to .dta", "in.dta"}, {"CSV to .dta", "in.csv"}, {"held", "strl.dta"}}) {
    SCOPED_TRACE(what);
    const ProcessRun r = run(call + "-o " + path("out.dta") + " " + path(input) + " p n k");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const File out = read_file_dta(dir_ / "out.dta");
    ASSERT_NE(find(out, "k"), nullptr);
    EXPECT_EQ(find(out, "k")->cells, k);
    EXPECT_EQ(find(out, "k")->label, "rbinomdev p n if g == 2, seed(5)");
    const std::vector<Characteristic> all = characteristics_118(dir_ / "out.dta");
    // Of the five selected rows three give a missing result, so two deviates were drawn, those of
    // rows 1 and 5.
    EXPECT_NE(std::find(all.begin(), all.end(), Characteristic{"k", "rbinomdev_drawn", "2"}),
              all.end());
    // The verify command checks k against the receipt in the same file, which fails if the counts
    // were written before the rows had been gone through.
    const ProcessRun verified = run("verify " + path("out.dta") + " k");
    EXPECT_EQ(verified.exit_code, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find("5 observations of the call, 2 deviates drawn, 3 missing"),
              std::string::npos)
        << verified.out;
    EXPECT_EQ(verified.out.find("note:"), std::string::npos) << verified.out;
    // Removed so that the next path can't pass on the output of this one.
    fs::remove(dir_ / "out.dta");
  }
  // Without --replace, the existing k is refused on every path, nothing written.
  for (const char* input : {"in.dta", "in.csv", "strl.dta"}) {
    const ProcessRun r = run("--seed 5 -o " + path("out.dta") + " " + path(input) + " p n k");
    EXPECT_EQ(r.exit_code, 2) << input;
    EXPECT_NE(r.err.find("--replace"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.dta")) << input;
  }
}

}  // namespace

namespace {

// A CSV column becomes a double only where every cell reads back as its own
// text; identifiers, codes with leading zeros and numbers written another
// way stay text, as typed.
TEST_F(DtaTest, CsvColumnsStayTextUnlessEveryNumberReadsBack) {
  // 007 would come back as 7, the 20-digit id has more digits than a double holds, and 25.0 and
  // 1e2 would come back as 25 and 100, so these columns stay text. One such cell decides for its
  // whole column: 10115 and 99 are strings too. In gaps an empty cell and .a are missing codes,
  // which don't prevent a number.
  const std::string csv =
      "p,n,zip,id,written,plain,gaps\n"
      "0.5,4,007,12345678901234567891,25.0,1.5,\n"
      "0.5,4,10115,1,1e2,-3,.a\n"
      "0.5,4,99,2,7,0.1,8\n";
  const ProcessRun r = run("--quiet --seed 3 -o " + path("out.dta") + " - p n k", csv);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const File out = read_file_dta(dir_ / "out.dta");
  // An expected column: text says whether it stays a string variable, and strings is compared in
  // that case alone.
  struct Want {
    const char* name;
    bool text;
    std::vector<std::string> strings;
  };
  for (const Want& want : {Want{"zip", true, {"007", "10115", "99"}},
                           Want{"id", true, {"12345678901234567891", "1", "2"}},
                           Want{"written", true, {"25.0", "1e2", "7"}}, Want{"plain", false, {}},
                           Want{"gaps", false, {}}}) {
    const Variable* v = find(out, want.name);
    ASSERT_NE(v, nullptr) << want.name;
    EXPECT_EQ(v->type == READSTAT_TYPE_STRING, want.text) << want.name;
    if (want.text) {
      EXPECT_EQ(v->strings, want.strings) << want.name;
    }
  }
  // The comparison is by bits, so 0.1 has to be read as the nearest double, the one the compiler
  // makes of the literal.
  EXPECT_EQ(find(out, "plain")->cells, (std::vector<Cell>{num(1.5), num(-3), num(0.1)}));
  // An empty cell is system missing in a numeric column, while .a keeps its letter.
  EXPECT_EQ(find(out, "gaps")->cells, (std::vector<Cell>{code('.'), code('a'), num(8)}));
}

}  // namespace

namespace {

// A string of a .dta file ends at its first NUL: a CSV cell holding one is
// refused, naming its line and column, never cut.
TEST_F(DtaTest, NulInTextOnTheWayToDtaIsRefused) {
  // The lengths are given because the literals contain a NUL. It stands once inside the text and
  // once at its end, where a cut would leave no trace in the visible characters.
  for (const std::string& cell : {std::string("a\0b", 3), std::string("end\0", 4)}) {
    const std::string csv = "p,n,name\n0.5,4,x\n0.5,4," + cell + "\n";
    const ProcessRun r = run("--quiet --seed 3 -o " + path("out.dta") + " - p n k", csv);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("standard input, line 3, column 3 (name): "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\\x00"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.dta"));
    // To CSV the bytes are kept.
    const ProcessRun kept = run("--quiet --seed 3 - p n k", csv);
    ASSERT_EQ(kept.exit_code, 0) << kept.err;
    EXPECT_NE(kept.out.find("0.5,4," + cell + ","), std::string::npos);
  }
}

}  // namespace

namespace {

// A file the host wrote (format 117: every numeric type, a string, dates)
// comes back from a .dta output with every value as it was.
TEST_F(DtaTest, HostWrittenFileRoundTrips) {
  // The path goes through the shell's quoting, since the directory's name may contain spaces.
  const std::string types = "\"" + host_files + "/types.dta\"";
  // The variable vint is both p and n; the deviates themselves don't matter, just that the same
  // seed and values give the same table on both paths.
  const ProcessRun direct = run("--quiet --seed 3 " + types + " vint vint k");
  ASSERT_EQ(direct.exit_code, 0) << direct.err;
  const ProcessRun dta =
      run("--quiet --seed 3 -o " + path("out.dta") + " " + types + " vint vint k");
  ASSERT_EQ(dta.exit_code, 0) << dta.err;
  const ProcessRun back = run("--quiet --seed 3 --replace " + path("out.dta") + " vint vint k");
  ASSERT_EQ(back.exit_code, 0) << back.err;
  // The direct CSV and the one made by way of out.dta must be the same text. The second run needs
  // --replace because out.dta already holds k.
  EXPECT_EQ(back.out, direct.out);
  // Makes sure that the table compared really contains the string column, with its comma in
  // quotes.
  EXPECT_NE(direct.out.find("\"Hello, World!\""), std::string::npos) << direct.out;
}

}  // namespace

namespace {

// A double in the shortest form that reads back, as bnlrun writes numbers.
std::string shortest(double value) {
  // Without a precision, to_chars gives the shortest text that reads back as the same double, so
  // the CSV and the .dta file hold identical probabilities. It writes no NUL, hence the string is
  // built up to the returned end.
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A .dta file of many ranges and windows, read a range at a time: the same
// table and draws as the same data given as CSV, to CSV and through a .dta
// output, with the --if and --in selections.
TEST_F(DtaTest, LongFileReadARangeAtATimeMatchesTheCsvPath) {
  constexpr std::size_t rows = 70000;
  File in;
  Variable p{"p", READSTAT_TYPE_DOUBLE, "", "", "", {}};
  Variable n{"n", READSTAT_TYPE_INT16, "", "", "", {}};
  Variable use{"use", READSTAT_TYPE_INT8, "", "", "", {}};
  Variable s{"s", READSTAT_TYPE_STRING, "%5s", "", "", {}, {}, 5};
  // In quotes where a .dta file's strings written to CSV need them (a
  // space at the end), as a CSV file's own cells keep theirs.
  std::string csv = "p,n,use,s\n";
  for (std::size_t r = 0; r < rows; ++r) {
    const double probability = static_cast<double>(r % 1000) / 1000.0;
    // A text is at most "r999", four characters, so it fits the str5 variable. Each seventh row
    // ends in spaces, so the quoting rule is exercised throughout the file.
    const std::string text = r % 7 == 0 ? "x  " : "r" + std::to_string(r % 1000);
    // The periods 97, 150, 5 and 7 differ from one another, so missing inputs, selection and text
    // fall together in changing ways along the file. Row r = 97, for example, is .a,97,1,r97 in
    // the CSV.
    p.cells.push_back(r % 97 == 0 ? code('a') : num(probability));
    n.cells.push_back(num(static_cast<double>(r % 150)));
    use.cells.push_back(num(static_cast<double>(r % 5 != 0)));
    s.cells.push_back(num(0));
    s.strings.push_back(text);
    // The same row as text. It must follow the rules bnlrun uses for its own CSV output, since the
    // two tables are compared character by character.
    csv += (r % 97 == 0 ? std::string(".a") : shortest(probability)) + "," +
           std::to_string(r % 150) + "," + std::to_string(r % 5 != 0) + "," +
           (r % 7 == 0 ? "\"" + text + "\"" : text) + "\n";
  }
  in.variables = {p, n, use, s};
  write_file(dir_ / "in.dta", in);
  write(std::string("in.csv"), csv);
  // The selection starts after the first rows and ends before the last, so rows at both ends are
  // passed through without a draw, and --if leaves out each fifth row in between.
  const std::string call = "--quiet --seed 9 --if use --in 5/69990 ";
  const ProcessRun from_csv = run(call + path("in.csv") + " p n k");
  ASSERT_EQ(from_csv.exit_code, 0) << from_csv.err;
  const ProcessRun from_dta = run(call + path("in.dta") + " p n k");
  ASSERT_EQ(from_dta.exit_code, 0) << from_dta.err;
  // EXPECT_TRUE on the comparison, because EXPECT_EQ would print two tables of 70000 rows when
  // they differ.
  EXPECT_TRUE(from_dta.out == from_csv.out);
  const ProcessRun to_dta = run(call + "-o " + path("out.dta") + " " + path("in.dta") + " p n k");
  ASSERT_EQ(to_dta.exit_code, 0) << to_dta.err;
  const ProcessRun back = run("--quiet --seed 9 --in 1/1 " + path("out.dta") + " p n k2");
  ASSERT_EQ(back.exit_code, 0) << back.err;
  std::string expected = from_csv.out;
  // The same table with one more column, k2, drawn for the first row only.
  std::string got;
  std::istringstream lines(back.out);
  for (std::string line; std::getline(lines, line);) {
    // Cuts each line, the header too, at its last comma, which takes k2 away. The deviate has no
    // comma or quotes, so the last comma is the one before it.
    got += line.substr(0, line.rfind(',')) + "\n";
  }
  EXPECT_TRUE(got == expected);
}

}  // namespace
