// libFuzzer target: one whole plug-in call through the emulated host, built
// from the fuzz input. The input chooses the dataset (its size, where its
// observation numbers start, every probability and trial value as any
// double pattern), the variable list, the selection and the range, the
// argument texts and injected read or store failures.
//
// For every input the call is checked against an independent model of the
// observation loop, which replays the deviates through the exported bnldev,
// or, where the second argument is `accurate`, through the reference
// implementation's accurate methods (which the plug-in does not export):
//   - the call returns 0, 102 or an injected code, and exactly the one the
//     model expects;
//   - every stored value is the missing value or a whole number from 0 to
//     max(n, 0) (n rounded to single from 2^24 trials on, where single
//     precision no longer counts);
//   - nothing is stored outside the range, on an unselected observation or
//     after the failing request, and the host records no refused request;
//   - the same input gives the same stores and code twice;
//   - each deviate makes the number of uniform draws its method allows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "draw_counting.h"
#include "emulated_host.h"
#include "reference.h"

namespace {

using emulated_host::CallRequest;
using emulated_host::CallResult;
using emulated_host::Dataset;
using emulated_host::from_bits;
using emulated_host::InjectedFailure;
using emulated_host::is_missing;
using emulated_host::Operation;
using emulated_host::system_missing;
using emulated_host::to_bits;

using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);

// A rejection-method deviate that needs more uniforms than this counts as a
// finding: the method accepts about one candidate in two to ten everywhere
// it is sound, so even the weak spot below 2^24 stays far below it.
constexpr std::int64_t rejection_draw_limit = 1000000;
constexpr std::uint32_t max_rows = 12;
const char notice[] = "Please specify a seed; I'm using -999 (the default)";

emulated_host::Plugin* plugin = nullptr;
bnldev_function bnldev = nullptr;

[[noreturn]] void fail(const char* what, std::uint64_t detail = 0) {
  std::fprintf(stderr, "bnldev_fuzz: %s (%llu)\n", what, static_cast<unsigned long long>(detail));
  std::abort();
}

void check(bool ok, const char* what, std::uint64_t detail = 0) {
  if (!ok) {
    fail(what, detail);
  }
}

// --- the model of the call ---

using reference::saturating_int32;
using reference::seed_state;

using draw_counting::draws_between;

// Where the accurate methods' first deviate of a call starts drawing: they
// rebuild the table from a non-positive state and drop the next
// accurate_start_draws words before the deviate's own draws.
std::int32_t after_accurate_start(std::int32_t state) {
  if (state <= 0) {
    for (int i = 0; i < reference::accurate_start_draws; ++i) {
      draw_counting::advance_one_draw(state);  // the first one rebuilds the table
    }
  }
  return state;
}

// The draws a deviate may take by its method.
void check_draws(double probability, std::int32_t n, bool accurate, std::int32_t before,
                 std::int32_t after) {
  const float pp = static_cast<float>(probability);
  const float p = static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - pp);
  const float m = static_cast<float>(n) * p;
  if (n < 25) {
    const auto draws = draws_between(before, after, 24);
    check(draws && *draws == std::max<std::int32_t>(n, 0), "direct method: not n draws", n);
  } else if (accurate && static_cast<double>(n) * static_cast<double>(p) < 1.0) {
    const auto draws = draws_between(before, after, 1);
    check(draws && *draws == 1, "inversion: not one draw", n);
  } else if (!accurate && static_cast<double>(m) < 1.0) {
    const auto draws = draws_between(before, after, static_cast<std::int64_t>(n) + 1);
    check(draws && *draws >= 1, "waiting-time method: not 1 to n + 1 draws", n);
  } else {
    const auto draws = draws_between(before, after, rejection_draw_limit);
    check(draws && *draws >= 2, "rejection method: draws beyond the bound", n);
  }
}

struct Expected {
  std::int32_t code = 0;
  Dataset data;
};

std::optional<std::int32_t> injected(const std::vector<InjectedFailure>& failures,
                                     Operation operation, std::int32_t variable,
                                     std::uint32_t observation) {
  for (const InjectedFailure& f : failures) {
    if (f.operation == operation && f.variable == variable && f.observation == observation) {
      return f.code;
    }
  }
  return std::nullopt;
}

