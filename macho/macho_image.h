// A loader for 64-bit Mach-O bundles, so that the macOS plug-in runs on
// Linux: on x86-64 natively, and its arm64 slice with this loader built for
// Linux aarch64 under qemu-user. The tests, the conformance run and the
// runner load a Mach-O plug-in through it; the plug-in never links it.
//
// What it does is what dyld does for an image of ours: map the segments,
// apply the rebase and bind information (LC_DYLD_INFO, as ld64.lld writes
// for these targets; chained fixups are refused), bind the libSystem imports
// to this platform's C library, run the initialisers and look names up in
// the export trie. Everything the file says is checked against the file's
// size and the mapped image before it is used.
//
// Calling convention. On x86-64, macOS and Linux use the same System V
// convention. On arm64, Apple's convention departs from the Linux AAPCS64 in
// ways the plug-in's entry points and the host record's functions (none
// variadic; ints, doubles and pointers only, no more than eight of each) do
// not meet, except for two that the loader relies on:
//   - x18 is reserved on macOS and never used by the plug-in's code, so the
//     Linux code it calls may change it freely;
//   - Apple's caller extends an argument narrower than 32 bits and its
//     callee extends a narrow return value to 32 bits; the plug-in may count
//     on the second for the host's one-byte booleans (is_missing_value,
//     observation_selected), which the host record's functions, compiled by
//     GCC, return as 0 or 1 in the whole register. Passing in the other
//     direction is safe, as Linux callees extend what they receive.
// Stack arguments (packed on Apple's side), variadic calls (always on the
// stack there) and long double (a double there) never cross between the
// plug-in and the host.
#ifndef BNLDEV_MACHO_MACHO_IMAGE_H
#define BNLDEV_MACHO_MACHO_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace macho {

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the first bytes of a file are those of a 64-bit Mach-O file (or
// a universal one), whatever its architecture.
bool has_macho_magic(const unsigned char* bytes, std::size_t size);
bool is_macho_file(const std::string& path);

class Image {
 public:
  // Maps the file and runs its initialisers. Throws LoadError if it is not
  // a 64-bit Mach-O bundle or dynamic library for this machine's
  // architecture, or needs anything this loader does not provide. A
  // universal file loads its slice for this architecture.
  explicit Image(const std::string& path);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The address of an exported name, given as in C (without the leading
  // underscore that Mach-O symbol names carry), or nullptr.
  void* symbol(const char* name) const;

 private:
  unsigned char* base_ = nullptr;  // the mapping
  std::size_t size_ = 0;
  unsigned char* header_ = nullptr;     // where the Mach-O header is mapped
  std::vector<unsigned char> exports_;  // the export trie
};

}  // namespace macho

#endif
