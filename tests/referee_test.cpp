// bnlrun as a referee uses it: the call of the rbinomdev command (its domain
// rule, refusals, warnings and counts), conditions as the host writes them,
// and a study's variable redrawn from its receipt.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner_process.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;
using test_support::read_file;

const std::string ten = "\"" + std::string(EXAMPLES_DIR) + "/ten.csv\" p n k";

class RefereeTest : public test_support::RunnerProcessTest {
 protected:
  // The cells of one column of a CSV text without quoted fields.
  static std::vector<std::string> column(const std::string& csv, const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < csv.size()) {
      const std::size_t end = csv.find('\n', at);
      const std::string line = csv.substr(at, end - at);
      std::vector<std::string> cells;
      std::size_t from = 0;
      while (true) {
        const std::size_t comma = line.find(',', from);
        cells.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      rows.push_back(cells);
      at = end == std::string::npos ? csv.size() : end + 1;
    }
    std::vector<std::string> values;
    if (rows.empty()) return values;
    std::size_t index = 0;
    while (index < rows[0].size() && rows[0][index] != name) ++index;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      values.push_back(index < rows[r].size() ? rows[r][index] : "?");
    }
    return values;
  }

  static std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
      text += (text.empty() ? "" : " ") + value;
    }
    return text;
  }
};

// A flag in front of --arg with a negative value was taken for a misused
// option: the check skipped the token after every option, flags included.
TEST_F(RefereeTest, AFlagBeforeANegativeArgIsNotAValue) {
  const ProcessRun reference = run("--arg -12 --quiet " + ten);
  ASSERT_EQ(reference.exit_code, 0) << reference.err;
  for (const std::string options : {"--quiet --arg -12", "-q --arg -12", "--force --arg -12",
                                    "--replace -q --arg -12 --force"}) {
    const ProcessRun r = run(options + " " + ten);
    EXPECT_EQ(r.exit_code, 0) << options << ": " << r.err;
    EXPECT_EQ(r.out, reference.out) << options;
  }
}

// Every kind of observation the command leaves out of the plug-in call gets
// a missing result and leaves the generator where it was: the other
// observations get the deviates of a call over them alone.
TEST_F(RefereeTest, OutOfDomainObservationsGetMissingAndDoNotMoveTheGenerator) {
  const std::string inside = "0.3,10\n0.7,25\n0.5,100\n0.2,24\n";
  const std::string study =
      "p,n\n"
      "0.3,10\n"
      "-0.1,10\n"         // probability below 0
      "0.7,25\n"          // (a second row of the four)
      "25,10\n"           // a percentage
      "0.3,-2\n"          // negative trials
      "0.3,3.9\n"         // trials not whole
      "0.3,2147483648\n"  // 2^31 trials
      ".,10\n"            // missing inputs
      "0.3,.a\n"
      "0.5,100\n"
      "0.2,24\n";
  const ProcessRun only = run("--arg 12 - p n k", "p,n\n" + inside);
  ASSERT_EQ(only.exit_code, 0) << only.err;
  const ProcessRun r = run("--seed 12 - p n k", study);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> k = column(r.out, "k");
  const std::vector<std::string> expected = column(only.out, "k");
  ASSERT_EQ(k.size(), 11u) << r.out;
  EXPECT_EQ(joined({k[0], k[2], k[9], k[10]}), joined(expected));
  EXPECT_EQ(joined({k[1], k[3], k[4], k[5], k[6], k[7], k[8]}), ". . . . . . .");
  EXPECT_EQ(r.err,
            "note: 1 probability below 0; result missing\n"
            "note: 1 probability above 1; result missing (a percentage such as 25 must be given "
            "as 0.25)\n"
            "note: 1 negative number of trials; result missing\n"
            "note: 1 number of trials not whole; result missing\n"
            "note: 1 number of trials of 2147483648 or more; result missing\n"
            "bnlrun: 4 deviates drawn, 7 missing (seed 12, default methods)\n");
  // --quiet leaves out the notes and the counts.
  const ProcessRun quiet = run("--seed 12 --quiet - p n k", study);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, r.out);
  // The plug-in's own form draws for them, and says what the command does.
  const ProcessRun plugin = run("--arg 12 - p n k", study);
  EXPECT_EQ(plugin.exit_code, 0);
  EXPECT_NE(plugin.err.find("note: 5 observations outside rbinomdev's domain"), std::string::npos)
      << plugin.err;
}

