// The host-facing side of the plug-in: the two entry points, the seed and
// the loop over the observations of a call.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bnldev.h"
#include "export.h"
#include "host_record.h"
#include "observation_loop.h"

extern "C" {

// The host interface record, kept from pginit for the life of the library.
BNLDEV_EXPORT host_record* _stata_ = nullptr;

// pginit answers with the version of the interface whose record the
// plug-in reads: the major version in the low 16 bits, the minor in the
// high 16 bits. host_record.h lays out interface 2.0's record, so 2.0 it
// is; hosts of a later interface keep loading plug-ins of 2.0.
constexpr std::int32_t interface_version = 2;

BNLDEV_EXPORT std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return interface_version;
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

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (is_digit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool starts_with_word(const char* text, const char* word) {
  for (; *word != '\0'; ++text, ++word) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != *word) {
      return false;
    }
  }
  return true;
}

// The seed text as strtod reads it in the C locale, whatever the process's
// LC_NUMERIC: leading white space, a sign, then a decimal or hexadecimal
// number, inf or infinity, or nan with an optional (chars); the longest
// such prefix counts and no prefix reads as 0. The number is rewritten as
// digits and an exponent with no point (the point's place moves into the
// exponent), so strtod, which rounds correctly, sees nothing that a locale
// reads differently and returns the same double as for the original text
// in the C locale.
//
// Digits beyond the first 800 significant ones (40 hexadecimal) are
// replaced by one non-zero digit when any of them is non-zero: every double
// and every midpoint between two doubles has at most 767 significant
// decimal digits, so the kept digits and that sticky digit round as the
// whole text does.
double seed_value(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
    ++p;
  }
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  if (starts_with_word(p, "inf")) {
    return std::strtod(negative ? "-inf" : "inf", nullptr);
  }
  if (starts_with_word(p, "nan")) {
    return std::strtod("nan", nullptr);
  }
  const bool hexadecimal = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                           (hex_digit(p[2]) >= 0 || (p[2] == '.' && hex_digit(p[3]) >= 0));
  const int most_digits = hexadecimal ? 40 : 800;
  // Sign, 0x, the digits, a sticky digit, the marker, an exponent sign and
  // 20 exponent digits. Static, as the host's calls never overlap (and a
  // buffer on the stack would bring the stack protector's imports).
  static char number[1 + 2 + 800 + 1 + 1 + 1 + 20 + 1];
  char* out = number;
  if (negative) {
    *out++ = '-';
  }
  if (hexadecimal) {
    *out++ = '0';
    *out++ = 'x';
    p += 2;
  }
  std::int64_t shift = 0;  // the exponent's change, in digits
  int kept = 0;
  bool any_digit = false;
  bool sticky = false;
  const auto take = [&](char digit, bool fraction) {
    any_digit = true;
    if (kept == 0 && digit == '0') {
      shift -= fraction ? 1 : 0;  // a leading zero
    } else if (kept < most_digits) {
      *out++ = digit;
      ++kept;
      shift -= fraction ? 1 : 0;
    } else {
      sticky = sticky || digit != '0';
      shift += fraction ? 0 : 1;
    }
  };
  const auto is_number_digit = [&](char c) {
    return hexadecimal ? hex_digit(c) >= 0 : is_digit(c);
  };
  for (; is_number_digit(*p); ++p) {
    take(*p, false);
  }
  if (*p == '.') {
    for (++p; is_number_digit(*p); ++p) {
      take(*p, true);
    }
  }
  if (!any_digit) {
    return 0.0;
  }
  if (kept == 0) {
    return 0.0;  // zero, of either sign
  }
  if (sticky) {
    *out++ = '1';
    --shift;
  }
  // The exponent, saturated far beyond any that leaves a finite non-zero
  // double: no text that fits in memory brings it back.
  std::int64_t exponent = 0;
  const char marker = hexadecimal ? 'p' : 'e';
  if (p[0] == marker || p[0] == marker - 'a' + 'A') {
    const char* q = p + 1;
    const bool exponent_negative = *q == '-';
    if (*q == '+' || *q == '-') {
      ++q;
    }
    if (is_digit(*q)) {
      for (; is_digit(*q); ++q) {
        if (exponent < 4000000000000000000LL / 10) {
          exponent = exponent * 10 + (*q - '0');
        }
      }
      if (exponent_negative) {
        exponent = -exponent;
      }
    }
  }
  exponent += hexadecimal ? 4 * shift : shift;
  *out++ = marker;
  if (exponent < 0) {
    *out++ = '-';
  }
  std::uint64_t magnitude = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                         : static_cast<std::uint64_t>(exponent);
  static char reversed[24];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) {
    *out++ = reversed[--count];
  }
  *out = '\0';
  return std::strtod(number, nullptr);
}

// The second argument `accurate` selects the accurate methods; any other
// second argument, and none, leaves the default ones.
bool accurate_methods(std::int32_t argc, char* argv[]) {
  if (argc < 2) {
    return false;
  }
  const char* text = argv[1];
  const char word[] = "accurate";
  for (std::size_t i = 0; i < sizeof word; ++i) {
    if (text[i] != word[i]) {
      return false;
    }
  }
  return true;
}

// The generator state of a call: never positive, so the first draw rebuilds
// the shuffle table and the call's sequence depends on its seed alone.
std::int32_t seed_state(std::int32_t argc, char* argv[]) {
  if (argc == 0) {
    _stata_->show_text(seed_notice);
    return default_seed;
  }
  std::int32_t s = saturating_int32(seed_value(argv[0]));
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

// The observations of a call, one after another, each deviate drawn from
// the stream. Returns the host's code of the first failing host call, or 0.
std::int32_t draw_observations(deviates::DeviateStream& stream) {
  return observation_loop(*_stata_, [&stream](double probability, double trials) {
    return stored_deviate(stream.next(static_cast<float>(probability), saturating_int32(trials)));
  });
}

}  // namespace

std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  const std::int32_t state = seed_state(argc, argv);
  deviates::DeviateStream stream(accurate_methods(argc, argv));
  if (_stata_->variable_count() != 3) {
    return wrong_variable_count;
  }
  stream.start(state);
  const std::int32_t rc = draw_observations(stream);
  // Finished whether or not a host call failed, so that the generator's
  // table is left as the deviates drawn so far leave it. The state itself
  // ends with the call.
  stream.finish();
  return rc;
}
