// A plug-in of the same shape as bnldev.plugin whose deviates come from
// Boost.Random's binomial distribution: a shared library with the same
// entry points (pginit, stata_call and the record pointer _stata_), loaded
// and called by the emulated host as the host loads and calls ours, and the
// same observation loop through the host record. It lets the benchmark
// time a peer's generator behind the same host interface as the plug-in,
// so that the two calls differ only in how the deviates are drawn. A
// benchmark fixture: never built into the package.
//
// The engine is Boost's mt19937, seeded afresh from the call's first
// argument on every call (12345 without one), as the plug-in re-seeds its
// own generator. The distribution object is kept while (n, p) repeats
// from one observation to the next and made again when either changes:
// Boost's set-up for an input (the BTRD constants, or the inversion's
// starting probability) is paid once per run of one input, as a user of
// the library would write the loop.
#include <boost/random/binomial_distribution.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <cstdint>
#include <cstdlib>

#include "host_record.h"

#define BOOST_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

BOOST_PLUGIN_EXPORT host_record* _stata_ = nullptr;

BOOST_PLUGIN_EXPORT std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return 2;  // interface 2.0, the layout of host_record.h
}

BOOST_PLUGIN_EXPORT std::int32_t stata_call(std::int32_t argc, char* argv[]);

}  // extern "C"

namespace {

using distribution = boost::random::binomial_distribution<std::int32_t>;

// The inputs Boost's distribution accepts: p in [0, 1] and a whole n from
// 0 to 2^31 - 1. Any other (a missing value included) gets a missing result,
// where Boost would assert.
bool in_domain(double p, double n) {
  return p >= 0.0 && p <= 1.0 && n >= 0.0 && n <= 2147483647.0 &&
         n == static_cast<double>(static_cast<std::int32_t>(n));
}

}  // namespace

std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  if (_stata_->variable_count() != 3) {
    return 102;
  }
  boost::random::mt19937 engine(
      static_cast<std::uint32_t>(argc > 0 ? std::strtoul(argv[0], nullptr, 10) : 12345));
  distribution deviate;
  bool made = false;
  double made_p = 0.0;
  std::int32_t made_n = 0;
  std::uint32_t obs = static_cast<std::uint32_t>(_stata_->first_observation());
  while (obs <= static_cast<std::uint32_t>(_stata_->last_observation())) {
    const auto observation = static_cast<std::int32_t>(obs);
    if (_stata_->observation_selected(observation) != 0) {
      double p = 0.0;
      double n = 0.0;
      std::int32_t rc = _stata_->read_value(1, observation, &p);
      if (rc != 0) {
        return rc;
      }
      rc = _stata_->read_value(2, observation, &n);
      if (rc != 0) {
        return rc;
      }
      // Both tests every time, as the plug-in makes them.
      const bool p_missing = _stata_->is_missing_value(p) != 0;
      const bool n_missing = _stata_->is_missing_value(n) != 0;
      double result = _stata_->missing_value;
      if (!p_missing && !n_missing && in_domain(p, n)) {
        const auto trials = static_cast<std::int32_t>(n);
        if (!made || trials != made_n || p != made_p) {
          deviate = distribution(trials, p);
          made = true;
          made_n = trials;
          made_p = p;
        }
        result = static_cast<double>(deviate(engine));
      }
      rc = _stata_->store_value(_stata_->variable_count(), observation, result);
      if (rc != 0) {
        return rc;
      }
    }
    if (obs == UINT32_MAX) {
      break;
    }
    ++obs;
  }
  return 0;
}
