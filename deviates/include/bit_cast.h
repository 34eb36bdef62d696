// bit_cast<To>(from): the bits of `from` read as a `To` of the same size (a
// double's bit pattern as a 64-bit integer, a single's as a 32-bit one, and
// back). Copying the object representation is the portable form of this in
// C++17; compilers turn it into a register move. The one helper for it in
// the plug-in, the emulated host, the tests and the tools.
#ifndef BNLDEV_BIT_CAST_H
#define BNLDEV_BIT_CAST_H

#include <cstring>

namespace deviates {

template <class To, class From>
To bit_cast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace deviates

#endif
