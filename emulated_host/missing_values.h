// The host's missing values as it stores them in a double: system missing
// `.` is 2^1023 and `.a` to `.z` follow it at steps of 2^40 in the bit
// pattern. Every double at or above 2^1023 counts as missing; NaN does not.
#ifndef BNLDEV_HOST_MISSING_VALUES_H
#define BNLDEV_HOST_MISSING_VALUES_H

#include <cstdint>
#include <optional>
#include <string>

#include "bit_cast.h"

namespace emulated_host {

constexpr std::uint64_t system_missing_bits = 0x7fe0000000000000ULL;
constexpr std::uint64_t extended_missing_step = 0x0000010000000000ULL;

inline double from_bits(std::uint64_t bits) { return deviates::bit_cast<double>(bits); }

inline std::uint64_t to_bits(double value) { return deviates::bit_cast<std::uint64_t>(value); }

// `.`
inline double system_missing() { return from_bits(system_missing_bits); }

// `.a` to `.z`, for a letter from 'a' to 'z'.
inline double extended_missing(char letter) {
  return from_bits(system_missing_bits +
                   static_cast<std::uint64_t>(letter - 'a' + 1) * extended_missing_step);
}

inline bool is_missing(double value) { return value >= system_missing(); }

// The text of a missing code, "." or ".a" to ".z", when the value is exactly
// one of them.
inline std::optional<std::string> missing_code_text(double value) {
  if (!is_missing(value)) {
    return std::nullopt;
  }
  const std::uint64_t offset = to_bits(value) - system_missing_bits;
  if (offset % extended_missing_step != 0 || offset / extended_missing_step > 26) {
    return std::nullopt;
  }
  const auto index = static_cast<int>(offset / extended_missing_step);
  if (index == 0) {
    return std::string(".");
  }
  return std::string{'.', static_cast<char>('a' + index - 1)};
}

// The value of ".", ".a" ... ".z"; nothing for any other text.
inline std::optional<double> parse_missing_code(const std::string& text) {
  if (text == ".") {
    return system_missing();
  }
  if (text.size() == 2 && text[0] == '.' && text[1] >= 'a' && text[1] <= 'z') {
    return extended_missing(text[1]);
  }
  return std::nullopt;
}

}  // namespace emulated_host

#endif
