// The long exactness check: the deviate module against the reference
// implementation over runs of random length, each from one generator state,
// of inputs across every method of both sets and the edges of the domain,
// with the whole generator (state, shuffle word and the 32 table entries)
// compared after every deviate. Half the runs go through DeviateStream, as
// the plug-in's loop draws them, half through one call per deviate; the
// stream holds the generator until it is finished and may draw ahead, so
// there the whole generator is compared at the end of each run (a call of
// the plug-in).
//
//   long_check PART PARTS DEVIATES
//
// checks about DEVIATES deviates of part PART (0 to PARTS - 1) of the
// sequence of runs and prints what it checked and a digest of every deviate
// drawn; it stops at the first difference, with the run that shows it and
// exit code 1. The parts draw disjoint inputs, so they can run side by
// side (tests/long_check.sh).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "bit_cast.h"
#include "bnldev.h"
#include "methods/generator.h"
#include "reference.h"
#include "splitmix64.h"
#include "workspace.h"

namespace {

struct Input {
  float p;
  std::int32_t n;
};

// The kinds of input, each a regime of one or more methods.
enum Kind { direct, small_mean, rejection_small, rejection_large, double_precision, edge, kinds };
const char* const kind_names[kinds] = {"n below 25",           "mean below 1",
                                       "25 to 10^4 trials",    "10^4 to 2^24 - 1 trials",
                                       "2^24 trials and more", "edges of the domain"};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();
const float edge_p[] = {0.0F,   1.0F,      -0.5F,           1.5F,
                        nan,    infinity,  -infinity,       0.5F,
                        1e-30F, 0x1p-149F, 1.0F - 0x1p-24F, 0.5F + 0x1p-24F,
                        -0.0F,  0x1p-25F,  0.04F,           0.96F};
const std::int32_t edge_n[] = {
    0,         1,         -1,   -5, 24, 25, 26, (1 << 24) - 1, 1 << 24, (1 << 24) + 1,
    INT32_MAX, INT32_MIN, 1000, 100};

class Inputs {
 public:
  explicit Inputs(std::uint64_t seed) : random_(seed) {}

  std::uint64_t below(std::uint64_t bound) { return random_.below(bound); }
  double unit() { return random_.unit(); }

  // A whole number spread evenly over the orders of magnitude of [low, high].
  std::int32_t log_uniform(double low, double high) {
    const double value = std::floor(low * std::pow(high / low, unit()));
    return static_cast<std::int32_t>(value < high ? value : high);
  }

  // A probability: uniform, near 0 or 1, or one of a few round values, so
  // that pairs repeat across runs.
  float probability() {
    switch (below(4)) {
      case 0:
        return static_cast<float>(unit());
      case 1:
        return static_cast<float>(std::pow(10.0, -6.0 * unit()));
      case 2:
        return static_cast<float>(1.0 - std::pow(10.0, -6.0 * unit()));
      default: {
        static const float round[] = {0.1F, 0.25F, 0.3F, 0.5F, 0.7F, 0.9F};
        return round[below(6)];
      }
    }
  }

  Input make(Kind kind) {
    switch (kind) {
      case direct:
        return {probability(), static_cast<std::int32_t>(below(25))};
      case small_mean: {
        // Means below 1, and just around 1 where the methods change.
        const std::int32_t n = log_uniform(25, 2147483647.0);
        const double mean = below(8) == 0 ? 1.0 + (unit() - 0.5) * 1e-6 : unit();
        const float p = static_cast<float>(mean / n);
        return {below(2) == 0 ? p : 1.0F - p, n};
      }
      case rejection_small:
        return {probability(), log_uniform(25, 10000)};
      case rejection_large:
        return {probability(), log_uniform(10000, 16777215)};
      case double_precision:
        return {probability(), log_uniform(16777216, 2147483647.0)};
      default:
        return {edge_p[below(sizeof edge_p / sizeof edge_p[0])],
                edge_n[below(sizeof edge_n / sizeof edge_n[0])]};
    }
  }

 private:
  test_support::SplitMix64 random_;
};

std::uint32_t bits_of(float value) { return deviates::bit_cast<std::uint32_t>(value); }

// The deviate module's workspace, whose generator's table and word carry
// over from run to run as the reference's do.
deviates::Workspace workspace;

bool same_table() {
  std::int32_t word = 0;
  std::int32_t entries[deviates::table_size];
  reference::generator_table(word, entries);
  return word == workspace.generator.word &&
         std::memcmp(entries, workspace.generator.entries, sizeof entries) == 0;
}

struct Totals {
  std::uint64_t deviates[2][kinds] = {};
  std::uint64_t runs[2] = {};  // by one call per deviate, by stream
  std::uint64_t digest = 0xcbf29ce484222325ULL;

