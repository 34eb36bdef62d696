// Bit-for-bit identity of the built plug-in with the reference
// implementation, over more than 10^7 deviates: every regime of the three
// methods and of the double-precision variant, the reflection, the edges of
// the domain (p = 0 and 1, p outside [0, 1], NaN, negative and fractional
// trial counts, counts from 2^24 on and beyond the 32-bit range), missing
// inputs, unselected observations and the seeds that the front end treats
// specially. Each workload is one plug-in call through the emulated host;
// its stored column must equal the reference loop's, and the digest over
// all of them must equal the one recorded from the straightforward code.
// The same workloads run once more with the second argument `accurate`,
// against the reference's accurate methods.
//
// BNLDEV_IDENTITY_SCALE=k multiplies every workload's size by k (the
// recorded digest then no longer applies; the comparison with the reference
// still does).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "bit_cast.h"
#include "emulated_host.h"
#include "missing_values.h"
#include "reference.h"
#include "splitmix64.h"

namespace {

// The FNV-1a digest over the little-endian bytes of the stored results,
// workload after workload, with the code each call returned.
constexpr std::uint64_t recorded_digest = 0xf1e6deb53f41b71bULL;
// The same workloads with the second argument `accurate`.
constexpr std::uint64_t recorded_accurate_digest = 0x710bb9fa28a009a0ULL;
constexpr std::uint64_t recorded_direct_digest = 0x4f90c3a2f97838c8ULL;

class Fnv1a {
 public:
  void add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xffU;
      hash_ *= 0x100000001b3ULL;
    }
  }
  void add(double value) { add(emulated_host::to_bits(value), 8); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The deterministic source of the inputs, with whole numbers spread
// evenly over the orders of magnitude.
class SplitMix : public test_support::SplitMix64 {
 public:
  using SplitMix64::SplitMix64;
  double uniform() { return unit(); }
  double log_uniform(double low, double high) {
    return std::floor(low * std::pow(high / low, uniform()));
  }
};

struct Workload {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<double> p;
  std::vector<double> n;
  std::vector<double> selected;  // empty: every observation
};

const double nan = std::numeric_limits<double>::quiet_NaN();

std::size_t scale() {
  const char* text = std::getenv("BNLDEV_IDENTITY_SCALE");
  const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
  return value > 0 ? static_cast<std::size_t>(value) : 1;
}

const std::vector<std::vector<std::string>> seeds = {{},       {"12"},         {"-12.9"}, {"5e9"},
                                                     {"-5e9"}, {"2147483647"}, {"abc"},   {"0.5"},
                                                     {"-1"},   {"123456789"}};

std::vector<Workload> workloads() {
  const std::size_t k = scale();
  std::vector<Workload> out;
  std::size_t seed_index = 0;
  auto constant = [&](double p, double n, std::size_t rows) {
    Workload w;
    w.name = "p = " + std::to_string(p) + ", n = " + std::to_string(n);
    w.arguments = seeds[seed_index++ % seeds.size()];
    w.p.assign(rows * k, p);
    w.n.assign(rows * k, n);
    out.push_back(std::move(w));
  };
  // The benchmark's regimes and the neighbours of each method's borders.
  const double regimes[][2] = {{0.3, 10},   {0.7, 24},    {0.01, 50},  {0.3, 100},
                               {0.5, 1000}, {0.9, 1000},  {0.5, 1e6},  {0.3, 1e7},
                               {0.04, 25},  {0.5, 24},    {0.5, 25},   {0.45, 30},
                               {0.6, 5000}, {0.001, 1e5}, {1e-7, 1e6}, {0.02, 49}};
  for (const auto& r : regimes) {
    constant(r[0], r[1], 250000);
  }
  // The edges of the domain.
  const double edges[][2] = {{0.0, 10},          {1.0, 30}, {0.0, 100},  {1.5, 30},
                             {-0.2, 10},         {nan, 10}, {nan, 30},   {0.3, -5},
                             {0.8, -5},          {0.3, 0},  {0.35, 3.9}, {0.5000001, 1000},
                             {0.50000001, 1000}, {1.0, 24}};
  for (const auto& e : edges) {
    constant(e[0], e[1], 50000);
  }
  // Single precision near its last whole numbers, and the double variant.
  constant(0.2, 16777215, 2000);
  const double large[][2] = {
      {0.5, 16777216}, {0.3, 16777217}, {0.7, 1e8}, {0.5, 2147483647}, {0.3, 5e9}};
  for (const auto& l : large) {
    constant(l[0], l[1], 20000);
  }
  // n and p changing on every observation, as the benchmark's mixed regime.
  {
    Workload w;
    w.name = "cycling n and p";
    w.arguments = {"4711"};
    const double ns[] = {10, 100, 1000};
    const double ps[] = {0.1, 0.3, 0.7};
    for (std::size_t i = 0; i < 1000000 * k; ++i) {
      w.n.push_back(ns[i % 3]);
      w.p.push_back(ps[(i / 3) % 3]);
    }
    out.push_back(std::move(w));
  }
  // Random observations over everything, with missing inputs and unselected
  // observations among them.
  SplitMix random(20261218);
  for (int part = 0; part < 5; ++part) {
    Workload w;
    w.name = "random part " + std::to_string(part);
    w.arguments = seeds[(seed_index++) % seeds.size()];
    const double special_p[] = {0.0, 1.0, 0.5, 1.5, -0.2, nan, 0.5000001, 1e-9, 0.99999, 0.25};
    for (std::size_t i = 0; i < 1000000 * k; ++i) {
      const std::uint64_t pick_n = random.below(100);
      double n = 1000;
      if (pick_n < 30) {
        n = static_cast<double>(random.below(25));
      } else if (pick_n < 55) {
        n = static_cast<double>(25 + random.below(176));
      } else if (pick_n < 75) {
        n = random.log_uniform(200, 16777215);
      } else if (pick_n < 77) {
        n = random.log_uniform(16777216, 2147483647);
      } else if (pick_n < 79) {
        n = -static_cast<double>(random.below(1000));
      } else if (pick_n < 81) {
        n = static_cast<double>(random.below(100)) + 0.9;
      } else if (pick_n < 83) {
        const char letters[] = "a.z";
        const char letter = letters[random.below(3)];
        n = letter == '.' ? emulated_host::system_missing()
                          : emulated_host::extended_missing(letter);
      }
      const std::uint64_t pick_p = random.below(100);
      double p = random.uniform();
      if (pick_p < 10) {
        const double common[] = {0.1, 0.3, 0.7};
        p = common[random.below(3)];
      } else if (pick_p < 15) {
        p = special_p[random.below(10)];
      } else if (pick_p < 17) {
        p = emulated_host::system_missing();
      } else if (pick_p < 40) {
        p = std::pow(10.0, -6.0 * random.uniform());
      }
      w.p.push_back(p);
      w.n.push_back(n);
      const std::uint64_t pick_s = random.below(100);
      w.selected.push_back(pick_s < 8 ? 0.0 : pick_s < 9 ? emulated_host::system_missing() : 1.0);
    }
    out.push_back(std::move(w));
  }
  return out;
}

struct Outcome {
  std::uint64_t plugin_digest = 0;
  std::uint64_t reference_digest = 0;
  std::uint64_t deviates = 0;
  std::vector<std::string> mismatches;
};

// Every workload in one call each; with `accurate`, the call's arguments
// are its seed (-999 where it has none) and `accurate`.
Outcome calls_outcome_once(bool accurate) {
  {
    Outcome o;
    emulated_host::Plugin plugin(BNLDEV_PLUGIN_FILE, true);
    Fnv1a plugin_hash;
    Fnv1a reference_hash;
    for (Workload w : workloads()) {
      if (accurate) {
        if (w.arguments.empty()) {
          w.arguments = {"-999"};
        }
        w.arguments.resize(1);
        w.arguments.push_back("accurate");
      }
      const std::uint32_t rows = static_cast<std::uint32_t>(w.p.size());
      emulated_host::Dataset data(rows);
      data.add_column("p", w.p);
      data.add_column("n", w.n);
      data.add_column("k");
      emulated_host::CallRequest request;
      request.variables = {"p", "n", "k"};
      request.arguments = w.arguments;
      if (!w.selected.empty()) {
        data.add_column("s", w.selected);
        request.if_column = "s";
      }
      const emulated_host::CallResult result = plugin.call(data, request);
      std::vector<double> expected(rows, emulated_host::system_missing());
      const std::int32_t expected_code =
          reference::call(w.p, w.n, w.selected, expected, w.arguments);
      const std::vector<double>& got = data.column("k");
      plugin_hash.add(static_cast<std::uint32_t>(result.return_code), 4);
      reference_hash.add(static_cast<std::uint32_t>(expected_code), 4);
      std::size_t first_mismatch = rows;
      for (std::uint32_t i = 0; i < rows; ++i) {
        plugin_hash.add(got[i]);
        reference_hash.add(expected[i]);
        if (emulated_host::to_bits(got[i]) != emulated_host::to_bits(expected[i]) &&
            first_mismatch == rows) {
          first_mismatch = i;
        }
        const bool selected = w.selected.empty() || w.selected[i] == 1.0;
        if (selected && !emulated_host::is_missing(w.p[i]) && !emulated_host::is_missing(w.n[i])) {
          ++o.deviates;
        }
      }
      if (result.return_code != expected_code || first_mismatch != rows) {
        o.mismatches.push_back(w.name + ": return " + std::to_string(result.return_code) +
                               " (reference " + std::to_string(expected_code) +
                               "), first differing observation " +
                               std::to_string(first_mismatch + 1));
      }
    }
    o.plugin_digest = plugin_hash.value();
    o.reference_digest = reference_hash.value();
    return o;
  }
}

const Outcome& calls_outcome() {
  static const Outcome outcome = calls_outcome_once(false);
  return outcome;
}

std::string hex(std::uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST(Identity, EveryStoredBitOfEveryCallEqualsTheReference) {
  const Outcome& o = calls_outcome();
  std::printf("deviates: %llu, digest %s\n", static_cast<unsigned long long>(o.deviates),
              hex(o.plugin_digest).c_str());
  EXPECT_GE(o.deviates, 10000000U * scale());
  for (const std::string& m : o.mismatches) {
    ADD_FAILURE() << m;
  }
  EXPECT_EQ(hex(o.plugin_digest), hex(o.reference_digest));
  if (scale() == 1) {
    // Should the reference's digest alone differ from the recorded one, the
    // plug-in and the reference still agree and what changed is beneath
    // both: the doubles that the maths functions return.
    EXPECT_EQ(hex(o.reference_digest), hex(recorded_digest)) << "reference";
    EXPECT_EQ(hex(o.plugin_digest), hex(recorded_digest)) << "plug-in";
  }
}

TEST(Identity, EveryStoredBitOfEveryAccurateCallEqualsTheReference) {
  const Outcome o = calls_outcome_once(true);
  std::printf("deviates: %llu, digest %s\n", static_cast<unsigned long long>(o.deviates),
              hex(o.plugin_digest).c_str());
  for (const std::string& m : o.mismatches) {
    ADD_FAILURE() << m;
  }
  EXPECT_EQ(hex(o.plugin_digest), hex(o.reference_digest));
  if (scale() == 1) {
    EXPECT_EQ(hex(o.reference_digest), hex(recorded_accurate_digest)) << "reference";
  }
}

// bnldev as exported, called directly with the state carried from one call
// to the next and reseeded now and then: results and states.
TEST(Identity, ExportedBnldevAndItsStatesEqualTheReference) {
  emulated_host::Plugin plugin(BNLDEV_PLUGIN_FILE, true);
  using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);
  const auto bnldev = reinterpret_cast<bnldev_function>(plugin.symbol("bnldev"));
  ASSERT_NE(bnldev, nullptr);
  SplitMix random(42);
  Fnv1a hash;
  std::int32_t state = -999;
  std::int32_t expected_state = -999;
  const std::size_t calls = 1000000 * scale();
  for (std::size_t i = 0; i < calls; ++i) {
    if (i % 10007 == 0) {
      state = expected_state = -static_cast<std::int32_t>(1 + random.below(2147483647));
    }
    const float p =
        static_cast<float>(random.below(4) == 0 ? random.uniform() * 1.2 - 0.1 : random.uniform());
    const auto n = static_cast<std::int32_t>(random.below(8) == 0 ? random.below(20000000)
                                                                  : random.below(300));
    const float got = bnldev(p, n, &state);
    const float expected = reference::bnldev(p, n, &expected_state);
    const auto got_bits = deviates::bit_cast<std::uint32_t>(got);
    const auto expected_bits = deviates::bit_cast<std::uint32_t>(expected);
    ASSERT_EQ(got_bits, expected_bits) << "call " << i << ": p = " << p << ", n = " << n;
    ASSERT_EQ(state, expected_state) << "call " << i << ": p = " << p << ", n = " << n;
    hash.add(got_bits, 4);
    hash.add(static_cast<std::uint32_t>(state), 4);
  }
  if (scale() == 1) {
    EXPECT_EQ(hex(hash.value()), hex(recorded_direct_digest));
  }
}

}  // namespace
