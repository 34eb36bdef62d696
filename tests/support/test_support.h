// What the tests of the built plug-in share: where the files are, the
// plug-in loaded once, and the number of uniforms a generator state has
// consumed.
#ifndef BNLDEV_TESTS_TEST_SUPPORT_H
#define BNLDEV_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <optional>
#include <string>

#include "draw_counting.h"
#include "emulated_host.h"

namespace test_support {

inline const std::string plugin_file = BNLDEV_PLUGIN_FILE;

// One instance of the plug-in shared by the tests of a process, as the host
// keeps one loaded library.
inline emulated_host::Plugin& shared_plugin() {
  static emulated_host::Plugin plugin(plugin_file);
  return plugin;
}

using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);

inline bnldev_function bnldev_of(const emulated_host::Plugin& plugin) {
  return reinterpret_cast<bnldev_function>(plugin.symbol("bnldev"));
}

// The number of uniform draws behind `end_state` when a call started from
// the seed state `seed`; nothing when more than `limit` draws.
inline std::optional<std::int64_t> draws_since_seed(std::int32_t seed, std::int32_t end_state,
                                                    std::int64_t limit = 100000000) {
  return draw_counting::draws_between(seed, end_state, limit);
}

}  // namespace test_support

#endif
