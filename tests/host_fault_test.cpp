// Failures of the host at every read and store of a small dataset: the call
// returns the host's code at once, the observations before the failure keep
// the values the complete call stores, and nothing after it is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace {

using emulated_host::CallRequest;
using emulated_host::CallResult;
using emulated_host::Dataset;
using emulated_host::InjectedFailure;
using emulated_host::Operation;
using emulated_host::system_missing;
using emulated_host::to_bits;

// Initial result values, so that untouched observations are told apart from
// stored ones (the plug-in never stores a negative or fractional value).
constexpr double untouched = -1.5;

// Six observations: four selected with deviates from three methods and one
// missing input; observation 4 is not selected, observation 6 is outside
// the range.
Dataset small_dataset() {
  Dataset data(6);
  data.add_column("p", {0.3, 0.7, system_missing(), 0.5, 0.01, 0.4});
  data.add_column("n", {10, 1000, 30, 24, 50, 40});
  data.add_column("k", std::vector<double>(6, untouched));
  data.add_column("use", {1, 1, 1, 0, 1, 1});
  return data;
}

// The selected observations in the order the plug-in visits them.
const std::uint32_t selected[] = {1, 2, 3, 5};

// With `whole`, a call over every observation: no selection, no range.
CallRequest small_request(std::vector<InjectedFailure> failures = {}, bool whole = false) {
  CallRequest r;
  r.variables = {"p", "n", "k"};
  if (!whole) {
    r.if_column = "use";
    r.in_range = {{1, 5}};
  }
  r.arguments = {"2024"};
  r.failures = std::move(failures);
  r.record_calls = true;
  return r;
}

struct Observed {
  CallResult result;
  std::vector<double> k;
};

Observed run(const CallRequest& request) {
  Dataset data = small_dataset();
  CallResult result = test_support::shared_plugin().call(data, request);
  EXPECT_TRUE(result.violations.empty());
  return {result, data.column("k")};
}

struct FaultCase {
  std::string what;
  std::vector<InjectedFailure> failures;
  std::int32_t code;                  // returned
  std::vector<std::uint32_t> stored;  // observations stored, in order
  bool whole = false;                 // a call without selection or range
};

std::vector<FaultCase> fault_table() {
  // Codes of every kind: small, the host's usual ones, negative, extreme,
  // and 102, which the plug-in itself also returns.
  const std::int32_t codes[] = {1, 459, -1, 2147483647, INT32_MIN, 102, 498, 7, 2, 3, 4, 5};
  std::vector<FaultCase> table;
  int next_code = 0;
  for (std::size_t j = 0; j < std::size(selected); ++j) {
    const std::uint32_t obs = selected[j];
    const std::vector<std::uint32_t> before(selected, selected + j);
    for (const auto& [operation, variable, name] :
         {std::tuple{Operation::read_value, 1, "read of the probability"},
          std::tuple{Operation::read_value, 2, "read of the trials"},
          std::tuple{Operation::store_value, 3, "store of the result"}}) {
      const std::int32_t code = codes[next_code++ % std::size(codes)];
      table.push_back({std::string(name) + " at observation " + std::to_string(obs),
                       {{operation, obs, variable, code}},
                       code,
                       before});
    }
  }
  const std::vector<std::uint32_t> all(std::begin(selected), std::end(selected));
  // Failures the plug-in never meets: it does not ask for them.
  table.push_back(
      {"read at the unselected observation", {{Operation::read_value, 4, 1, 9}}, 0, all});
  table.push_back(
      {"store at the unselected observation", {{Operation::store_value, 4, 3, 9}}, 0, all});
  table.push_back({"read outside the range", {{Operation::read_value, 6, 1, 9}}, 0, all});
  table.push_back({"read of the result variable", {{Operation::read_value, 2, 3, 9}}, 0, all});
  table.push_back({"store into an input variable", {{Operation::store_value, 2, 1, 9}}, 0, all});
  // Two failures: the first one met ends the call.
  table.push_back({"store at 5 and read at 2",
                   {{Operation::store_value, 5, 3, 11}, {Operation::read_value, 2, 2, 12}},
                   12,
                   {1}});
  // Without selection or range every observation is visited, the
  // unselected one and the last one included.
  table.push_back({"read of the trials at observation 4, no selection",
                   {{Operation::read_value, 4, 2, -3}},
                   -3,
                   {1, 2, 3},
                   true});
  table.push_back({"store at the last observation, no range",
                   {{Operation::store_value, 6, 3, 459}},
                   459,
                   {1, 2, 3, 4, 5},
                   true});
  table.push_back({"read of the probability at the first observation, no selection",
                   {{Operation::read_value, 1, 1, 7}},
                   7,
                   {},
                   true});
  return table;
}

TEST(HostFault, EveryReadAndStoreFailureEndsTheCallThere) {
  const Observed selected_only = run(small_request());
  ASSERT_EQ(selected_only.result.return_code, 0);
  ASSERT_EQ(selected_only.result.stores, std::size(selected));
  ASSERT_EQ(to_bits(selected_only.k[2]), to_bits(system_missing()));
  const Observed every = run(small_request({}, true));
  ASSERT_EQ(every.result.return_code, 0);
  ASSERT_EQ(every.result.stores, 6U);

  for (const FaultCase& c : fault_table()) {
    SCOPED_TRACE(c.what);
    const Observed& complete = c.whole ? every : selected_only;
    const Observed faulty = run(small_request(c.failures, c.whole));
    EXPECT_EQ(faulty.result.return_code, c.code);
    EXPECT_EQ(faulty.result.stores, c.stored.size());
    for (std::uint32_t obs = 1; obs <= 6; ++obs) {
      const bool stored = std::find(c.stored.begin(), c.stored.end(), obs) != c.stored.end();
      const double expected = stored ? complete.k[obs - 1] : untouched;
      EXPECT_EQ(to_bits(faulty.k[obs - 1]), to_bits(expected)) << "observation " << obs;
    }
    if (c.code != 0) {
      // The failing request is the last thing the plug-in asked of the host.
      ASSERT_FALSE(faulty.result.calls.empty());
      const auto& last = faulty.result.calls.back();
      EXPECT_EQ(last.operation, c.failures.back().operation);
      EXPECT_EQ(last.observation, c.failures.back().observation);
      EXPECT_EQ(last.variable, c.failures.back().variable);
    }
  }
}

TEST(HostFault, FailedCallLeavesNothingBehindForTheNextCall) {
  const Observed complete = run(small_request());
  run(small_request({{Operation::store_value, 2, 3, 459}}));
  const Observed after = run(small_request());
  for (std::size_t i = 0; i < complete.k.size(); ++i) {
    EXPECT_EQ(to_bits(after.k[i]), to_bits(complete.k[i])) << i;
  }
}

TEST(HostFault, InjectedFailureOfCodeZeroIsRefused) {
  // Code 0 would tell the plug-in the store succeeded while nothing was
  // stored.
  for (const Operation operation : {Operation::store_value, Operation::read_value}) {
    Dataset data = small_dataset();
    EXPECT_THROW(test_support::shared_plugin().call(data, small_request({{operation, 2, 3, 0}})),
                 std::invalid_argument)
        << emulated_host::operation_name(operation);
  }
}

}  // namespace