TEST_F(RefereeTest, SwappedInputsAreWarnedOf) {
  const std::string warning = "warning: every number of trials in n lies between 0 and 1";
  struct Case {
    const char* what;
    std::string csv;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"counts as probabilities", "p,n\n10,0.3\n20,0.5\n", true},
      {"whole probabilities, fractional counts", "p,n\n1,0.3\n0,0.5\n", true},
      {"probabilities and counts", "p,n\n0.3,10\n0.5,1\n", false},
      {"small counts, probabilities", "p,n\n0.3,1\n0.5,0\n", false},
  };
  for (const Case& c : cases) {
    for (const std::string form : {"--seed 3", "--arg 3"}) {
      const ProcessRun r = run(form + " - p n k", c.csv);
      EXPECT_EQ(r.exit_code, 0) << c.what << ": " << r.err;
      EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warned)
          << c.what << ", " << form << ": " << r.err;
    }
  }
  const ProcessRun r = run("--seed 3 --quiet - p n k", cases[0].csv);
  EXPECT_EQ(r.err,
            "warning: every number of trials in n lies between 0 and 1, and p does not look like "
            "probabilities.\n"
            "  bnlrun takes the probability first: bnlrun DATA PVAR NVAR RESULT, the reverse of "
            "rbinomial(n, p).\n"
            "  Did you mean PVAR n and NVAR p?\n");
}

TEST_F(RefereeTest, AnExistingResultNeedsReplaceAndThenOnlySelectedObservationsChange) {
  const std::string study = "id,p,n,g\n1,0.5,4,1\n2,0.5,4,2\n3,0.5,3.5,2\n4,0.5,4,1\n";
  for (const std::string form : {"--seed 5", "--arg 5"}) {
    const ProcessRun r = run(form + " -o " + path("out.csv") + " - p n id", study);
    EXPECT_EQ(r.exit_code, 2) << form;
    EXPECT_NE(r.err.find("RESULT id is a column of standard input; --replace"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
  }
  const ProcessRun drawn = run("--seed 5 --if \"g == 2\" - p n k", study);
  const ProcessRun r = run("--seed 5 --replace --if \"g == 2\" - p n id", study);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Rows 1 and 4 keep their id, row 3 (3.5 trials) becomes missing.
  const std::vector<std::string> k = column(drawn.out, "k");
  EXPECT_EQ(joined(column(r.out, "id")), "1 " + k[1] + " . 4");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "id,p,n,g");
}

TEST_F(RefereeTest, StreamAndAccurateAreTheCommandsOptions) {
  // The command's own self-test: seed 12, stream 1000 on the ten
  // observations, and the accurate methods, 3.9 trials left out.
  struct Case {
    std::string options;
    std::string expected;
    std::string summary;
  };
  const std::vector<Case> cases = {
      {"--seed 12 --stream 1000", "5 21 45 0 892 5 2 7 . .",
       "bnlrun: 8 deviates drawn, 2 missing (seed 12, stream 1000 (its seed 1267389579), "
       "default methods)\n"},
      {"--seed 12 --accurate", "3 19 49 0 893 4 1 7 . .",
       "bnlrun: 8 deviates drawn, 2 missing (seed 12, accurate methods)\n"},
      {"--seed 12 --stream 0", "5 15 50 2 896 5 0 7 . .",
       "bnlrun: 8 deviates drawn, 2 missing (seed 12, stream 0 (its seed 12), default "
       "methods)\n"},
  };
  for (const Case& c : cases) {
    const ProcessRun r = run(c.options + " " + ten);
    ASSERT_EQ(r.exit_code, 0) << c.options << ": " << r.err;
    EXPECT_EQ(joined(column(r.out, "k")), c.expected) << c.options;
    EXPECT_EQ(r.err.substr(r.err.find("bnlrun:")), c.summary) << c.options;
  }
  for (const auto& [options, message] : std::vector<std::pair<std::string, std::string>>{
           {"--stream 3", "--stream needs --seed"},
           {"--accurate", "--accurate needs --seed"},
           {"--seed 12 --stream 1001", "the stream is a whole number from 0 to 1000"},
           {"--seed 12 --stream -1", "the stream is a whole number from 0 to 1000"},
           {"--seed 12 --stream 1e2", "the stream is a whole number from 0 to 1000"},
           {"--seed 12 --arg 3 --stream 3", "--stream belongs to the command's form"},
           {"--arg 12 --accurate", "--accurate belongs to the command's form"},
       }) {
    const ProcessRun r = run(options + " " + ten);
    EXPECT_EQ(r.exit_code, 2) << options;
    EXPECT_NE(r.err.find(message), std::string::npos) << options << ": " << r.err;
    EXPECT_EQ(r.out, "") << options;
  }
}

// A call that needs more of the generator than its stream holds is refused
// with nothing written: 87,382 observations of 24 trials take 40 steps more
// than 2,097,152.
TEST_F(RefereeTest, AStreamTooShortForTheCallIsRefused) {
  std::string study = "p,n\n";
  for (int r = 0; r < 87382; ++r) {
    study += "0.5,24\n";
  }
  write("study.csv", study);
  // Known once every row has passed the call, also where a .dta output
  // holds its rows back for the receipt: nothing is written.
  std::vector<std::string> outputs = {"out.csv"};
  if (BNLRUN_HAVE_READSTAT) {
    outputs.push_back("out.dta");
  }
  for (const std::string& output : outputs) {
    const ProcessRun r =
        run("--seed 12 --stream 4 -o " + path(output) + " " + path("study.csv") + " p n k");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("--stream 4 holds 2097152 steps of the generator; this call needs at "
                         "least 2097208 and would run into stream 5"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / output));
  }
  // One observation fewer fits.
  study.resize(study.size() - std::strlen("0.5,24\n") * 3);
  write("study.csv", study);
  EXPECT_EQ(run("--seed 12 --stream 4 -q " + path("study.csv") + " p n k").exit_code, 0);
}

