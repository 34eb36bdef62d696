// The host interface record, as the host lays it out: a sequence of
// pointer-sized entries with one double, the missing value, in the 24th
// place. Only the entries the plug-in uses are named; the others are opaque
// pointer-sized fillers, so the compiler places every named entry where the
// host does on each ABI. The layout is that of interface version 2.0, the
// version pginit announces; version 3.0 keeps every entry named here in its
// place. This header is the only definition of the record;
// the emulated host that the tests use includes it too.
#ifndef BNLDEV_PLUGIN_HOST_RECORD_H
#define BNLDEV_PLUGIN_HOST_RECORD_H

#include <cstddef>
#include <cstdint>

extern "C" {

// The host's boolean is one byte wide; read only that byte.
using host_bool = unsigned char;

using host_filler = void*;

struct host_record {
  host_filler reserved_before_missing_value[23];
  double missing_value;
  host_bool (*is_missing_value)(double value);
  host_filler reserved_after_is_missing_value[11];
  std::int32_t (*store_value)(std::int32_t variable, std::int32_t observation, double value);
  host_filler reserved_after_store_value;
  host_bool (*observation_selected)(std::int32_t observation);
  std::int32_t (*first_observation)();
  std::int32_t (*last_observation)();
  std::int32_t (*variable_count)();
  int (*show_text)(const char* text);
  host_filler reserved_after_show_text[4];
  std::int32_t (*read_value)(std::int32_t variable, std::int32_t observation, double* value);
};

}  // extern "C"

#if UINTPTR_MAX == 0xffffffffU
static_assert(offsetof(host_record, missing_value) == 92, "record layout");
static_assert(offsetof(host_record, is_missing_value) == 100, "record layout");
static_assert(offsetof(host_record, store_value) == 148, "record layout");
static_assert(offsetof(host_record, observation_selected) == 156, "record layout");
static_assert(offsetof(host_record, first_observation) == 160, "record layout");
static_assert(offsetof(host_record, last_observation) == 164, "record layout");
static_assert(offsetof(host_record, variable_count) == 168, "record layout");
static_assert(offsetof(host_record, show_text) == 172, "record layout");
static_assert(offsetof(host_record, read_value) == 192, "record layout");
#else
static_assert(sizeof(void*) == 8, "record layout: 32- or 64-bit entries only");
static_assert(offsetof(host_record, missing_value) == 184, "record layout");
static_assert(offsetof(host_record, is_missing_value) == 192, "record layout");
static_assert(offsetof(host_record, store_value) == 288, "record layout");
static_assert(offsetof(host_record, observation_selected) == 304, "record layout");
static_assert(offsetof(host_record, first_observation) == 312, "record layout");
static_assert(offsetof(host_record, last_observation) == 320, "record layout");
static_assert(offsetof(host_record, variable_count) == 328, "record layout");
static_assert(offsetof(host_record, show_text) == 336, "record layout");
static_assert(offsetof(host_record, read_value) == 376, "record layout");
#endif

#endif