  void add(float deviate) {
    const std::uint32_t value = bits_of(deviate);
    for (int i = 0; i < 4; ++i) {
      digest ^= (value >> (8 * i)) & 0xffU;
      digest *= 0x100000001b3ULL;
    }
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: long_check PART PARTS DEVIATES\n");
    return 2;
  }
  const std::uint64_t part = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t parts = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t target = std::strtoull(argv[3], nullptr, 10);
  if (parts == 0 || part >= parts) {
    std::fprintf(stderr, "long_check: PART runs from 0 to PARTS - 1\n");
    return 2;
  }
  Inputs inputs(0x6c6f6e67636b0000ULL + part);
  Totals totals;
  const std::int32_t special_seeds[] = {-999, -1, -2147483647, -2147483646, 0, INT32_MIN, 1};
  // The state the last run ended on, which a run by calls can continue.
  std::int32_t last_state = -1;
  std::vector<Input> row_inputs;
  std::vector<Kind> row_kinds;
  std::uint64_t checked = 0;
  std::uint64_t run = 0;
  while (checked < target) {
    const bool accurate = inputs.below(2) == 1;
    const bool by_stream = inputs.below(2) == 1;
    // Calls of random length, most short, some long.
    static const std::uint64_t longest[] = {1, 4, 32, 256, 4096};
    const std::uint64_t length = 1 + inputs.below(longest[inputs.below(5)]);
    std::int32_t seed = 0;
    switch (inputs.below(4)) {
      case 0:
        seed = special_seeds[inputs.below(sizeof special_seeds / sizeof special_seeds[0])];
        break;
      case 1:
        seed = last_state;  // continues the table where the last run left it
        break;
      default:
        seed = -static_cast<std::int32_t>(1 + inputs.below(2147483646));
    }
    // One pair for the whole run, a few pairs in turn, or a new input on
    // every row.
    const std::uint64_t pattern = inputs.below(3);
    const std::uint64_t cycle = pattern == 0 ? 1 : pattern == 1 ? 2 + inputs.below(3) : length;
    row_inputs.clear();
    row_kinds.clear();
    const Kind run_kind = static_cast<Kind>(inputs.below(kinds));
    for (std::uint64_t i = 0; i < cycle && i < length; ++i) {
      const Kind kind = pattern == 2 ? static_cast<Kind>(inputs.below(kinds)) : run_kind;
      row_kinds.push_back(kind);
      row_inputs.push_back(inputs.make(kind));
    }

    std::int32_t reference_state = seed;
    std::int32_t state = seed;
    deviates::DeviateStream stream(accurate, workspace);
    if (by_stream) {
      stream.start(state);
    }
    for (std::uint64_t i = 0; i < length; ++i) {
      const Input input = row_inputs[i % row_inputs.size()];
      const float expected = accurate
                                 ? reference::bnldev_accurate(input.p, input.n, &reference_state)
                                 : reference::bnldev(input.p, input.n, &reference_state);
      float got = 0.0F;
      bool same_generator = true;
      if (by_stream) {
        got = stream.next(input.p, input.n);
      } else {
        workspace.generator.state = state;
        got = accurate ? deviates::accurate_deviate(workspace, input.p, input.n)
                       : deviates::default_deviate(workspace, input.p, input.n);
        state = workspace.generator.state;
        same_generator = state == reference_state && same_table();
      }
      if (bits_of(got) != bits_of(expected) || !same_generator) {
        std::printf(
            "DIFFERENCE in run %llu (seed %d, %s, %s), deviate %llu: p = %a, n = %d, "
            "deviate %a against the reference's %a, %s generator\n",
            static_cast<unsigned long long>(run), static_cast<int>(seed),
            accurate ? "accurate" : "default", by_stream ? "stream" : "calls",
            static_cast<unsigned long long>(i), static_cast<double>(input.p),
            static_cast<int>(input.n), static_cast<double>(got), static_cast<double>(expected),
            same_generator ? "the same" : "another");
        return 1;
      }
      totals.add(got);
      ++totals.deviates[accurate ? 1 : 0][row_kinds[i % row_kinds.size()]];
    }
    if (by_stream) {
      state = stream.finish();
      if (state != reference_state || !same_table()) {
        std::printf("DIFFERENCE in run %llu (seed %d, %s, stream): the generator at its end\n",
                    static_cast<unsigned long long>(run), static_cast<int>(seed),
                    accurate ? "accurate" : "default");
        return 1;
      }
    }
    last_state = state;
    ++totals.runs[by_stream ? 1 : 0];
    checked += length;
    ++run;
  }
  std::printf(
      "part %llu of %llu: %llu deviates in %llu runs (%llu by calls, %llu by stream), "
      "every one and the whole generator equal to the reference\n",
      static_cast<unsigned long long>(part), static_cast<unsigned long long>(parts),
      static_cast<unsigned long long>(checked), static_cast<unsigned long long>(run),
      static_cast<unsigned long long>(totals.runs[0]),
      static_cast<unsigned long long>(totals.runs[1]));
  for (int methods = 0; methods < 2; ++methods) {
    for (int kind = 0; kind < kinds; ++kind) {
      std::printf("  %-8s %-24s %12llu\n", methods == 0 ? "default" : "accurate", kind_names[kind],
                  static_cast<unsigned long long>(totals.deviates[methods][kind]));
    }
  }
  std::printf("  digest of the deviates: %016llx\n",
              static_cast<unsigned long long>(totals.digest));
  return 0;
}
