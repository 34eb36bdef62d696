// The exhaustive check of the bracketed tan and exp against the correctly
// rounded ones they stand in for. A bracket is wrong when the exact
// function's double lies outside it; a wrong bracket is the only way a
// decision taken from it can differ from the exact path's, so every
// decision is right when no bracket is wrong. Checked:
//
//   tan  every argument the rejection method can pass: theta =
//        single(pi u) (single precision) and theta = pi u (double
//        precision) for every single u in (0, 1), a superset of the uniforms
//        the generator returns;
//   exp  every single in [-650, 650] (the single-precision method's
//        exponents are singles), and a random sweep over doubles there for
//        the double-precision method, with its analysis in exp_bracket.h;
//   log  every single in (0, 1) (the single-precision method takes the log
//        of its probability and of its complement, both singles there), and
//        a random sweep over the positive normal doubles, with its analysis
//        in log_bracket.h;
//   ln Gamma in single, decided from brackets of its two logs (gammaln.cpp):
//        every whole argument from 1 to 2^24 (those of the log-gamma
//        tables) and random positive singles, against the series with the
//        exact logs rounded to single;
//   the table rows against 300-bit MPFR.
//
// Prints, per domain, the arguments checked, the wrong brackets (must be 0),
// the largest error measured in units of the bound, and for the single
// tan and the log the arguments whose bracket ends round to different
// singles (where the method takes the exact function).
//
//   bracket_proof [THREADS] [DOUBLE_SWEEP]
//
// Exits with 1 when any bracket or table row is wrong.
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bit_cast.h"
#include "maths/exact_maths.h"
#include "maths/exp_bracket.h"
#include "maths/log_bracket.h"
#include "maths/tan_bracket.h"
#include "methods/log_gamma.h"

namespace {

using deviates::maths::Bracket;

constexpr double pi = 3.141592654;  // as the rejection method takes it

float single_of(std::uint32_t bits) { return deviates::bit_cast<float>(bits); }

struct Tally {
  std::uint64_t checked = 0;
  std::uint64_t wrong = 0;
  std::uint64_t undecided = 0;
  double worst = 0.0;  // largest |approximation - exact| / |approximation|
  double worst_argument = 0.0;

  void add(double x, double approximation, double exact, const Bracket& b) {
    ++checked;
    if (!(b.lo <= exact && exact <= b.hi)) {
      if (wrong < 5) {
        std::printf("  WRONG: x = %a, approximation %a, exact %a\n", x, approximation, exact);
      }
      ++wrong;
    }
    if (approximation != 0.0) {
      const double error = std::fabs((approximation - exact) / approximation);
      if (error > worst) {
        worst = error;
        worst_argument = x;
      }
    }
  }
  void merge(const Tally& o) {
    checked += o.checked;
    wrong += o.wrong;
    undecided += o.undecided;
    if (o.worst > worst) {
      worst = o.worst;
      worst_argument = o.worst_argument;
    }
  }
  void print(const char* name, double bound) const {
    std::printf("%-44s %12llu arguments, %llu wrong, worst error 2^%.2f (%.4f of the bound) at %a",
                name, static_cast<unsigned long long>(checked),
                static_cast<unsigned long long>(wrong), worst > 0 ? std::log2(worst) : -1074.0,
                worst / bound, worst_argument);
    if (undecided != 0) {
      std::printf(", %llu undecided", static_cast<unsigned long long>(undecided));
    }
    std::printf("\n");
  }
};

// Runs body(begin, end, tally) over [0, count) in chunks on `threads` threads.
template <class Body>
std::vector<Tally> parallel(unsigned threads, std::uint64_t count, int tallies, Body body) {
  std::atomic<std::uint64_t> next{0};
  constexpr std::uint64_t chunk = 1 << 20;
  std::vector<std::vector<Tally>> per_thread(threads, std::vector<Tally>(tallies));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (;;) {
        const std::uint64_t begin = next.fetch_add(chunk);
        if (begin >= count) {
          return;
        }
        body(begin, std::min(count, begin + chunk), per_thread[t]);
      }
    });
  }
  for (std::thread& th : pool) {
    th.join();
  }
  std::vector<Tally> out(tallies);
  for (const auto& v : per_thread) {
    for (int i = 0; i < tallies; ++i) {
      out[i].merge(v[i]);
    }
  }
  return out;
}

