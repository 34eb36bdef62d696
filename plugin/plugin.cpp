// The host-facing side of the plug-in: the two entry points, the seed and
// the loop over the observations of a call.

#include <cstdint>
#include <cstdlib>

#include "bnldev.h"
#include "export.h"
#include "host_record.h"

extern "C" {

// The host interface record, kept from pginit for the life of the library.
BNLDEV_EXPORT host_record* _stata_ = nullptr;

BNLDEV_EXPORT std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return 1;
}

BNLDEV_EXPORT std::int32_t stata_call(std::int32_t argc, char* argv[]);

// One deviate from the caller's generator state, for callers that draw
// outside the observation loop.
BNLDEV_EXPORT float bnldev(float pp, std::int32_t n, std::int32_t* state) {
  return deviates::binomial_deviate(pp, n, state);
}

}  // extern "C"

namespace {

constexpr std::int32_t wrong_variable_count = 102;
constexpr std::int32_t default_seed = -999;
constexpr char seed_notice[] = "Please specify a seed; I'm using -999 (the default)";

// Drops the fraction; saturates at the ends of the 32-bit range; NaN gives
// the lowest value.
std::int32_t saturating_int32(double value) {
  if (value != value) {
    return INT32_MIN;
  }
  if (value >= 2147483648.0) {
    return INT32_MAX;
  }
  if (value <= -2147483649.0) {
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(value);
}

// The generator state of a call: never positive, so the first draw rebuilds
// the shuffle table and the call's sequence depends on its seed alone.
std::int32_t seed_state(std::int32_t argc, char* argv[]) {
  if (argc == 0) {
    _stata_->show_text(seed_notice);
    return default_seed;
  }
  std::int32_t s = saturating_int32(std::strtod(argv[0], nullptr));
  if (s > 0) {
    s = -s;
  }
  return s == 0 ? default_seed : s;
}

// A deviate as the host stores it: a whole number from 0 to 2^31. Negative
// and NaN deviates (a negative trial count with a probability above one
// half, or a NaN probability) have no such value and are stored as missing.
double stored_deviate(float deviate) {
  if (!(deviate >= 0.0F)) {
    return _stata_->missing_value;
  }
  return static_cast<double>(static_cast<std::uint32_t>(deviate));
}

}  // namespace

std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  std::int32_t state = seed_state(argc, argv);
  if (_stata_->variable_count() != 3) {
    return wrong_variable_count;
  }
  // Observation numbers compare as unsigned 32-bit values, as the host
  // numbers them.
  std::uint32_t obs = static_cast<std::uint32_t>(_stata_->first_observation());
  while (obs <= static_cast<std::uint32_t>(_stata_->last_observation())) {
    const auto observation = static_cast<std::int32_t>(obs);
    if (_stata_->observation_selected(observation) != 0) {
      double probability = 0.0;
      double trials = 0.0;
      std::int32_t rc = _stata_->read_value(1, observation, &probability);
      if (rc != 0) {
        return rc;
      }
      rc = _stata_->read_value(2, observation, &trials);
      if (rc != 0) {
        return rc;
      }
      // Both tests are made every time, in this order.
      const bool probability_missing = _stata_->is_missing_value(probability) != 0;
      const bool trials_missing = _stata_->is_missing_value(trials) != 0;
      double result = 0.0;
      if (probability_missing || trials_missing) {
        result = _stata_->missing_value;
      } else {
        result = stored_deviate(deviates::binomial_deviate(static_cast<float>(probability),
                                       saturating_int32(trials), &state));
      }
      rc = _stata_->store_value(_stata_->variable_count(), observation, result);
      if (rc != 0) {
        return rc;
      }
    }
    // The last number a range can end on; stepping past it would wrap.
    if (obs == UINT32_MAX) {
      break;
    }
    ++obs;
  }
  return 0;
}
