// The conformance run: a fixed corpus of a little over a million
// observations, generated here from integers alone so that every platform
// builds the same doubles, processed by the plug-in as built through the
// emulated host in 1,025 calls with their own seeds. The SHA-256 of the
// stored results (each a double, as its 8 bytes in little-endian order, in
// observation order, call after call) must be the same on every platform.
//
// conformance PLUGIN [--accurate] [--expect FILE] [--values FILE]
//   --accurate     the same corpus and seeds with the accurate methods: every
//                  call gets the second argument `accurate` (the call
//                  without a seed gets the default seed, -999, spelled out)
//   --expect FILE  compare with the digest in FILE (its first 64 hex digits);
//                  exit 1 with a message when they differ
//   --values FILE  also write the hashed bytes to FILE
//   --runs         another corpus, of the same kinds of input in runs of one
//                  input over many observations (as a simulation study's
//                  data holds them), which the plug-in draws in blocks
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "emulated_host.h"
#include "expected_digest.h"
#include "sha256.h"
#include "splitmix64.h"

namespace {

using emulated_host::Dataset;
using emulated_host::extended_missing;
using emulated_host::from_bits;
using emulated_host::system_missing;

constexpr int calls = 1024;
constexpr std::uint32_t observations_per_call = 1000;

// splitmix64, with whole numbers spread over the orders of magnitude.
struct Sequence : test_support::SplitMix64 {
  using SplitMix64::SplitMix64;
  // Whole numbers spread over every binary order of magnitude up to 2^31 - 1.
  std::int64_t spread_trials(int lowest_bits, int highest_bits) {
    const int bits = lowest_bits + static_cast<int>(below(highest_bits - lowest_bits + 1));
    const std::int64_t top = (std::int64_t{1} << bits) - 1;
    return static_cast<std::int64_t>(next() & static_cast<std::uint64_t>(top)) | ((top >> 1) + 1);
  }
};

struct Input {
  double p;
  double n;
};

// Probabilities and trial counts at the edges of each branch.
const double edge_probabilities[] = {
    0.0,
    -0.0,
    -0.25,
    1.0,
    1.5,
    0.5,
    0x1p-24,
    1.0 - 0x1p-24,
    0x1p-100,
    0x1p-149,
    0.49999999,
    0.50000001,
    0.999999999,
    1e-9,
    0.1,
    0.9,
    0x1.fffffep-2,
    0x1.000002p-1,
    from_bits(0x7ff8000000000000ULL) /* NaN, not a missing value */};
const double edge_trials[] = {0.0,          -0.0,
                              -1.0,         -100.0,
                              1.0,          24.0,
                              25.0,         24.9,
                              25.5,         3.9,
                              1000.0,       16777215.0,
                              16777216.0,   16777217.0,
                              2147483646.0, 2147483647.0,
                              2147483648.0, 3e9,
                              -3e9,         1e300,
                              -1e300,       8.98846567431157e307 /* just below 2^1023 */};

Input make_input(Sequence& random, std::uint64_t index) {
  switch (index % 8) {
    case 0: {  // drawn trial by trial: up to 24 trials, either side of one half
      return {random.unit(), static_cast<double>(1 + random.below(24))};
    }
    case 1: {  // waiting time: a mean below 1
      const auto n = static_cast<double>(random.spread_trials(5, 31));
      const double p = random.unit() / n;
      return {random.below(2) == 0 ? p : 1.0 - p, n};
    }
    case 2:
    case 3: {  // rejection in single precision: 25 to 2^24 - 1 trials
      const std::int64_t n = random.spread_trials(5, 24);
      return {random.unit(), static_cast<double>(n < 25 ? n + 25 : n)};
    }
    case 4: {  // rejection in double precision: 2^24 to 2^31 - 1 trials
      const std::int64_t n = random.spread_trials(25, 31);
      return {random.unit(), static_cast<double>(n)};
    }
    case 5: {  // a mean close to 1, where the methods meet, and fractional counts
      const auto n = static_cast<double>(25 + random.below(100000));
      return {(0.5 + random.unit()) / n, n + random.unit()};
    }
    case 6: {  // the edges, crossed with each other and with random values
      const std::size_t np = sizeof edge_probabilities / sizeof edge_probabilities[0];
      const std::size_t nn = sizeof edge_trials / sizeof edge_trials[0];
      const std::uint64_t pick = random.below((np + 1) * (nn + 1));
      const double p = pick % (np + 1) == np ? random.unit() : edge_probabilities[pick % (np + 1)];
      const double n = pick / (np + 1) == nn ? static_cast<double>(random.spread_trials(1, 31))
                                             : edge_trials[pick / (np + 1)];
      return {p, n};
    }
    default: {  // missing inputs: ".", ".a" to ".z", in either or both
      const std::uint64_t code = random.below(27);
      const double missing =
          code == 0 ? system_missing() : extended_missing(static_cast<char>('a' + code - 1));
      const double p = random.unit();
      const auto n = static_cast<double>(random.spread_trials(1, 31));
      switch (random.below(3)) {
        case 0:
          return {missing, n};
        case 1:
          return {p, missing};
        default:
          return {missing, system_missing()};
      }
    }
  }
}

// The seed text of a call: plain, negative, fractional, zero and not a
// number, so every way the plug-in reads its seed takes part.
std::string seed_text(Sequence& random, int call) {
  const std::uint64_t value = 1 + random.below(2147483646);
  switch (call % 6) {
    case 0:
      return std::to_string(value);
    case 1:
      return "-" + std::to_string(value);
    case 2:
      return std::to_string(value % 100000) + ".75";
    case 3:
      return std::to_string(1 + random.below(1000));
    case 4:
      return call % 12 == 4 ? "0" : "seed";
    default:
      return "1e" + std::to_string(random.below(12));
  }
}

void append_little_endian(std::vector<unsigned char>& bytes, double value) {
  const std::uint64_t bits = emulated_host::to_bits(value);
  for (int i = 0; i < 8; ++i) {
    bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: conformance PLUGIN [--accurate] [--runs] [--expect FILE] [--values "
                 "FILE]\n";
    return 2;
  }
  std::string expect_file;
  std::string values_file;
  bool accurate = false;
  bool runs = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--accurate") {
      accurate = true;
    } else if (option == "--runs") {
      runs = true;
    } else if ((option == "--expect" || option == "--values") && i + 1 < argc) {
      (option == "--expect" ? expect_file : values_file) = argv[++i];
    } else {
      std::cerr << "conformance: unknown argument " << option << "\n";
      return 2;
    }
  }
  try {
    emulated_host::Plugin plugin(argv[1]);
    Sequence random{runs ? 20261219U : 20240601U};
    conformance::Sha256 hash;
    std::vector<unsigned char> all_bytes;
    std::uint64_t observations = 0;
    std::uint64_t index = 0;
    // One more call without a seed, on the default seed.
    for (int call = 0; call <= calls; ++call) {
      Dataset data(observations_per_call);
      std::vector<double> p(observations_per_call);
      std::vector<double> n(observations_per_call);
      Input input{};
      std::uint64_t run_left = 0;
      for (std::uint32_t i = 0; i < observations_per_call; ++i) {
        if (!runs) {
          input = make_input(random, index++);
        } else if (run_left-- == 0) {
          // Runs of one to a few hundred observations, half of them of the
          // single-precision rejection method.
          static const std::uint64_t longest[] = {2, 8, 64, 400};
          run_left = random.below(longest[random.below(4)]);
          input = make_input(random, random.below(2) == 0 ? 2 : random.below(8));
        }
        p[i] = input.p;
        n[i] = input.n;
      }
      data.add_column("p", p);
      data.add_column("n", n);
      data.add_column("k");
      emulated_host::CallRequest request;
      request.variables = {"p", "n", "k"};
      if (call < calls) {
        request.arguments = {seed_text(random, call)};
      } else if (accurate) {
        request.arguments = {"-999"};
      }
      if (accurate) {
        request.arguments.push_back("accurate");
      }
      const emulated_host::CallResult result = plugin.call(data, request);
      if (result.return_code != 0 || !result.violations.empty()) {
        std::cerr << "conformance: call " << call << " returned " << result.return_code << "\n";
        return 1;
      }
      std::vector<unsigned char> bytes;
      for (double value : data.column("k")) {
        append_little_endian(bytes, value);
      }
      hash.update(bytes.data(), bytes.size());
      if (!values_file.empty()) {
        all_bytes.insert(all_bytes.end(), bytes.begin(), bytes.end());
      }
      observations += observations_per_call;
    }
    const std::string digest = hash.hex_digest();
    std::cout << "conformance" << (runs ? " (runs)" : "") << (accurate ? " (accurate)" : "") << ": "
              << observations << " observations in " << calls + 1 << " calls, sha256 " << digest
              << "\n";
    if (!values_file.empty()) {
      std::ofstream out(values_file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(all_bytes.data()),
                static_cast<std::streamsize>(all_bytes.size()));
      if (!out) {
        std::cerr << "conformance: cannot write " << values_file << "\n";
        return 2;
      }
    }
    if (!expect_file.empty()) {
      return compare_with_expected("conformance", digest, expect_file);
    }
  } catch (const std::exception& error) {
    std::cerr << "conformance: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