std::uint64_t tan_check(unsigned threads) {
  // Every positive single below 1: bit patterns 1 .. 0x3f7fffff. Tallies
  // 0 and 1: tan_bracket on the single and double paths; 2 and 3: the
  // same for tan_cheap_bracket.
  const std::uint64_t count = 0x3f7fffffULL;
  const auto tallies = parallel(
      threads, count, 4, [](std::uint64_t begin, std::uint64_t end, std::vector<Tally>& t) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const float u = single_of(static_cast<std::uint32_t>(i + 1));
          const float theta_single = static_cast<float>(pi * u);
          const double theta_double = pi * u;
          for (int path = 0; path < 2; ++path) {
            const double theta = path == 0 ? static_cast<double>(theta_single) : theta_double;
            Bracket b{};
            Bracket cheap{};
            if (!deviates::maths::tan_bracket(theta, b) ||
                !deviates::maths::tan_cheap_bracket(theta, cheap)) {
              std::printf("  OUT OF DOMAIN: %a\n", theta);
              ++t[path].wrong;
              continue;
            }
            const double exact = deviates::maths::tan(theta);
            t[path].add(theta, deviates::maths::tan_approximation(theta), exact, b);
            t[path + 2].add(theta, deviates::maths::tan_cheap_approximation(theta), exact, cheap);
            if (path == 0 && static_cast<float>(b.lo) != static_cast<float>(b.hi)) {
              ++t[path].undecided;
            }
            if (path == 0 && static_cast<float>(cheap.lo) != static_cast<float>(cheap.hi)) {
              ++t[path + 2].undecided;
            }
          }
        }
      });
  tallies[0].print("tan(single(pi u)), every single u in (0,1)",
                   deviates::maths::tan_bracket_bound);
  tallies[1].print("tan(pi u), every single u in (0,1)", deviates::maths::tan_bracket_bound);
  tallies[2].print("cheap tan(single(pi u)), every single u", deviates::maths::tan_cheap_bound);
  tallies[3].print("cheap tan(pi u), every single u in (0,1)", deviates::maths::tan_cheap_bound);
  return tallies[0].wrong + tallies[1].wrong + tallies[2].wrong + tallies[3].wrong;
}

std::uint64_t exp_single_check(unsigned threads) {
  // Every single in [-650, 650]: the non-negative ones up to 650 and their
  // negatives.
  const auto top = deviates::bit_cast<std::uint32_t>(650.0F);
  const std::uint64_t count = 2ULL * (static_cast<std::uint64_t>(top) + 1);
  const auto tallies = parallel(
      threads, count, 2, [top](std::uint64_t begin, std::uint64_t end, std::vector<Tally>& t) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const std::uint32_t magnitude = static_cast<std::uint32_t>(i % (top + 1ULL));
          const std::uint32_t sign = i > top ? 0x80000000U : 0U;
          const double x = single_of(magnitude | sign);
          Bracket b{};
          Bracket cheap{};
          if (!deviates::maths::exp_bracket(x, b) ||
              !deviates::maths::exp_cheap_bracket(x, cheap)) {
            std::printf("  OUT OF DOMAIN: %a\n", x);
            ++t[0].wrong;
            continue;
          }
          const double exact = deviates::maths::exp(x);
          t[0].add(x, deviates::maths::exp_approximation(x), exact, b);
          t[1].add(x, deviates::maths::exp_cheap_approximation(x), exact, cheap);
        }
      });
  tallies[0].print("exp, every single in [-650, 650]", deviates::maths::exp_bracket_bound);
  tallies[1].print("cheap exp, every single in [-650, 650]", deviates::maths::exp_cheap_bound);
  return tallies[0].wrong + tallies[1].wrong;
}

