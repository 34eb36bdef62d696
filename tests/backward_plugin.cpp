// A plug-in that walks the observations of its call from the last to the
// first, storing 1 into the last variable of each, and returns the code of
// the first store that fails (0 when none does).
#include <cstdint>

#include "host_record.h"

extern "C" {

__attribute__((visibility("default"))) host_record* _stata_ = nullptr;

__attribute__((visibility("default"))) std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return 2;  // the interface version of host_record.h
}

__attribute__((visibility("default"))) std::int32_t stata_call(std::int32_t, char*[]) {
  const std::int32_t first = _stata_->first_observation();
  for (std::int32_t obs = _stata_->last_observation(); obs >= first; --obs) {
    const std::int32_t rc = _stata_->store_value(_stata_->variable_count(), obs, 1.0);
    if (rc != 0) {
      return rc;
    }
  }
  return 0;
}
}