bool selected(const Dataset& data, const CallRequest& request, std::uint32_t first,
              std::uint32_t last, std::uint32_t obs) {
  if (obs < first || obs > last || !data.holds(obs)) {
    return false;
  }
  if (request.if_column.empty()) {
    return true;
  }
  const double condition = data.column(request.if_column)[obs - data.first_number()];
  return condition != 0.0 && !is_missing(condition);
}

// The observation loop as the host sees it, with every deviate replayed
// through bnldev and its draws checked.
Expected model(Dataset data, const CallRequest& request) {
  Expected out{0, data};
  if (request.variables.size() != 3) {
    out.code = 102;
    return out;
  }
  const std::uint32_t first = request.in_range ? request.in_range->first : data.first_number();
  const std::uint32_t last = request.in_range ? request.in_range->second : data.last_number();
  std::vector<std::size_t> columns;
  for (const std::string& name : request.variables) {
    columns.push_back(*out.data.column_index(name));
  }
  std::int32_t state = seed_state(request.arguments);
  // The plug-in reads each argument as a C string, up to its first zero byte.
  const bool accurate =
      request.arguments.size() >= 2 && std::strcmp(request.arguments[1].c_str(), "accurate") == 0;
  const auto deviate_of = accurate ? reference::bnldev_accurate : bnldev;
  for (std::uint32_t obs = first; obs <= last; ++obs) {
    if (selected(out.data, request, first, last, obs)) {
      if (const auto code = injected(request.failures, Operation::read_value, 1, obs)) {
        out.code = *code;
        return out;
      }
      const double probability = out.data.at(columns[0], obs);
      if (const auto code = injected(request.failures, Operation::read_value, 2, obs)) {
        out.code = *code;
        return out;
      }
      const double trials = out.data.at(columns[1], obs);
      double result = system_missing();
      if (!is_missing(probability) && !is_missing(trials)) {
        const std::int32_t n = saturating_int32(trials);
        const std::int32_t before = state;
        const float deviate = deviate_of(static_cast<float>(probability), n, &state);
        if (before != -2147483647) {  // that seed draws from a table of zeros first
          check_draws(probability, n, accurate, accurate ? after_accurate_start(before) : before,
                      state);
        }
        if (deviate >= 0.0F) {
          result = static_cast<double>(static_cast<std::uint32_t>(deviate));
        }
      }
      if (const auto code = injected(request.failures, Operation::store_value, 3, obs)) {
        out.code = *code;
        return out;
      }
      out.data.at(columns[2], obs) = result;
    }
    if (obs == UINT32_MAX) {
      break;
    }
  }
  return out;
}

// --- building a call from the fuzz input ---

double any_probability(FuzzedDataProvider& in) {
  static const double specials[] = {0.0,
                                    -0.0,
                                    0.5,
                                    0.3,
                                    0.7,
                                    1.0,
                                    1.5,
                                    -0.5,
                                    0.001,
                                    0.01,
                                    0.99,
                                    1e-30,
                                    5e-324,
                                    0.5000000000000001,
                                    0.49999999,
                                    0.9999999,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    -std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::max(),
                                    system_missing(),
                                    emulated_host::extended_missing('a'),
                                    emulated_host::extended_missing('z'),
                                    std::nextafter(system_missing(), 0.0)};
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return specials[in.ConsumeIntegralInRange<std::size_t>(0, std::size(specials) - 1)];
    case 1:
      return from_bits(in.ConsumeIntegral<std::uint64_t>());
    default:
      return in.ConsumeProbability<double>();
  }
}

