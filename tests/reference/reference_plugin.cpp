// The observation loop of the plug-in in its straightforward form, over
// plain columns instead of the host record.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "missing_values.h"
#include "reference.h"

namespace reference {
namespace {

// Used when the call has no seed argument and when the seed converts to zero. It is negative
// because ran1 rebuilds its table for a state of zero or below.
constexpr std::int32_t default_seed = -999;

double stored_deviate(float deviate) {
  // Written as a negated comparison so that a NaN deviate, for which >= is false, becomes missing
  // along with the negative ones.
  if (!(deviate >= 0.0F)) {
    return emulated_host::system_missing();
  }
  // The unsigned type is needed at the top end: a count of 2147483647 is 2147483648.0F as a
  // single, one more than int32_t holds.
  return static_cast<double>(static_cast<std::uint32_t>(deviate));
}

}  // namespace

std::int32_t saturating_int32(double value) {
  if (value != value) {
    return INT32_MIN;
  }
  if (value >= 2147483648.0) {
    return INT32_MAX;
  }
  // The limit is one below INT32_MIN because the cast truncates: -2147483648.5 still becomes
  // -2147483648, which fits.
  if (value <= -2147483649.0) {
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t seed_state(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return default_seed;
  }
  // Text that does not start with a number gives 0 here and so ends as the default seed.
  std::int32_t s = saturating_int32(std::strtod(arguments[0].c_str(), nullptr));
  if (s > 0) {
    s = -s;
  }
  return s == 0 ? default_seed : s;
}

std::int32_t call(const std::vector<double>& probability, const std::vector<double>& trials,
                  const std::vector<double>& selected, std::vector<double>& result,
                  const std::vector<std::string>& arguments) {
  std::int32_t state = seed_state(arguments);
  // Read as the plug-in reads it, a C string up to its first zero byte.
  const bool accurate = arguments.size() >= 2 && std::strcmp(arguments[1].c_str(), "accurate") == 0;
  for (std::size_t i = 0; i < probability.size(); ++i) {
    // A skipped observation keeps its old result and draws nothing, so the later deviates do not
    // depend on it.
    if (!selected.empty() && (selected[i] == 0.0 || emulated_host::is_missing(selected[i]))) {
      continue;
    }
    const double p = probability[i];
    const double n = trials[i];
    if (emulated_host::is_missing(p) || emulated_host::is_missing(n)) {
      result[i] = emulated_host::system_missing();
    } else {
      const float pp = static_cast<float>(p);
      const std::int32_t trials_count = saturating_int32(n);
      result[i] = stored_deviate(accurate ? bnldev_accurate(pp, trials_count, &state)
                                          : bnldev(pp, trials_count, &state));
    }
  }
  return 0;
}

}  // namespace reference
