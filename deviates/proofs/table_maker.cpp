#include "table_maker.h"

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bit_cast.h"

namespace table_maker {
namespace {

constexpr mpfr_prec_t kPrecision = 600;

// A 600-bit MPFR number with the lifetime of a C++ object.
class Big {
 public:
  Big() { mpfr_init2(v_, kPrecision); }
  ~Big() { mpfr_clear(v_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

double from_bits(std::uint64_t u) { return deviates::bit_cast<double>(u); }

// v as a triple-double: h = RN(v), m = RN(v - h), l = RN(v - h - m). The
// subtractions are exact at 600 bits.
void append_row(std::vector<double>& words, mpfr_ptr v) {
  Big rest;
  mpfr_set(rest.get(), v, MPFR_RNDN);
  for (int i = 0; i < 3; ++i) {
    const double w = mpfr_get_d(rest.get(), MPFR_RNDN);
    words.push_back(w);
    mpfr_sub_d(rest.get(), rest.get(), w, MPFR_RNDN);
  }
}

// v as words of the given widths in bits, each the rest left by the words
// before it rounded to nearest to its width; the remainder is what the last
// word leaves.
Table split(const std::string& name, std::vector<std::string> comment, mpfr_ptr v,
            const std::vector<int>& widths) {
  Table t{Table::Kind::split, name, std::move(comment), {}, {}};
  Big rest;
  mpfr_set(rest.get(), v, MPFR_RNDN);
  for (const int width : widths) {
    mpfr_t word;
    mpfr_init2(word, width);
    mpfr_set(word, rest.get(), MPFR_RNDN);
    const double w = mpfr_get_d(word, MPFR_RNDN);  // exact: width <= 53
    mpfr_clear(word);
    t.words.push_back(w);
    mpfr_sub_d(rest.get(), rest.get(), w, MPFR_RNDN);
  }
  char text[64];
  mpfr_snprintf(text, sizeof text, "%.3Re", rest.get());
  t.remainder = text;
  return t;
}

Table scalar(const std::string& name, std::vector<std::string> comment, mpfr_ptr v) {
  return {Table::Kind::scalar, name, std::move(comment), {mpfr_get_d(v, MPFR_RNDN)}, {}};
}

Table rows(const std::string& name, std::vector<std::string> comment) {
  return {Table::Kind::rows, name, std::move(comment), {}, {}};
}

File exp_tables() {
  File file{"exp_tables.h", "BNLDEV_DEVIATES_MATHS_EXP_TABLES_H", {}};
  Big v;
  Table t1 = rows("kExpT1", {"kExpT1[i] = 2^(i/64), i = 0..63."});
  Table t2 = rows("kExpT2", {"kExpT2[i] = 2^(i/4096), i = 0..63."});
  for (int i = 0; i < 64; ++i) {
    mpfr_set_si(v.get(), i, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 64, MPFR_RNDN);  // exact
    mpfr_exp2(v.get(), v.get(), MPFR_RNDN);
    append_row(t1.words, v.get());
    mpfr_set_si(v.get(), i, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 4096, MPFR_RNDN);  // exact
    mpfr_exp2(v.get(), v.get(), MPFR_RNDN);
    append_row(t2.words, v.get());
  }
  Table fact = rows("kInvFact", {"kInvFact[n] = 1/n!, n = 0..11: the Taylor coefficients of exp."});
  for (unsigned n = 0; n < 12; ++n) {
    mpfr_fac_ui(v.get(), n, MPFR_RNDN);  // exact
    mpfr_ui_div(v.get(), 1, v.get(), MPFR_RNDN);
    append_row(fact.words, v.get());
  }
  file.tables = {std::move(t1), std::move(t2), std::move(fact)};
  Big ln2;
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  mpfr_div_ui(v.get(), ln2.get(), 4096, MPFR_RNDN);
  file.tables.push_back(split("kLn2Over4096_",
                              {"ln2/4096 in four words of 30 bits and a last one of 53."}, v.get(),
                              {30, 30, 30, 30, 53}));
  mpfr_ui_div(v.get(), 4096, ln2.get(), MPFR_RNDN);
  file.tables.push_back(
      scalar("k4096OverLn2",
             {"RN(4096/ln2): the multiplier that gives the reduction its integer k."}, v.get()));
  return file;
}

File log_tables() {
  File file{"log_tables.h", "BNLDEV_DEVIATES_MATHS_LOG_TABLES_H", {}};
  Big v;
  Table coef = rows("kLogCoef", {"kLogCoef[n] = (-1)^(n+1)/n, n = 0..15 (row 0 is 0): the Taylor",
                                 "coefficients of log1p."});
  for (int n = 0; n < 16; ++n) {
    if (n == 0) {
      mpfr_set_zero(v.get(), 1);
    } else {
      mpfr_set_si(v.get(), n % 2 == 1 ? 1 : -1, MPFR_RNDN);
      mpfr_div_si(v.get(), v.get(), n, MPFR_RNDN);
    }
    append_row(coef.words, v.get());
  }
  // Interval i of the reduction holds the m whose bit patterns run from
  // kLogOff + i 2^42 up to the next; interval 600 holds 1.
  const std::uint64_t offset = 0x3fe69e0000000000ULL;
  Table c{Table::Kind::column,
          "kLogC",
          {"kLogC[i] = RN(1/mid(i)), mid(i) the midpoint of interval i of the",
           "reduction (m from the bit pattern kLogOff + i 2^42 up to the next), and",
           "kLogC[600] = 1 for the interval around 1."},
          {},
          {}};
  Table t = rows("kLogT", {"kLogT[i] = -log(kLogC[i]), i = 0..1023."});
  Big mid, lc;
  for (std::uint64_t i = 0; i < 1024; ++i) {
    double ci = 1.0;
    if (i != 600) {
      mpfr_set_d(mid.get(), from_bits(offset + (i << 42)), MPFR_RNDN);
      mpfr_add_d(mid.get(), mid.get(), from_bits(offset + ((i + 1) << 42)), MPFR_RNDN);
      mpfr_div_2ui(mid.get(), mid.get(), 1, MPFR_RNDN);  // exact
      mpfr_t r;
      mpfr_init2(r, 53);
      mpfr_ui_div(r, 1, mid.get(), MPFR_RNDN);  // correctly rounded to a double
      ci = mpfr_get_d(r, MPFR_RNDN);
      mpfr_clear(r);
    }
    c.words.push_back(ci);
    mpfr_set_d(lc.get(), ci, MPFR_RNDN);
    mpfr_log(lc.get(), lc.get(), MPFR_RNDN);
    mpfr_neg(lc.get(), lc.get(), MPFR_RNDN);
    if (mpfr_zero_p(lc.get())) mpfr_set_zero(lc.get(), 1);  // +0, not -log(1) = -0
    append_row(t.words, lc.get());
  }
  file.tables = {std::move(coef), std::move(c), std::move(t)};
  mpfr_const_log2(v.get(), MPFR_RNDN);
  file.tables.push_back(split("kLn2_", {"ln2 in three words of 42 bits and a last one of 53."},
                              v.get(), {42, 42, 42, 53}));
  return file;
}

// The Taylor coefficients of tan, exactly: tan' = 1 + tan^2 gives
// (k + 1) a[k + 1] = [k == 0] + sum over i + j = k of a[i] a[j].
void tan_coefficients(int count, Table& table) {
  const int terms = 2 * count + 1;
  std::vector<mpq_t> a(terms + 1);
  for (auto& q : a) mpq_init(q);
  mpq_t sum, product;
  mpq_inits(sum, product, static_cast<mpq_ptr>(nullptr));
  mpq_set_ui(a[1], 1, 1);
  for (int k = 1; k + 1 <= terms; ++k) {
    mpq_set_ui(sum, 0, 1);
    for (int i = 1; i < k; ++i) {
      mpq_mul(product, a[i], a[k - i]);
      mpq_add(sum, sum, product);
    }
    mpq_set_ui(product, static_cast<unsigned long>(k + 1), 1);
    mpq_div(a[k + 1], sum, product);
  }
  Big v;
  for (int n = 0; n < count; ++n) {
    mpfr_set_q(v.get(), a[2 * n + 1], MPFR_RNDN);
    append_row(table.words, v.get());
  }
  mpq_clears(sum, product, static_cast<mpq_ptr>(nullptr));
  for (auto& q : a) mpq_clear(q);
}

File tan_tables() {
  File file{"tan_tables.h", "BNLDEV_DEVIATES_MATHS_TAN_TABLES_H", {}};
  Big v;
  Table t = rows("kTanT", {"kTanT[j] = tan(j/128), j = 0..103."});
  for (int j = 0; j < 104; ++j) {
    mpfr_set_si(v.get(), j, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 128, MPFR_RNDN);  // exact
    mpfr_tan(v.get(), v.get(), MPFR_RNDN);
    append_row(t.words, v.get());
  }
  Table coef =
      rows("kTanCoef",
           {"kTanCoef[n]: the coefficient of t^(2n+1) in the Taylor series of tan,", "n = 0..11."});
  tan_coefficients(12, coef);
  file.tables = {std::move(t), std::move(coef)};
  Big pi;
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_div_2ui(v.get(), pi.get(), 1, MPFR_RNDN);
  file.tables.push_back(split("kPiOver2_", {"pi/2 in five words of 33 bits and a last one of 53."},
                              v.get(), {33, 33, 33, 33, 33, 53}));
  mpfr_ui_div(v.get(), 2, pi.get(), MPFR_RNDN);
  file.tables.push_back(scalar(
      "kTwoOverPi", {"RN(2/pi): the multiplier that gives the reduction its integer k."}, v.get()));
  return file;
}

// The tables of the cheap, bracketed tan and exp of the rejection method
// (tan_bracket.h, exp_bracket.h): single doubles, rounded to nearest.
File tan_bracket_tables() {
  File file{"tan_bracket_tables.h", "BNLDEV_DEVIATES_MATHS_TAN_BRACKET_TABLES_H", {}};
  Big v;
  Table t{Table::Kind::column,
          "kTanBracketT",
          {"kTanBracketT[j] = RN(tan(j/256)), j = 0..201 (201/256 > pi/4)."},
          {},
          {}};
  for (int j = 0; j <= 201; ++j) {
    mpfr_set_si(v.get(), j, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 256, MPFR_RNDN);  // exact
    mpfr_tan(v.get(), v.get(), MPFR_RNDN);
    t.words.push_back(mpfr_get_d(v.get(), MPFR_RNDN));
  }
  file.tables = {std::move(t)};
  Big pi;
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_div_2ui(v.get(), pi.get(), 1, MPFR_RNDN);
  file.tables.push_back(
      split("kPiOver2Bracket_", {"pi/2 in three words of 53 bits."}, v.get(), {53, 53, 53}));
  return file;
}

File exp_bracket_tables() {
  File file{"exp_bracket_tables.h", "BNLDEV_DEVIATES_MATHS_EXP_BRACKET_TABLES_H", {}};
  Big v;
  Table t{
      Table::Kind::column, "kExpBracketT", {"kExpBracketT[j] = RN(2^(j/64)), j = 0..63."}, {}, {}};
  for (int j = 0; j < 64; ++j) {
    mpfr_set_si(v.get(), j, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 64, MPFR_RNDN);  // exact
    mpfr_exp2(v.get(), v.get(), MPFR_RNDN);
    t.words.push_back(mpfr_get_d(v.get(), MPFR_RNDN));
  }
  file.tables = {std::move(t)};
  Big ln2;
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  mpfr_div_ui(v.get(), ln2.get(), 64, MPFR_RNDN);
  file.tables.push_back(split("kLn2Over64_", {"ln2/64 in a word of 37 bits and a last one of 53."},
                              v.get(), {37, 53}));
  mpfr_ui_div(v.get(), 64, ln2.get(), MPFR_RNDN);
  file.tables.push_back(
      scalar("k64OverLn2", {"RN(64/ln2): the multiplier that gives the reduction its integer k."},
             v.get()));
  return file;
}

std::string hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

const char kHeader[] =
    "// Generated by make_tables.cpp (600-bit MPFR); do not edit. Remade with\n"
    "//   cmake --build <build> --target maths_tables\n"
    "// which writes this file into deviates/maths/; the maths_tables_test\n"
    "// re-derives every word and compares the generator's output with this file.\n"
    "//\n"
    "// A row {h, m, l} holds a value v rounded to nearest as a triple-double:\n"
    "// h = RN(v), m = RN(v - h), l = RN(v - h - m), so |v - (h + m + l)| <=\n"
    "// 2^-159 |v|. A split constant k..._1, k..._2, ... holds v as a sum of\n"
    "// words, each the value left by the words before it rounded to nearest to\n"
    "// the width given; all but the last are short enough that their products\n"
    "// with the integer multiplier of the reduction are exact.\n";

}  // namespace

std::vector<File> derive() {
  std::vector<File> files;
  files.push_back(exp_tables());
  files.push_back(log_tables());
  files.push_back(tan_tables());
  files.push_back(tan_bracket_tables());
  files.push_back(exp_bracket_tables());
  mpfr_free_cache();
  return files;
}

std::string render(const File& file) {
  std::string s = kHeader;
  s += "#ifndef " + file.guard + "\n#define " + file.guard +
       "\n\nnamespace deviates::maths::tables {\n\n";
  bool first = true;
  for (const Table& t : file.tables) {
    if (!first) s += "\n";
    first = false;
    for (const auto& line : t.comment) s += "// " + line + "\n";
    switch (t.kind) {
      case Table::Kind::rows:
        s += "inline constexpr double " + t.name + "[" + std::to_string(t.words.size() / 3) +
             "][3] = {\n";
        for (std::size_t i = 0; i < t.words.size(); i += 3) {
          s += "    {" + hex(t.words[i]) + ", " + hex(t.words[i + 1]) + ", " + hex(t.words[i + 2]) +
               "},\n";
        }
        s += "};\n";
        break;
      case Table::Kind::column:
        s += "inline constexpr double " + t.name + "[" + std::to_string(t.words.size()) + "] = {\n";
        for (const double w : t.words) s += "    " + hex(w) + ",\n";
        s += "};\n";
        break;
      case Table::Kind::split:
        for (std::size_t i = 0; i < t.words.size(); ++i) {
          s += "inline constexpr double " + t.name + std::to_string(i + 1) + " = " +
               hex(t.words[i]) + ";\n";
        }
        s += "// remainder " + t.remainder + "\n";
        break;
      case Table::Kind::scalar:
        s += "inline constexpr double " + t.name + " = " + hex(t.words[0]) + ";\n";
        break;
    }
  }
  s += "\n}  // namespace deviates::maths::tables\n\n#endif\n";
  return s;
}

}  // namespace table_maker