double any_trials(FuzzedDataProvider& in) {
  static const double specials[] = {0.0,
                                    -0.0,
                                    1.0,
                                    3.9,
                                    24.0,
                                    24.999,
                                    25.0,
                                    50.0,
                                    1000.0,
                                    16777215.0,
                                    16777216.0,
                                    16777217.0,
                                    16777218.0,
                                    33554431.0,
                                    1e8,
                                    2147483647.0,
                                    2147483648.0,
                                    4294967296.0,
                                    -1.0,
                                    -25.0,
                                    -2147483648.0,
                                    -2147483649.0,
                                    1e300,
                                    -1e300,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    system_missing(),
                                    emulated_host::extended_missing('q'),
                                    std::nextafter(system_missing(), 0.0)};
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return specials[in.ConsumeIntegralInRange<std::size_t>(0, std::size(specials) - 1)];
    case 1:
      return from_bits(in.ConsumeIntegral<std::uint64_t>());
    case 2:
      return in.ConsumeIntegralInRange<std::int64_t>(-40, 3000);
    default:
      return static_cast<double>(
          in.ConsumeIntegralInRange<std::int64_t>(-3000000000LL, 4300000000LL));
  }
}

std::string any_argument(FuzzedDataProvider& in) {
  std::string text = in.ConsumeRandomLengthString(80);
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: {  // very long: the text repeated to up to 200,000 bytes
      const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1000, 200000);
      std::string longer;
      while (!text.empty() && longer.size() < length) {
        longer += text;
      }
      return longer.empty() ? std::string(length, '9') : longer;
    }
    case 1:  // a huge exponent
      return text + "e" + std::to_string(in.ConsumeIntegral<std::int32_t>());
    case 2:  // as the second argument, the accurate methods
      return "accurate";
    default:
      return text;
  }
}

struct Call {
  Dataset data;
  CallRequest request;
};

Call build(FuzzedDataProvider& in) {
  const std::uint32_t rows = in.ConsumeIntegralInRange<std::uint32_t>(0, max_rows);
  std::uint32_t first_number = 1;
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      first_number = 2147483646U;
      break;  // crosses 2^31
    case 1:
      first_number = 4294967295U - rows + (rows == 0 ? 0 : 1);
      break;  // ends at 2^32 - 1
    case 2:
      first_number = in.ConsumeIntegralInRange<std::uint32_t>(1, 4294967295U - max_rows);
      break;
    default:
      break;
  }
  Dataset data(rows, first_number);
  std::vector<double> p, n, k, x, use;
  for (std::uint32_t i = 0; i < rows; ++i) {
    p.push_back(any_probability(in));
    n.push_back(any_trials(in));
    k.push_back(in.ConsumeBool() ? system_missing() : -7.25);
    x.push_back(any_probability(in));
    use.push_back(in.ConsumeIntegralInRange<int>(0, 3) == 0
                      ? 0.0
                      : (in.ConsumeBool() ? 1.0 : system_missing()));
  }
  data.add_column("p", p);
  data.add_column("n", n);
  data.add_column("k", k);
  data.add_column("x", x);
  data.add_column("use", use);

  CallRequest request;
  request.record_calls = true;
  static const char* const names[] = {"p", "n", "k", "x", "use"};
  if (in.ConsumeIntegralInRange<int>(0, 7) != 0) {
    request.variables = {"p", "n", "k"};
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {  // any three columns, repeats allowed
      for (auto& name : request.variables) {
        name = names[in.ConsumeIntegralInRange<int>(0, 4)];
      }
    }
  } else {
    const int count = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < count; ++i) {
      request.variables.push_back(names[in.ConsumeIntegralInRange<int>(0, 4)]);
    }
  }
  if (in.ConsumeBool()) {
    request.if_column = "use";
  }
  if (in.ConsumeBool()) {
    // A range inside the dataset, or one whose first number lies beyond its
    // last (then anywhere at all: the loop ends before it reads).
    if (rows > 0 && in.ConsumeIntegralInRange<int>(0, 5) != 0) {
      const std::uint32_t a = in.ConsumeIntegralInRange<std::uint32_t>(0, rows - 1);
      const std::uint32_t b = in.ConsumeIntegralInRange<std::uint32_t>(a, rows - 1);
      request.in_range = {{first_number + a, first_number + b}};
    } else {
      const std::uint32_t last = in.ConsumeIntegralInRange<std::uint32_t>(0, 4294967294U);
      const std::uint32_t first = in.ConsumeIntegralInRange<std::uint32_t>(last + 1, 4294967295U);
      request.in_range = {{first, last}};
    }
  }
  const int arguments = in.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < arguments; ++i) {
    request.arguments.push_back(any_argument(in));
  }
  const int failures = in.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < failures; ++i) {
    InjectedFailure f{};
    f.operation = in.ConsumeBool() ? Operation::read_value : Operation::store_value;
    f.observation = first_number + in.ConsumeIntegralInRange<std::uint32_t>(0, max_rows);
    f.variable =
        in.ConsumeIntegralInRange<int>(0, 7) == 0
            ? in.ConsumeIntegral<std::int32_t>()
            : (f.operation == Operation::store_value ? 3 : in.ConsumeIntegralInRange<int>(1, 2));
    f.code = in.ConsumeIntegral<std::int32_t>();
    if (f.code == 0) {
      f.code = 498 + i;
    }
    request.failures.push_back(f);
  }
  return {std::move(data), std::move(request)};
}

