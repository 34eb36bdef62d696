// The constant tables of exp, log and tan against their derivation: every
// word of every table as compiled into the library is re-derived with
// 600-bit MPFR, and the generator, run as built, rewrites the committed
// table files byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "double_bits.h"
#include "maths/exp_bracket_tables.h"
#include "maths/exp_tables.h"
#include "maths/log_tables.h"
#include "maths/tan_bracket_tables.h"
#include "maths/tan_tables.h"
#include "scratch_directory.h"
#include "table_maker.h"
#include "text_difference.h"

namespace {

namespace t = deviates::maths::tables;

// A borrowed, flat view of one table, so that tables of every shape go through the same loop. It
// owns nothing: the words must outlive it. `row_length` only serves to name a word in a failure
// message.
struct Compiled {
  const double* words;
  std::size_t count;
  std::size_t row_length;
};

// A two-dimensional array lies row after row in memory, so word i of the view is row i / M, column
// i % M.
template <std::size_t N, std::size_t M>
Compiled of(const double (&table)[N][M]) {
  return {&table[0][0], N * M, M};
}
template <std::size_t N>
Compiled of(const double (&table)[N]) {
  return {table, N, 1};
}

// The split constants as the code uses them, word by word.
const double ln2_over_4096[] = {t::kLn2Over4096_1, t::kLn2Over4096_2, t::kLn2Over4096_3,
                                t::kLn2Over4096_4, t::kLn2Over4096_5};
// The order matters here: element i is reported under the suffix i + 1, and is compared with word
// i of the derived split.
const double ln2[] = {t::kLn2_1, t::kLn2_2, t::kLn2_3, t::kLn2_4};
const double pi_over_2[] = {t::kPiOver2_1, t::kPiOver2_2, t::kPiOver2_3,
                            t::kPiOver2_4, t::kPiOver2_5, t::kPiOver2_6};
const double pi_over_2_bracket[] = {t::kPiOver2Bracket_1, t::kPiOver2Bracket_2,
                                    t::kPiOver2Bracket_3};
const double ln2_over_64[] = {t::kLn2Over64_1, t::kLn2Over64_2};

// The keys must match the names `table_maker::derive()` gives. A split constant is listed under
// its common prefix, underscore included, to which `word_name` adds the number of the word.
const std::map<std::string, Compiled>& compiled() {
  // Built once and returned by reference, so that iterators from separate calls belong to the same
  // map and can be compared.
  static const std::map<std::string, Compiled> tables = {
      {"kExpT1", of(t::kExpT1)},
      {"kExpT2", of(t::kExpT2)},
      {"kInvFact", of(t::kInvFact)},
      {"kLn2Over4096_", of(ln2_over_4096)},
      {"k4096OverLn2", {&t::k4096OverLn2, 1, 1}},
      {"kLogCoef", of(t::kLogCoef)},
      {"kLogC", of(t::kLogC)},
      {"kLogT", of(t::kLogT)},
      {"kLn2_", of(ln2)},
      {"kTanT", of(t::kTanT)},
      {"kTanCoef", of(t::kTanCoef)},
      {"kPiOver2_", of(pi_over_2)},
      {"kTwoOverPi", {&t::kTwoOverPi, 1, 1}},
      {"kTanBracketT", of(t::kTanBracketT)},
      {"kPiOver2Bracket_", of(pi_over_2_bracket)},
      {"kExpBracketT", of(t::kExpBracketT)},
      {"kLn2Over64_", of(ln2_over_64)},
      {"k64OverLn2", {&t::k64OverLn2, 1, 1}},
  };
  return tables;
}

using test_support::bits;

// Turns a flat index back into the name used in the source: with rows of 3 words, index 7 becomes
// [2][1], and index 0 of kLn2_ becomes kLn2_1.
std::string word_name(const table_maker::Table& table, std::size_t index, std::size_t row_length) {
  using Kind = table_maker::Table::Kind;
  switch (table.kind) {
    case Kind::rows:
      return table.name + "[" + std::to_string(index / row_length) + "][" +
             std::to_string(index % row_length) + "]";
    case Kind::column:
      return table.name + "[" + std::to_string(index) + "]";
    case Kind::split:
      return table.name + std::to_string(index + 1);
    case Kind::scalar:
      break;
  }
  return table.name;
}

TEST(MathsTables, EveryCompiledWordIsItsDerivation) {
  std::size_t tables = 0;
  std::size_t words = 0;
  for (const table_maker::File& file : table_maker::derive()) {
    for (const table_maker::Table& table : file.tables) {
      const auto found = compiled().find(table.name);
      // Must stop the test here, since the next line dereferences the iterator.
      ASSERT_NE(found, compiled().end()) << table.name << " is derived but not checked here";
      const Compiled& c = found->second;
      // Equal lengths are required before the loop, which reads both arrays with one index.
      ASSERT_EQ(c.count, table.words.size()) << table.name;
      ++tables;
      for (std::size_t i = 0; i < c.count; ++i) {
        ++words;
        char message[160];
        std::snprintf(message, sizeof message, "%s is %a, derived %a",
                      word_name(table, i, c.row_length).c_str(), c.words[i], table.words[i]);
        // Comparing bits tells +0 from -0, which == would not.
        EXPECT_TRUE(bits(c.words[i]) == bits(table.words[i])) << message;
      }
    }
  }
  // The lookup above catches a derived table with no entry in the map; this count catches an entry
  // that nothing derives.
  EXPECT_EQ(tables, compiled().size());
  // A fixed total, so that a table that changes size in the library and the derivation alike still
  // shows up.
  EXPECT_EQ(words, 4929u + 272u);
}

// Binary mode keeps line endings as they are, for a comparison byte for byte. A file that cannot
// be opened gives an empty string.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MathsTables, GeneratorRewritesTheCommittedFiles) {
  const std::filesystem::path dir = make_scratch_directory("bnldev-maths-tables-");
  // Both paths are quoted because the command goes through the shell, which would split them at
  // spaces.
  const std::string command = std::string("\"") + MAKE_TABLES_FILE + "\" \"" + dir.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"exp_tables.h", "log_tables.h", "tan_tables.h", "tan_bracket_tables.h",
                           "exp_bracket_tables.h"}) {
    const std::string committed = contents(std::filesystem::path(MATHS_SOURCE_DIR) / name);
    const std::string generated = contents(dir / name);
    // Catches a file the generator did not write, which reads as empty.
    ASSERT_FALSE(generated.empty()) << name;
    // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps both whole files out of the
    // failure message, leaving the first difference.
    EXPECT_TRUE(committed == generated) << name << " differs from the generator's output, "
                                        << test_support::first_difference(committed, generated);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
