// A plug-in whose every call fails with the code given as its first
// argument, after storing 0 at the first observation. A second argument
// makes it also store where the host refuses, ignore the refusal and
// return the code: "outside" one observation past the last, "unlisted"
// into a variable beyond the call's list. Its pginit announces the
// interface version that set_announced_version last gave (2, the version of
// host_record.h, until then), for the host's check of that version.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host_record.h"

extern "C" {

__attribute__((visibility("default"))) host_record* _stata_ = nullptr;

static std::int32_t announced_version = 2;

__attribute__((visibility("default"))) void set_announced_version(std::int32_t version) {
  announced_version = version;
}

__attribute__((visibility("default"))) std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return announced_version;
}

__attribute__((visibility("default"))) std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  const std::int32_t first = _stata_->first_observation();
  const std::int32_t rc = _stata_->store_value(_stata_->variable_count(), first, 0.0);
  if (rc != 0) {
    return rc;
  }
  if (argc > 1 && std::strcmp(argv[1], "outside") == 0) {
    _stata_->store_value(_stata_->variable_count(), _stata_->last_observation() + 1, 0.0);
  } else if (argc > 1 && std::strcmp(argv[1], "unlisted") == 0) {
    _stata_->store_value(_stata_->variable_count() + 1, first, 0.0);
  }
  return argc > 0 ? static_cast<std::int32_t>(std::atoi(argv[0])) : 459;
}
}