// Conditions as the host evaluates them: missing values compare greater
// than every number, a missing value is true, arithmetic with one is
// missing.
TEST_F(RefereeTest, ConditionsSelectAsTheHostsIf) {
  // p and n give 0 where the call draws, so k shows the selection.
  const std::string study =
      "id,g,x,p,n\n"
      "1,1,0.25,0.5,0\n"
      "2,2,.,0.5,0\n"
      "3,2,0.75,0.5,0\n"
      "4,.a,-1,0.5,0\n"
      "5,3,.z,0.5,0\n";
  struct Case {
    const char* condition;
    const char* selected;  // the ids
  };
  const std::vector<Case> cases = {
      {"g == 2 & !missing(x)", "3"},
      {"x > 0.5", "2 3 5"},
      {"x >= .a", "5"},
      {"x == .", "2"},
      {"missing(g, x)", "2 4 5"},
      {"g", "1 2 3 4 5"},
      {"!(g == 1) | x < 0", "2 3 4 5"},
      {"g ~= 2 & g < .", "1 5"},
      {"x + 1 > 1.5", "2 3 5"},
      {"-2^2 == -4 & 2^-1 == 0.5 & !x == 0", "1 2 3 4 5"},
      {"x / 0 == .", "1 2 3 4 5"},
      {"_n <= 2 | _n == _N", "1 2 5"},
      {"(id - 1) * 2 >= 4 & id != 5", "3 4"},
      {"x<.5|x>.7&x<.8", "1 3 4"},
  };
  for (const Case& c : cases) {
    const ProcessRun r = run("--seed 1 --if \"" + std::string(c.condition) + "\" - p n k", study);
    ASSERT_EQ(r.exit_code, 0) << c.condition << ": " << r.err;
    const std::vector<std::string> ids = column(r.out, "id");
    const std::vector<std::string> k = column(r.out, "k");
    std::vector<std::string> selected;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (k[i] == "0") selected.push_back(ids[i]);
    }
    EXPECT_EQ(joined(selected), c.selected) << c.condition;
  }
  for (const auto& [condition, message] : std::vector<std::pair<std::string, std::string>>{
           {"g = 2", "= assigns; compare with == at character 3"},
           {"g ==", "the condition ends where a value is expected at character 5"},
           {"(g == 2", "a ( without its ) at character 8"},
           {"g == 2)", "a ) without its ( at character 7"},
           {"h == 2", "h: no such column"},
           {"g == 2 && x < 1", "&& is not an operator; & is and"},
           {"g == 2 || x < 1", "|| is not an operator; | is or"},
           {"g == \\\"a\\\"", "text values are not supported"},
           {"inrange(g, 1, 2)", "unknown function inrange()"},
           {"x == .A", "a missing value is . or .a to .z"},
           {"g == 2 x", "expected an operator at character 8"},
       }) {
    const ProcessRun r = run("--seed 1 --if \"" + condition + "\" - p n k", study);
    EXPECT_EQ(r.exit_code, 2) << condition;
    EXPECT_NE(r.err.find(message), std::string::npos) << condition << ": " << r.err;
    EXPECT_EQ(r.out, "") << condition;
  }
  // Nesting and depth are bounded, as a condition read from a study's file
  // may be hostile.
  std::string chain = "x";
  for (int i = 0; i < 1000; ++i) {
    chain += "+1";
  }
  for (const auto& [condition, message] : std::vector<std::pair<std::string, std::string>>{
           {std::string(101, '(') + "x" + std::string(101, ')'), "nested more than 100 deep"},
           {std::string(101, '!') + "x", "nested more than 100 deep"},
           {chain + " > 0", "more than 1000 operations deep"},
       }) {
    const ProcessRun r = run("--seed 1 --if \"" + condition + "\" - p n k", study);
    EXPECT_EQ(r.exit_code, 2) << condition;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  EXPECT_EQ(
      run("--seed 1 --if \"" + std::string(100, '(') + "x" + std::string(100, ')') + "\" - p n k",
          study)
          .exit_code,
      0);
  // A condition on a text column is an error naming its first text cell.
  const ProcessRun text = run("--seed 1 --if \"name == 1\" - p n k", "name,p,n\nann,0.5,1\n");
  EXPECT_EQ(text.exit_code, 2);
  EXPECT_NE(text.err.find("(name): \"ann\" is not a number"), std::string::npos) << text.err;
}