bool same_bits(const Dataset& a, const Dataset& b) {
  for (std::size_t c = 0; c < a.column_count(); ++c) {
    for (std::uint32_t i = 0; i < a.rows(); ++i) {
      if (to_bits(a.column(c)[i]) != to_bits(b.column(c)[i])) {
        return false;
      }
    }
  }
  return true;
}

void check_call(const Call& call) {
  Dataset data = call.data;
  const CallResult result = plugin->call(data, call.request);
  check(result.violations.empty(), "the host refused a request");
  check(result.shown_text == (call.request.arguments.empty() ? notice : ""), "shown text");

  bool code_allowed = result.return_code == 0 || result.return_code == 102;
  for (const InjectedFailure& f : call.request.failures) {
    code_allowed = code_allowed || result.return_code == f.code;
  }
  check(code_allowed, "return code neither 0, 102 nor injected",
        static_cast<std::uint32_t>(result.return_code));

  // Every store: in range, selected, after both reads of its observation,
  // and a missing value or a whole number from 0 to max(n, 0).
  const std::uint32_t first =
      call.request.in_range ? call.request.in_range->first : call.data.first_number();
  const std::uint32_t last =
      call.request.in_range ? call.request.in_range->second : call.data.last_number();
  for (const auto& host_call : result.calls) {
    if (host_call.operation != Operation::store_value) {
      continue;
    }
    const std::uint32_t obs = host_call.observation;
    check(selected(call.data, call.request, first, last, obs), "store outside the selection", obs);
    check(host_call.variable == 3, "store to a variable other than the third");
    const double value = host_call.value;
    if (to_bits(value) == to_bits(system_missing())) {
      continue;
    }
    const std::size_t trials_column = *call.data.column_index(call.request.variables[1]);
    const std::int32_t n =
        saturating_int32(call.data.column(trials_column)[obs - call.data.first_number()]);
    const double bound =
        n < (1 << 24) ? std::max<double>(n, 0) : static_cast<double>(static_cast<float>(n));
    check(value >= 0.0 && value <= bound && value == std::floor(value),
          "stored value out of 0 to n", to_bits(value));
  }
  // The failing request is the last thing asked of the host.
  if (result.return_code != 0 && call.request.variables.size() == 3) {
    check(!result.calls.empty() && (result.calls.back().operation == Operation::read_value ||
                                    result.calls.back().operation == Operation::store_value),
          "a failed call went on after the failing request");
  }

  const Expected expected = model(call.data, call.request);
  check(result.return_code == expected.code, "return code differs from the model",
        static_cast<std::uint32_t>(result.return_code));
  check(same_bits(data, expected.data), "stores differ from the model");

  Dataset again = call.data;
  const CallResult second = plugin->call(again, call.request);
  check(second.return_code == result.return_code, "second call: other return code");
  check(same_bits(again, data), "second call: other stores");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Loaded before fuzzing starts, so that the plug-in's coverage counters
  // are registered with the fuzzer's.
  plugin = new emulated_host::Plugin(BNLDEV_PLUGIN_FILE);
  bnldev = reinterpret_cast<bnldev_function>(plugin->symbol("bnldev"));
  check(bnldev != nullptr, "bnldev not exported");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider in(bytes, size);
  check_call(build(in));
  return 0;
}
