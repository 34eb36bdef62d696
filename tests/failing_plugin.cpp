// A plug-in whose every call fails with the code given as its first
// argument, after storing 0 at the first observation.
#include <cstdint>
#include <cstdlib>

#include "host_record.h"

extern "C" {

__attribute__((visibility("default"))) host_record* _stata_ = nullptr;

__attribute__((visibility("default"))) std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return 1;
}

__attribute__((visibility("default"))) std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  const std::int32_t first = _stata_->first_observation();
  const std::int32_t rc = _stata_->store_value(_stata_->variable_count(), first, 0.0);
  if (rc != 0) {
    return rc;
  }
  return argc > 0 ? static_cast<std::int32_t>(std::atoi(argv[0])) : 459;
}

}