// The plug-in's own form warns where it reads an argument otherwise than
// it looks; the values are the plug-in's.
TEST_F(RefereeTest, PluginArgumentsReadOtherwiseThanTheyLookAreWarnedOf) {
  const ProcessRun seed_two = run("--arg 2 -q " + ten);
  struct Case {
    std::string options;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"--arg 2O26", "warning: --arg \"2O26\": the plug-in reads it as the seed 2; --seed takes"},
      {"--arg abc", "the plug-in reads it as the default seed -999"},
      {"--arg 0.5", "the plug-in reads it as the default seed -999"},
      {"--arg 12 --arg acurate",
       "warning: plug-in argument \"acurate\": the plug-in knows only accurate there; this call "
       "uses the default methods"},
      {"--seed 12 --arg ACCURATE", "plug-in argument \"ACCURATE\": the plug-in knows only"},
      {"--arg 12 --arg accurate --arg x", "the plug-in ignores every argument after the second"},
  };
  for (const Case& c : cases) {
    const ProcessRun r = run(c.options + " -q " + ten);
    EXPECT_EQ(r.exit_code, 0) << c.options << ": " << r.err;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.options << ": " << r.err;
  }
  EXPECT_EQ(run("--arg 2O26 -q " + ten).out, seed_two.out);
  for (const std::string quiet : {"--arg 12", "--arg 12 --arg accurate", "--seed 12"}) {
    EXPECT_EQ(run(quiet + " -q " + ten).err.find("warning"), std::string::npos) << quiet;
  }
}