// SplitMix64, one stream per chunk.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t exp_double_sweep(unsigned threads, std::uint64_t count) {
  // A third uniform over [-650, 650], a third log-uniform in magnitude down
  // to 2^-60 (small exponents, and the neighbourhood of 0 where r = x), and
  // a third within 2^-30 of a reduction boundary (k + 1/2) ln2/64, where
  // the rounding of k is closest to a tie.
  const auto tallies = parallel(
      threads, count, 6, [](std::uint64_t begin, std::uint64_t end, std::vector<Tally>& t) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const std::uint64_t bits = mix(i * 0x9e3779b97f4a7c15ULL + 12345);
          const double unit = static_cast<double>(bits >> 11) * 0x1p-53;
          const int kind = static_cast<int>(i % 3);
          double x = 0.0;
          if (kind == 0) {
            x = -650.0 + 1300.0 * unit;
          } else if (kind == 1) {
            x = std::exp2(-60.0 + 69.3 * unit) * ((bits & 1) != 0 ? -1.0 : 1.0);
          } else {
            const double k = std::floor(-60020.0 + 120039.0 * unit);
            const double wobble = (static_cast<double>(mix(bits) >> 11) * 0x1p-53 - 0.5) * 0x1p-30;
            x = (k + 0.5) * 0.010830424696249145 + wobble;
          }
          if (!(x >= -650.0 && x <= 650.0)) {
            x = 0.0;
          }
          Bracket b{};
          Bracket cheap{};
          deviates::maths::exp_bracket(x, b);
          deviates::maths::exp_cheap_bracket(x, cheap);
          const double exact = deviates::maths::exp(x);
          t[kind].add(x, deviates::maths::exp_approximation(x), exact, b);
          t[kind + 3].add(x, deviates::maths::exp_cheap_approximation(x), exact, cheap);
        }
      });
  tallies[0].print("exp, random doubles uniform in [-650, 650]",
                   deviates::maths::exp_bracket_bound);
  tallies[1].print("exp, random doubles 2^-60 <= |x| <= 650", deviates::maths::exp_bracket_bound);
  tallies[2].print("exp, random doubles at reduction boundaries",
                   deviates::maths::exp_bracket_bound);
  tallies[3].print("cheap exp, random doubles uniform", deviates::maths::exp_cheap_bound);
  tallies[4].print("cheap exp, random doubles 2^-60 <= |x| <= 650",
                   deviates::maths::exp_cheap_bound);
  tallies[5].print("cheap exp, random doubles at boundaries", deviates::maths::exp_cheap_bound);
  std::uint64_t wrong = 0;
  for (const Tally& tally : tallies) {
    wrong += tally.wrong;
  }
  return wrong;
}

std::uint64_t log_check(unsigned threads, std::uint64_t sweep) {
  // Tally 0: every positive single below 1, bit patterns 1 .. 0x3f7fffff;
  // tally 1: random positive normal doubles, uniform in their bit patterns
  // (so in every binade alike).
  const std::uint64_t singles = 0x3f7fffffULL;
  const auto tallies = parallel(
      threads, singles + sweep, 2,
      [singles](std::uint64_t begin, std::uint64_t end, std::vector<Tally>& t) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const int kind = i < singles ? 0 : 1;
          const double x = kind == 0
                               ? static_cast<double>(single_of(static_cast<std::uint32_t>(i + 1)))
                               : deviates::bit_cast<double>(0x0010000000000000ULL +
                                                            mix(i) % 0x7fe0000000000000ULL);
          Bracket b{};
          if (!deviates::maths::log_cheap_bracket(x, b)) {
            std::printf("  OUT OF DOMAIN: %a\n", x);
            ++t[kind].wrong;
            continue;
          }
          t[kind].add(x, deviates::maths::log_cheap_approximation(x), deviates::maths::log(x), b);
          if (kind == 0 && static_cast<float>(b.lo) != static_cast<float>(b.hi)) {
            ++t[kind].undecided;
          }
        }
      });
  tallies[0].print("cheap log, every single in (0, 1)", deviates::maths::log_cheap_bound);
  tallies[1].print("cheap log, random positive normal doubles", deviates::maths::log_cheap_bound);
  return tallies[0].wrong + tallies[1].wrong;
}

