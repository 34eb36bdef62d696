// The loop over the observations of a call, through the host record: the
// observations from the first to the last that the host selects, the two
// inputs read from the first two variables and the result stored into the
// last. Written once for every plug-in of this shape (the project's own,
// and the benchmark's peer behind the same interface), so that two such
// plug-ins differ only in how a result is made from its inputs.
#ifndef BNLDEV_PLUGIN_OBSERVATION_LOOP_H
#define BNLDEV_PLUGIN_OBSERVATION_LOOP_H

#include <cstdint>

#include "host_record.h"

// Calls result(probability, trials) for each selected observation whose
// inputs are both non-missing and stores what it returns; the others get
// the host's missing value. Returns the host's code of the first failing
// host call, or 0.
template <typename Result>
inline std::int32_t observation_loop(const host_record& host, Result&& result) {
  // Observation numbers compare as unsigned 32-bit values, as the host
  // numbers them.
  std::uint32_t obs = static_cast<std::uint32_t>(host.first_observation());
  while (obs <= static_cast<std::uint32_t>(host.last_observation())) {
    const auto observation = static_cast<std::int32_t>(obs);
    if (host.observation_selected(observation) != 0) {
      double probability = 0.0;
      double trials = 0.0;
      std::int32_t rc = host.read_value(1, observation, &probability);
      if (rc != 0) {
        return rc;
      }
      rc = host.read_value(2, observation, &trials);
      if (rc != 0) {
        return rc;
      }
      // Both tests are made every time, in this order.
      const bool probability_missing = host.is_missing_value(probability) != 0;
      const bool trials_missing = host.is_missing_value(trials) != 0;
      const double stored =
          probability_missing || trials_missing ? host.missing_value : result(probability, trials);
      rc = host.store_value(host.variable_count(), observation, stored);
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

#endif
