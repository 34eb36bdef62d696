// Readable transcripts of the deviates, beside the opaque digests: a few
// hundred deviates per method from the exported bnldev of the plug-in as
// built, each line an input, its deviate and the generator state after it.
// A change of results shows here where it happens, not only that a digest
// moved.
//
// make_transcripts PLUGIN [--expect FILE | --write FILE]
//   (neither)     write the transcript to standard output
//   --expect FILE compare with FILE; exit 1 naming the first line that
//                 differs
//   --write FILE  write the transcript to FILE (the golden_transcripts
//                 build target rewrites tests/golden/transcripts.txt)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "emulated_host.h"
#include "splitmix64.h"
#include "text_difference.h"

namespace {

using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);

struct Section {
  const char* title;
  std::int32_t seed;
  // The k-th input of the section from the sequence.
  void (*input)(test_support::SplitMix64& random, float& p, std::int32_t& n);
};

float probability(test_support::SplitMix64& random) { return static_cast<float>(random.unit()); }

const Section sections[] = {
    {"direct method: n < 25", -1,
     [](test_support::SplitMix64& r, float& p, std::int32_t& n) {
       p = probability(r);
       n = static_cast<std::int32_t>(r.below(25));
     }},
    {"waiting-time method: n >= 25, mean below 1", -2,
     [](test_support::SplitMix64& r, float& p, std::int32_t& n) {
       n = 25 + static_cast<std::int32_t>(r.below(100000));
       p = static_cast<float>(r.unit() / n);
       if (r.below(2) == 0) p = 1.0F - p;  // reflected
     }},
    {"rejection method in single precision: mean at least 1, n < 2^24", -3,
     [](test_support::SplitMix64& r, float& p, std::int32_t& n) {
       n = 25 + static_cast<std::int32_t>(std::floor(std::pow(16777190.0, r.unit())));
       p = probability(r);
       if (static_cast<double>(n) * p < 1.0) p = 0.5F;
     }},
    {"rejection method in double precision: n >= 2^24", -4,
     [](test_support::SplitMix64& r, float& p, std::int32_t& n) {
       n = static_cast<std::int32_t>(16777216 + r.below(2147483647U - 16777216U + 1));
       p = probability(r);
       if (static_cast<double>(n) * p < 1.0) p = 0.25F;
     }},
    {"edges: p at 0, 1/2 and 1, NaN, negative and zero n", -5,
     [](test_support::SplitMix64& r, float& p, std::int32_t& n) {
       const float ps[] = {0.0F, 0.5F, 1.0F, std::nextafter(0.5F, 1.0F), -0.25F, 1.5F, NAN, 1e-30F};
       const std::int32_t ns[] = {0, -7, 1, 24, 25, 16777215, 16777216, 2147483647};
       p = ps[r.below(8)];
       n = ns[r.below(8)];
     }},
};

constexpr int per_section = 200;

// A single in the format given, and NaN as "nan" whatever its sign and the
// C library (-0 is written as 0 by adding +0 first).
std::string number(float x, const char* format) {
  if (std::isnan(x)) return "nan";
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(x));
  return text;
}

std::string transcript(bnldev_function bnldev) {
  std::ostringstream out;
  out << "# Deviates of bnldev, " << per_section << " per section, each from the state the one\n"
      << "# before left, the first from the section's seed. Columns: p (the single, to 9\n"
      << "# digits), n, the deviate, the generator state after it. Made by\n"
      << "# tests/golden/make_transcripts.cpp (build target golden_transcripts).\n";
  for (const Section& section : sections) {
    out << "\n## " << section.title << " (seed " << section.seed << ")\n";
    test_support::SplitMix64 random(static_cast<std::uint64_t>(-section.seed));
    std::int32_t state = section.seed;
    for (int k = 0; k < per_section; ++k) {
      float p = 0.0F;
      std::int32_t n = 0;
      section.input(random, p, n);
      const float deviate = bnldev(p, n, &state);
      out << number(p, "%.9g") << " " << n << " " << number(deviate + 0.0F, "%.0f") << " " << state
          << "\n";
    }
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: make_transcripts PLUGIN [--expect FILE | --write FILE]\n";
    return 2;
  }
  try {
    const emulated_host::Plugin plugin(argv[1]);
    const auto bnldev = reinterpret_cast<bnldev_function>(plugin.symbol("bnldev"));
    if (bnldev == nullptr) {
      std::cerr << argv[1] << ": no bnldev\n";
      return 1;
    }
    const std::string text = transcript(bnldev);
    if (argc == 2) {
      std::cout << text;
      return 0;
    }
    const std::string option = argv[2];
    if (option == "--write") {
      std::ofstream(argv[3], std::ios::binary) << text;
      return 0;
    }
    if (option != "--expect") {
      std::cerr << "make_transcripts: unknown option " << option << "\n";
      return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    std::ostringstream committed;
    committed << in.rdbuf();
    // Line ends as a checkout may have them.
    std::string want = committed.str();
    for (std::string::size_type at; (at = want.find("\r\n")) != std::string::npos;)
      want.erase(at, 1);
    const std::string difference = test_support::first_difference(want, text);
    if (!difference.empty()) {
      std::cerr << "deviates differ from " << argv[3] << " at " << difference;
      return 1;
    }
    std::cout << "transcripts: " << sizeof sections / sizeof sections[0] * per_section
              << " deviates as committed\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "make_transcripts: " << e.what() << "\n";
    return 1;
  }
}