std::uint64_t gammaln_check(unsigned threads, std::uint64_t sweep) {
  // Tally 0: x = 1 .. 2^24; tally 1: random singles in (0, 2^30), uniform
  // in their bit patterns. Wrong: a value decided from the brackets that
  // differs from the exact path's; undecided: left to the exact logs.
  constexpr std::uint64_t wholes = 1ULL << 24;
  const auto tallies =
      parallel(threads, wholes + sweep, 2,
               [](std::uint64_t begin, std::uint64_t end, std::vector<Tally>& t) {
                 for (std::uint64_t i = begin; i < end; ++i) {
                   const int kind = i < wholes ? 0 : 1;
                   const float x =
                       kind == 0 ? static_cast<float>(i + 1)
                                 : single_of(1 + static_cast<std::uint32_t>(mix(i) % 0x4e7fffffU));
                   ++t[kind].checked;
                   float value = 0.0F;
                   if (!deviates::gammaln_from_brackets(x, value)) {
                     ++t[kind].undecided;
                     continue;
                   }
                   const float exact = static_cast<float>(deviates::gammaln_double(x));
                   if (deviates::bit_cast<std::uint32_t>(value) !=
                       deviates::bit_cast<std::uint32_t>(exact)) {
                     if (t[kind].wrong < 5) {
                       std::printf("  WRONG: gammaln(%a) = %a, exact path %a\n", x, value, exact);
                     }
                     ++t[kind].wrong;
                   }
                 }
               });
  for (int kind = 0; kind < 2; ++kind) {
    std::printf(
        "%-44s %12llu arguments, %llu wrong, %llu undecided\n",
        kind == 0 ? "gammaln, every whole x in [1, 2^24]" : "gammaln, random singles in (0, 2^30)",
        static_cast<unsigned long long>(tallies[kind].checked),
        static_cast<unsigned long long>(tallies[kind].wrong),
        static_cast<unsigned long long>(tallies[kind].undecided));
  }
  return tallies[0].wrong + tallies[1].wrong;
}

// Every table row against 300-bit MPFR.
int table_check() {
  int wrong = 0;
  mpfr_t x, y;
  mpfr_inits2(300, x, y, static_cast<mpfr_ptr>(nullptr));
  for (int j = 0; j <= 201; ++j) {
    mpfr_set_si(x, j, MPFR_RNDN);
    mpfr_div_si(x, x, 256, MPFR_RNDN);
    mpfr_tan(y, x, MPFR_RNDN);
    wrong += mpfr_get_d(y, MPFR_RNDN) != deviates::maths::tables::kTanBracketT[j];
  }
  for (int j = 0; j < 64; ++j) {
    mpfr_set_si(x, j, MPFR_RNDN);
    mpfr_div_si(x, x, 64, MPFR_RNDN);
    mpfr_ui_pow(y, 2, x, MPFR_RNDN);
    wrong += mpfr_get_d(y, MPFR_RNDN) != deviates::maths::tables::kExpBracketT[j];
  }
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
  std::printf("%-44s %12d rows, %d wrong\n", "tables against 300-bit MPFR", 202 + 64, wrong);
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1U, std::thread::hardware_concurrency());
  const std::uint64_t sweep = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 3000000000ULL;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf(
      "bracket bounds: tan 2^%.0f, exp 2^%.0f; cheap tan 2^%.0f, cheap exp 2^%.0f"
      ", cheap log 2^%.0f (relative to the approximation)\n",
      std::log2(deviates::maths::tan_bracket_bound), std::log2(deviates::maths::exp_bracket_bound),
      std::log2(deviates::maths::tan_cheap_bound), std::log2(deviates::maths::exp_cheap_bound),
      std::log2(deviates::maths::log_cheap_bound));
  std::uint64_t wrong = static_cast<std::uint64_t>(table_check());
  wrong += tan_check(threads);
  wrong += exp_single_check(threads);
  wrong += exp_double_sweep(threads, sweep);
  wrong += log_check(threads, sweep / 3);
  wrong += gammaln_check(threads, sweep / 30);
  return wrong == 0 ? 0 : 1;
}
