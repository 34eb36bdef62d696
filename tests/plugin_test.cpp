// Plug-in calls as the host makes them: the seed, the variable list, the
// observation loop and missing inputs (the host's failures: host_fault_test).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ten_observations.h"
#include "test_support.h"

namespace {

using emulated_host::CallRequest;
using emulated_host::CallResult;
using emulated_host::Dataset;
using emulated_host::Operation;
using emulated_host::system_missing;

const std::string notice = "Please specify a seed; I'm using -999 (the default)";
const double missing = system_missing();

// The ten observations of the bundled example, whose deviates are known
// with and without a seed.
Dataset ten_observations() {
  std::vector<double> p, n;
  for (const auto& o : test_support::ten_observations(false)) {
    p.push_back(o.p.value_or(missing));
    n.push_back(o.n.value_or(missing));
  }
  Dataset data(static_cast<std::uint32_t>(p.size()));
  data.add_column("p", p);
  data.add_column("n", n);
  data.add_column("k");
  return data;
}

std::vector<double> ten_answers(bool with_seed_12) {
  std::vector<double> k;
  for (const auto& o : test_support::ten_observations(with_seed_12)) {
    k.push_back(o.k.value_or(missing));
  }
  return k;
}

// Many observations of one kind, so that different seeds give different
// columns.
Dataset uniform_observations(std::uint32_t rows, double p, double n) {
  Dataset data(rows);
  data.add_column("p", std::vector<double>(rows, p));
  data.add_column("n", std::vector<double>(rows, n));
  data.add_column("k");
  return data;
}

CallRequest request(std::vector<std::string> arguments = {}) {
  CallRequest r;
  r.variables = {"p", "n", "k"};
  r.arguments = std::move(arguments);
  return r;
}

struct Outcome {
  CallResult result;
  std::vector<double> stored;
};

Outcome call(Dataset data, const CallRequest& r) {
  CallResult result = test_support::shared_plugin().call(data, r);
  EXPECT_TRUE(result.violations.empty());
  return {result, data.column("k")};
}

bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (emulated_host::to_bits(a[i]) != emulated_host::to_bits(b[i])) {
      return false;
    }
  }
  return true;
}

// pginit announces interface 2.0, whose record the plug-in reads (the
// emulated host loads nothing else), and a plug-in of another version is
// refused at load with the version it announced.
TEST(Pginit, AnnouncesInterfaceTwoAndTheHostRefusesAnyOther) {
  using Init = std::int32_t (*)(host_record*);
  emulated_host::Plugin plugin(BNLDEV_PLUGIN_FILE, true);
  auto* const pginit = reinterpret_cast<Init>(plugin.symbol("pginit"));
  ASSERT_NE(pginit, nullptr);
  EXPECT_EQ(pginit(nullptr), emulated_host::Plugin::interface_version);
  EXPECT_EQ(emulated_host::Plugin::interface_version, 2);

  // The same library loaded twice is one instance, so the second load's
  // pginit announces what the first was told to.
  emulated_host::Plugin stand_in(FAILING_PLUGIN_FILE);
  using Announce = void (*)(std::int32_t);
  auto* const announce = reinterpret_cast<Announce>(stand_in.symbol("set_announced_version"));
  ASSERT_NE(announce, nullptr);
  const struct {
    std::int32_t version;
    const char* shown;
  } others[] = {{1, "version 1.0 (returned 1)"},
                {3, "version 3.0 (returned 3)"},
                {0x00010002, "version 2.1 (returned 65538)"},
                {0, "version 0.0 (returned 0)"}};
  for (const auto& other : others) {
    announce(other.version);
    try {
      emulated_host::Plugin refused(FAILING_PLUGIN_FILE);
      ADD_FAILURE() << "loaded a plug-in of interface " << other.shown;
    } catch (const emulated_host::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(other.shown), std::string::npos) << e.what();
    }
  }
  announce(2);
}

