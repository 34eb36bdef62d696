// The derivation of every constant table of exp, log and tan with 600-bit
// MPFR, and the text of the files that hold them (exp_tables.h,
// log_tables.h, tan_tables.h). make_tables writes the files; the tests
// compare each derived word with the compiled tables. Build-time tool only:
// the library itself never links MPFR.
#ifndef BNLDEV_DEVIATES_MATHS_TABLE_MAKER_H
#define BNLDEV_DEVIATES_MATHS_TABLE_MAKER_H

#include <string>
#include <vector>

namespace table_maker {

struct Table {
  enum class Kind {
    rows,    // name[n][3]: each value as a triple-double row {h, m, l}
    column,  // name[n]: one double each
    split,   // name1, name2, ...: one value as a sum of short words
    scalar,  // name: one double
  };
  Kind kind;
  std::string name;
  std::vector<std::string> comment;  // the lines of its comment, without "// "
  std::vector<double> words;         // row by row
  std::string remainder;             // split: the value less its words, "%.3Re"
};

struct File {
  std::string name;   // e.g. "exp_tables.h"
  std::string guard;  // include guard
  std::vector<Table> tables;
};

// Every table file, in the order they are written.
std::vector<File> derive();

// The complete text of a table file.
std::string render(const File& file);

}  // namespace table_maker

#endif
