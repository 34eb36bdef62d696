// The bits of our exp, log and tan, and of their accurate second stage, on a
// fixed set of arguments of every kind, hashed with SHA-256: the same digest
// on every platform shows that each computes the same doubles, a far finer
// check than the deviates, where one differing rounding shows in about one
// call in 10^11.
//
// maths_digest [--expect FILE] [--values FILE] [--bundle FILE]
//   --values FILE  also write the hashed bytes to FILE
//   --bundle FILE  hash the routines of a macOS maths bundle (see
//                  maths_bundle.cpp), loaded with the Mach-O loader, in
//                  place of those linked into this program
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "bit_cast.h"
#include "double_bits.h"
#include "expected_digest.h"
#include "maths/exact_maths.h"
#include "sha256.h"
#include "splitmix64.h"
#if defined(BNLDEV_HAVE_MACHO_LOADER)
#include "macho_image.h"
#endif

namespace {

namespace maths = deviates::maths;

using Sequence = test_support::SplitMix64;

// A positive double from random bits. A signalling NaN is made quiet: the
// 32-bit x86 convention returns a double in an x87 register, and loading a
// signalling NaN there quiets it, so its payload would come back changed on
// i686 alone whatever the function computes.
std::uint64_t positive_pattern(std::uint64_t bits) {
  bits >>= 1;
  const bool nan = (bits >> 52) == 0x7ff && (bits & 0xfffffffffffffULL) != 0;
  return nan ? bits | 0x8000000000000ULL : bits;
}

using test_support::float_from_bits;
using test_support::from_bits;

class Digest {
 public:
  explicit Digest(std::ofstream* values) : values_(values) {}
  void add(double value) {
    const auto bits = deviates::bit_cast<std::uint64_t>(value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
      bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    hash_.update(bytes, 8);
    if (values_ != nullptr) {
      values_->write(reinterpret_cast<const char*>(bytes), 8);
    }
    ++count_;
  }
  std::uint64_t count() const { return count_; }
  std::string hex() { return hash_.hex_digest(); }

 private:
  conformance::Sha256 hash_;
  std::ofstream* values_;
  std::uint64_t count_ = 0;
};

// The six routines hashed: this program's own or a bundle's.
struct Routines {
  double (*exp)(double) = maths::exp;
  double (*log)(double) = maths::log;
  double (*tan)(double) = maths::tan;
  double (*exp_accurate)(double) = maths::detail::exp_accurate;
  double (*log_accurate)(double) = maths::detail::log_accurate;
  double (*tan_accurate)(double) = maths::detail::tan_accurate;
};

}  // namespace

int main(int argc, char** argv) {
  std::string expect_file;
  std::string values_file;
  std::string bundle_file;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if ((option == "--expect" || option == "--values" || option == "--bundle") && i + 1 < argc) {
      (option == "--expect"   ? expect_file
       : option == "--values" ? values_file
                              : bundle_file) = argv[++i];
    } else {
      std::cerr << "usage: maths_digest [--expect FILE] [--values FILE] [--bundle FILE]\n";
      return 2;
    }
  }
  Routines routines;
#if defined(BNLDEV_HAVE_MACHO_LOADER)
  std::unique_ptr<macho::Image> bundle;
  if (!bundle_file.empty()) {
    try {
      bundle = std::make_unique<macho::Image>(bundle_file);
    } catch (const macho::LoadError& e) {
      std::cerr << "maths_digest: cannot load " << bundle_file << ": " << e.what() << "\n";
      return 2;
    }
    double (**slots[])(double) = {&routines.exp,          &routines.log,
                                  &routines.tan,          &routines.exp_accurate,
                                  &routines.log_accurate, &routines.tan_accurate};
    const char* names[] = {"bnldev_maths_exp",          "bnldev_maths_log",
                           "bnldev_maths_tan",          "bnldev_maths_exp_accurate",
                           "bnldev_maths_log_accurate", "bnldev_maths_tan_accurate"};
    for (int k = 0; k < 6; ++k) {
      void* address = bundle->symbol(names[k]);
      if (address == nullptr) {
        std::cerr << "maths_digest: " << bundle_file << " does not export " << names[k] << "\n";
        return 2;
      }
      *slots[k] = reinterpret_cast<double (*)(double)>(address);
    }
  }
#else
  if (!bundle_file.empty()) {
    std::cerr << "maths_digest: built without the Mach-O loader; --bundle is not available\n";
    return 2;
  }
#endif
  std::ofstream values;
  if (!values_file.empty()) {
    values.open(values_file, std::ios::binary | std::ios::trunc);
    if (!values) {
      std::cerr << "maths_digest: cannot write " << values_file << "\n";
      return 2;
    }
  }
  Sequence random{0x5eed};
  Digest digest(values_file.empty() ? nullptr : &values);
  constexpr int fast = 1 << 20;
  constexpr int accurate = 1 << 15;
  for (int i = 0; i < fast; ++i) {
    // exp: every kind of single-precision value, and doubles over the range
    // where the result is neither 0 nor infinity.
    digest.add(routines.exp(
        static_cast<double>(float_from_bits(static_cast<std::uint32_t>(random.next())))));
    digest.add(routines.exp(-745.2 + 1455.0 * random.unit()));
    // log: every positive double pattern, subnormals, infinity and quiet NaNs
    // included, and doubles close to 1.
    digest.add(routines.log(from_bits(positive_pattern(random.next()))));
    digest.add(routines.log(0.75 + 0.5 * random.unit()));
    // tan on [0, 3.1416], uniformly and as single-precision values.
    digest.add(routines.tan(3.1416 * random.unit()));
    digest.add(routines.tan(static_cast<double>(static_cast<float>(3.1416 * random.unit()))));
  }
  for (int i = 0; i < accurate; ++i) {
    digest.add(routines.exp_accurate(-745.2 + 1455.0 * random.unit()));
    digest.add(routines.log_accurate(from_bits(positive_pattern(random.next()))));
    digest.add(routines.tan_accurate(3.1416 * random.unit()));
  }
  const std::uint64_t count = digest.count();
  const std::string hex = digest.hex();
  std::cout << "maths digest: " << count << " results, sha256 " << hex << "\n";
  if (!expect_file.empty()) {
    return compare_with_expected("maths_digest", hex, expect_file);
  }
  return 0;
}