TEST(StataCall, TenObservationsWithoutSeed) {
  const Outcome o = call(ten_observations(), request());
  EXPECT_EQ(o.result.return_code, 0);
  EXPECT_EQ(o.result.shown_text, notice);
  EXPECT_TRUE(same_values(o.stored, ten_answers(false)));
}

TEST(StataCall, TenObservationsWithSeed12) {
  const Outcome o = call(ten_observations(), request({"12"}));
  EXPECT_EQ(o.result.return_code, 0);
  EXPECT_EQ(o.result.shown_text, "");
  EXPECT_TRUE(same_values(o.stored, ten_answers(true)));
}

TEST(StataCall, SeedsThatMeanTheSameState) {
  // Each group gives one column of deviates and no notice; the groups
  // differ from each other. The first group also equals a call without
  // arguments.
  const std::vector<std::vector<std::string>> groups = {
      {"-999", "999", "0", "abc", "0.5", "-0.7", "", "  -999xyz"},
      {"12", "-12", "12.9", "-12.9", " 12", "1.2e1"},
      {"5e9", "2147483647", "-2147483647"},
      {"-5e9", "-1", "1", "-2147483648", "nan"},
  };
  const Dataset data = uniform_observations(64, 0.5, 20);
  const Outcome unseeded = call(data, request());
  std::vector<std::vector<double>> columns;
  for (const auto& group : groups) {
    const Outcome first = call(data, request({group[0]}));
    for (const std::string& seed : group) {
      const Outcome o = call(data, request({seed, "ignored"}));
      EXPECT_EQ(o.result.return_code, 0) << seed;
      EXPECT_EQ(o.result.shown_text, "") << seed;
      EXPECT_TRUE(same_values(o.stored, first.stored)) << "seed " << seed;
    }
    for (const auto& earlier : columns) {
      EXPECT_FALSE(same_values(first.stored, earlier)) << "group of " << group[0];
    }
    columns.push_back(first.stored);
  }
  EXPECT_TRUE(same_values(unseeded.stored, columns[0]));
}