TEST_F(RefereeTest, HelpNamesBothForms) {
  const ProcessRun r = run("--help");
  EXPECT_EQ(r.exit_code, 0);
  for (const char* word : {"--seed", "--stream", "--accurate", "--replace", "--if EXP",
                           "The plug-in's own reading", "bnlrun verify"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

#if BNLRUN_HAVE_READSTAT

// The offset of the data section of a .dta file of format 118 as bnlrun
// writes it (little-endian on the targets that read .dta files): the tenth
// offset of the map.
std::uint64_t data_offset(const std::string& bytes) {
  const std::size_t map = bytes.find("<map>") + 5;
  std::uint64_t offset = 0;
  for (int i = 7; i >= 0; --i) {
    offset = offset << 8 | static_cast<unsigned char>(bytes[map + 9 * 8 + i]);
  }
  return offset + std::strlen("<data>");
}

// Plants a value in one cell of a file of double variables only.
void plant(const fs::path& file, std::size_t variables, std::size_t row, std::size_t variable,
           double value) {
  std::string bytes = read_file(file);
  std::memcpy(&bytes[data_offset(bytes) + (row * variables + variable) * 8], &value, 8);
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(RefereeTest, VerifyRedrawsAStudyFromItsReceipt) {
  const std::string study =
      "id,name,g,p,n\n"
      "1,\"Smith, J.\",1,0.3,10\n"
      "2,d\xC3\xA9j\xC3\xA0,2,0.7,25\n"
      "3,,2,0.25,3.9\n"
      "4,x,2,0.5,100\n"
      "5,y,1,25,10\n"
      "6,z,2,0.9,1000\n"
      "7,w,2,.,30\n";
  write("study.csv", study);
  const ProcessRun r =
      run("--seed 77 --stream 9 --accurate --if \"g == 2 & !missing(p)\" --in 2/6 -o " +
          path("study.dta") + " " + path("study.csv") + " p n k");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string bytes = read_file(dir_ / "study.dta");
  for (const char* receipt :
       {"rbinomdev_call",
        "rbinomdev p n if g == 2 & !missing(p) in 2/6, seed(77) stream(9) accurate",
        "rbinomdev_stream_seed", "rbinomdev_methods", "rbinomdev_drawn"}) {
    EXPECT_NE(bytes.find(receipt), std::string::npos) << receipt;
  }
  const ProcessRun equal = run("verify " + path("study.dta") + " k");
  EXPECT_EQ(equal.exit_code, 0) << equal.out << equal.err;
  EXPECT_NE(equal.out.find("k of " + (dir_ / "study.dta").string() + " is EQUAL to its redraw"),
            std::string::npos)
      << equal.out;
  EXPECT_NE(equal.out.find("4 observations of the call, 3 deviates drawn, 1 missing"),
            std::string::npos)
      << equal.out;
  EXPECT_EQ(run("verify -q " + path("study.dta") + " k").out, "");

  // A redraw into the same variable replaces the receipt and the note.
  const ProcessRun again =
      run("--seed 78 --replace -o " + path("again.dta") + " " + path("study.dta") + " p n k");
  ASSERT_EQ(again.exit_code, 0) << again.err;
  const std::string again_bytes = read_file(dir_ / "again.dta");
  EXPECT_EQ(again_bytes.find("seed(77)"), std::string::npos);
  EXPECT_NE(again_bytes.find("as rbinomdev p n, seed(78)"), std::string::npos);
  EXPECT_EQ(run("verify " + path("again.dta") + " k").exit_code, 0);
  // A draw into another variable keeps the first one's receipt.
  ASSERT_EQ(
      run("--seed 9 -q -o " + path("both.dta") + " " + path("study.dta") + " p n k2").exit_code, 0);
  EXPECT_EQ(run("verify -q " + path("both.dta") + " k").exit_code, 0);
  EXPECT_EQ(run("verify -q " + path("both.dta") + " k2").exit_code, 0);

  fs::create_directory(dir_ / "folder.dta");
  for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
           {"verify " + path("study.dta") + " p", "p of "},
           {"verify " + path("study.csv") + " k", "verify reads the study's .dta file"},
           {"verify " + path("study.dta"), "VARIABLE is required"},
           {"verify " + path("none.dta") + " k", "none.dta: no such file"},
           {"verify " + path("folder.dta") + " k", "folder.dta: not a regular file"},
       }) {
    const ProcessRun bad = run(arguments);
    EXPECT_EQ(bad.exit_code, 2) << arguments;
    EXPECT_NE(bad.err.find(message), std::string::npos) << arguments << ": " << bad.err;
  }
  EXPECT_NE(run("verify " + path("study.dta") + " p").err.find("no receipt"), std::string::npos);
}

// A study of a million observations: verify passes on the file as written
// and finds one planted change.
TEST_F(RefereeTest, VerifyFindsOneChangedCellInAMillionObservations) {
  std::string study = "p,n\n";
  for (int r = 0; r < 1000000; ++r) {
    study += r % 1000 == 999
                 ? "2,10\n"
                 : "0." + std::to_string(r % 97 + 1) + "," + std::to_string(r % 300) + "\n";
  }
  write("study.csv", study);
  ASSERT_EQ(
      run("--seed 2027 -q -o " + path("study.dta") + " " + path("study.csv") + " p n k").exit_code,
      0);
  const ProcessRun equal = run("verify " + path("study.dta") + " k");
  EXPECT_EQ(equal.exit_code, 0) << equal.out << equal.err;
  EXPECT_NE(equal.out.find("1000000 observations of the call, 999000 deviates drawn, 1000 missing"),
            std::string::npos)
      << equal.out;
  // Observation 654,322 (row 654,321): k one more than drawn.
  const std::string bytes = read_file(dir_ / "study.dta");
  double drawn = 0;
  std::memcpy(&drawn, &bytes[data_offset(bytes) + (654321 * 3 + 2) * 8], 8);
  plant(dir_ / "study.dta", 3, 654321, 2, drawn + 1);
  const ProcessRun differs = run("verify " + path("study.dta") + " k");
  EXPECT_EQ(differs.exit_code, 4);
  EXPECT_NE(differs.out.find("DIFFERS from its redraw by rbinomdev p n, seed(2027): first at "
                             "observation 654322"),
            std::string::npos)
      << differs.out;
  EXPECT_NE(differs.out.find("; 1 of the 1000000 observations of the call differ"),
            std::string::npos)
      << differs.out;
  // A changed input is found as well.
  plant(dir_ / "study.dta", 3, 654321, 2, drawn);
  plant(dir_ / "study.dta", 3, 10, 0, 0.5);
  EXPECT_EQ(run("verify -q " + path("study.dta") + " k").exit_code, 4);
}

#endif

}  // namespace