// The whole number a seed text stands for, as strtod reads it in the C
// locale: the fraction dropped, saturated at the ends of the 32-bit range,
// NaN as the lowest value.
std::string c_locale_seed(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  if (value != value || value <= -2147483649.0) {
    return "-2147483648";
  }
  if (value >= 2147483648.0) {
    return "2147483647";
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

const std::vector<std::string> seed_texts = {
    "1.5e3",
    "-1.5e3",
    "12.9",
    " \t+12.75xyz",
    ".5e1",
    "1.",
    "1e",
    "1e+",
    "1.25E2",
    "0x1.8p3",
    "0X.8P4",
    "0x",
    "0x1p",
    "0x1.fffffffffffffffffp0",
    "2.99999999999999999999",
    "1e400",
    "-1e400",
    "1e-400",
    "123456789.987654321e-3",
    "INFINITY",
    "-inf",
    "nan(abc)",
    "1,5",
    "1.5,3",
    "0.000000000000000000000000000000000000000000000000001234e55",
    "17" + std::string(30, '0') + "e-30",
    "0." + std::string(1000, '0') + "1e1005",
    "2" + std::string(899, '9') + "e-899",
    "1" + std::string(850, '0') + "e-850",
    "1" + std::string(900, '0'),
    "0x" + std::string(50, 'f') + "p-200",
    "2147483647." + std::string(900, '9'),
    "2." + std::string(820, '0') + "1"};

// The seed text is read with the C locale's syntax whatever the process's
// LC_NUMERIC: the same deviates as the whole number it stands for.
void expect_seeds_read_as_in_the_c_locale(const char* where) {
  const Dataset data = uniform_observations(64, 0.5, 20);
  for (const std::string& text : seed_texts) {
    const std::string number = c_locale_seed(text);
    EXPECT_TRUE(
        same_values(call(data, request({text})).stored, call(data, request({number})).stored))
        << where << ": seed \"" << text << "\" should read as " << number;
  }
}

TEST(StataCall, SeedTextReadsAsStrtodInTheCLocale) {
  expect_seeds_read_as_in_the_c_locale("C locale");
}

TEST(StataCall, SeedTextIgnoresADecimalCommaLocale) {
  // The expectations are computed in the C locale, the calls made in a
  // locale whose decimal separator is a comma.
  std::vector<std::string> expected;
  for (const std::string& text : seed_texts) {
    expected.push_back(c_locale_seed(text));
  }
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr || std::strtod("1.5", nullptr) != 1.0) {
    std::setlocale(LC_NUMERIC, previous.c_str());
    GTEST_SKIP() << "no decimal-comma locale installed (create one with "
                    "localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  }
  const Dataset data = uniform_observations(64, 0.5, 20);
  for (std::size_t i = 0; i < seed_texts.size(); ++i) {
    EXPECT_TRUE(same_values(call(data, request({seed_texts[i]})).stored,
                            call(data, request({expected[i]})).stored))
        << chosen << ": seed \"" << seed_texts[i] << "\" should read as " << expected[i];
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StataCall, SeedOfLargestMagnitudeDrawsZeroFirst) {
  // The state -2147483647 draws 0.0 first: one trial with the smallest
  // positive probability succeeds.
  Dataset data(1);
  data.add_column("p", {1e-30});
  data.add_column("n", {1});
  data.add_column("k");
  EXPECT_TRUE(same_values(call(data, request({"5e9"})).stored, {1}));
  EXPECT_TRUE(same_values(call(data, request({"-1"})).stored, {0}));
}

TEST(StataCall, WrongVariableCountReturns102AndTouchesNothing) {
  for (const std::vector<std::string>& variables :
       {std::vector<std::string>{"p", "k"}, std::vector<std::string>{"p", "n", "k", "q"},
        std::vector<std::string>{}}) {
    Dataset data = ten_observations();
    data.add_column("q");
    CallRequest r = request();
    r.variables = variables;
    r.record_calls = true;
    const CallResult result = test_support::shared_plugin().call(data, r);
    EXPECT_EQ(result.return_code, 102);
    EXPECT_EQ(result.reads, 0U);
    EXPECT_EQ(result.stores, 0U);
    // The notice comes first, before the count is asked.
    ASSERT_EQ(result.calls.size(), 2U);
    EXPECT_EQ(result.calls[0].operation, Operation::show_text);
    EXPECT_EQ(result.calls[1].operation, Operation::variable_count);
    EXPECT_EQ(result.shown_text, notice);
  }
}

TEST(StataCall, HostCallsOfOneObservationInOrder) {
  Dataset data(1);
  data.add_column("p", {0.5});
  data.add_column("n", {missing});
  data.add_column("k", {42.0});
  CallRequest r = request({"3"});
  r.record_calls = true;
  const CallResult result = test_support::shared_plugin().call(data, r);
  const std::vector<Operation> expected = {
      Operation::variable_count,       Operation::first_observation, Operation::last_observation,
      Operation::observation_selected, Operation::read_value,        Operation::read_value,
      Operation::is_missing_value,     Operation::is_missing_value,  Operation::variable_count,
      Operation::store_value,          Operation::last_observation};
  ASSERT_EQ(result.calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.calls[i].operation, expected[i])
        << i << ": " << emulated_host::operation_name(result.calls[i].operation);
  }
  EXPECT_EQ(result.calls[4].variable, 1);
  EXPECT_EQ(result.calls[5].variable, 2);
  EXPECT_EQ(result.calls[9].variable, 3);
  EXPECT_EQ(emulated_host::to_bits(data.column("k")[0]), emulated_host::to_bits(missing));
}

TEST(StataCall, UnselectedObservationsAreNeitherReadNorWritten) {
  Dataset data = ten_observations();
  data.add_column("use", {1, 0, 1, missing, 1, 0, 1, 1, 1, 2});
  data.at(*data.column_index("k"), 2) = 99.0;  // observation 2 keeps its value
  CallRequest r = request({"12"});
  r.if_column = "use";
  r.record_calls = true;
  const CallResult result = test_support::shared_plugin().call(data, r);
  EXPECT_EQ(result.return_code, 0);
  for (const auto& host_call : result.calls) {
    if (host_call.operation == Operation::read_value ||
        host_call.operation == Operation::store_value) {
      EXPECT_NE(host_call.observation, 2U);
      EXPECT_NE(host_call.observation, 4U);
      EXPECT_NE(host_call.observation, 6U);
    }
  }
  EXPECT_EQ(data.column("k")[1], 99.0);
  EXPECT_EQ(result.stores, 7U);
}

TEST(StataCall, MissingInputsStoreMissingAndDrawNothing) {
  // Every missing code in either input: the result is missing, and the
  // other observations get the deviates they get when the observation is
  // left out of the selection.
  std::vector<double> codes = {missing};
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    codes.push_back(emulated_host::extended_missing(letter));
  }
  for (const double code : codes) {
    for (const bool in_probability : {true, false}) {
      Dataset data = uniform_observations(5, 0.3, 40);
      data.at(*data.column_index(in_probability ? "p" : "n"), 3) = code;
      Dataset without = uniform_observations(5, 0.3, 40);
      without.add_column("use", {1, 1, 0, 1, 1});
      CallRequest skip = request({"5"});
      skip.if_column = "use";
      const Outcome o = call(data, request({"5"}));
      const Outcome reference = call(without, skip);
      EXPECT_EQ(emulated_host::to_bits(o.stored[2]), emulated_host::to_bits(missing));
      for (const int i : {0, 1, 3, 4}) {
        EXPECT_EQ(o.stored[i], reference.stored[i]) << i;
      }
    }
  }
}

TEST(StataCall, InputsAreRoundedAndTruncated) {
  // 3.9 trials mean 3; 0.3 is taken as the single nearest 0.3; a huge trial
  // count saturates and a negative one with p above one half has no
  // deviate to store.
  Dataset data(4);
  data.add_column("p", {0.35, static_cast<double>(0.3F), 0.7, 0.0});
  data.add_column("n", {3.9, 10, -5, 1e300});
  data.add_column("k");
  Dataset same(4);
  same.add_column("p", {0.35, 0.3, 0.7, 0.0});
  same.add_column("n", {3, 10.999, -5.5, 2147483647});
  same.add_column("k");
  const Outcome a = call(data, request({"21"}));
  const Outcome b = call(same, request({"21"}));
  EXPECT_TRUE(same_values(a.stored, b.stored));
  EXPECT_EQ(emulated_host::to_bits(a.stored[2]), emulated_host::to_bits(missing));
  EXPECT_EQ(a.stored[3], 0.0);
}

TEST(StataCall, NanProbabilityWithManyTrialsStoresMissing) {
  Dataset data(2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data.add_column("p", {nan, nan});
  data.add_column("n", {25, 24});
  data.add_column("k");
  const Outcome o = call(data, request({"1"}));
  EXPECT_EQ(emulated_host::to_bits(o.stored[0]), emulated_host::to_bits(missing));
  EXPECT_EQ(o.stored[1], 24.0);
}

TEST(StataCall, ObservationRanges) {
  struct RangeCase {
    const char* what;
    std::uint32_t rows;
    std::uint32_t first_number;
    std::uint32_t first;
    std::uint32_t last;
    std::uint64_t stores;
  };
  const RangeCase cases[] = {
      {"first beyond last", 10, 1, 6, 5, 0},
      {"one observation", 10, 1, 4, 4, 1},
      {"largest signed numbers", 2, 2147483646U, 2147483646U, 2147483647U, 2},
      {"last number of all, read as unsigned", 2, 4294967294U, 4294967294U, 4294967295U, 2},
      {"first beyond last above 2^31", 3, 2147483647U, 2147483649U, 2147483648U, 0},
  };
  for (const RangeCase& c : cases) {
    Dataset data(c.rows, c.first_number);
    data.add_column("p", std::vector<double>(c.rows, 0.5));
    data.add_column("n", std::vector<double>(c.rows, 10));
    data.add_column("k");
    CallRequest r = request({"1"});
    r.in_range = {{c.first, c.last}};
    const CallResult result = test_support::shared_plugin().call(data, r);
    EXPECT_EQ(result.return_code, 0) << c.what;
    EXPECT_EQ(result.stores, c.stores) << c.what;
    EXPECT_EQ(result.reads, 2 * c.stores) << c.what;
    EXPECT_TRUE(result.violations.empty()) << c.what;
  }
}

// Observations for every method of both sets, in turn.
Dataset mixed_observations() {
  const double kinds[][2] = {{0.3, 10}, {0.01, 50}, {0.3, 100000}, {0.99, 25}, {0.5, 3e7}};
  std::vector<double> p, n;
  for (int i = 0; i < 2000; ++i) {
    p.push_back(kinds[i % 5][0]);
    n.push_back(kinds[i % 5][1]);
  }
  Dataset data(static_cast<std::uint32_t>(p.size()));
  data.add_column("p", p);
  data.add_column("n", n);
  data.add_column("k");
  return data;
}

// The second argument `accurate`, exactly so written, selects the accurate
// methods; any other second argument leaves the default ones, as does a
// third argument after `accurate`.
TEST(StataCall, SecondArgumentAccurateSelectsTheAccurateMethods) {
  const Outcome frozen = call(mixed_observations(), request({"12"}));
  const Outcome accurate = call(mixed_observations(), request({"12", "accurate"}));
  EXPECT_FALSE(same_values(frozen.stored, accurate.stored));
  for (const char* other : {"", "Accurate", "ACCURATE", "accurate ", " accurate", "accurately",
                            "accura", "exact", "1"}) {
    EXPECT_TRUE(
        same_values(call(mixed_observations(), request({"12", other})).stored, frozen.stored))
        << '"' << other << '"';
  }
  EXPECT_TRUE(same_values(call(mixed_observations(), request({"12", "accurate", "x"})).stored,
                          accurate.stored));
  EXPECT_TRUE(same_values(call(mixed_observations(), request({"12.9", "accurate"})).stored,
                          accurate.stored));
  EXPECT_EQ(accurate.result.shown_text, "");
  EXPECT_EQ(accurate.result.return_code, 0);
}

// The ten observations of the example with the seed 12 and the accurate
// methods, as this stream gives them (by default: 5, 15, 50, 2, 896, 5, 0,
// 7, missing, 3). The accurate methods start 128 draws after the seed, so
// even the first rows, drawn by the same direct method, differ.
TEST(StataCall, TenObservationsAccurateWithSeed12) {
  const Outcome o = call(ten_observations(), request({"12", "accurate"}));
  EXPECT_EQ(o.result.return_code, 0);
  const std::vector<double> expected = {3, 19, 49, 0, 893, 4, 1, 7, missing, 1};
  EXPECT_TRUE(same_values(o.stored, expected));
  for (std::size_t i = 0; i < o.stored.size(); ++i) {
    EXPECT_EQ(o.stored[i], expected[i]) << "observation " << i + 1;
  }
}

TEST(StataCall, CallsDoNotDependOnWhatRanBefore) {
  const Dataset data = ten_observations();
  const Outcome first = call(data, request({"77"}));
  call(uniform_observations(300, 0.45, 5000), request({"3"}));
  call(uniform_observations(50, 0.02, 30), request());
  const Outcome again = call(data, request({"77"}));
  EXPECT_TRUE(same_values(first.stored, again.stored));
  emulated_host::Plugin fresh(test_support::plugin_file, true);
  Dataset fresh_data = ten_observations();
  fresh.call(fresh_data, request({"77"}));
  EXPECT_TRUE(same_values(fresh_data.column("k"), first.stored));
}

}  // namespace
