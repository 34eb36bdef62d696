// Correlation between streams of one seed: the deviates of streams i and
// i + d, draw for draw, for adjacent streams and for the d whose multiplier
// has the worst lattice (validate/results/stream_lattices.md), beside two
// pairs of seeds known to be related (s and 2 s, s and 3 s) as a check that
// the measurement sees a relation where there is one.
//
// Each stream starts where `stream()` starts it: at the state
// s 16807^(j 2^21) modulo 2^31 - 1 (the ado file's arithmetic, here in
// 64-bit integers), as the seed of one call over 10^7 observations of one
// input. Its deviates are drawn through the deviate module's stream, as the
// plug-in draws them; the runs of the two streams are then correlated
// observation by observation (Pearson's r; z = r sqrt(N) for independent
// runs, so |z| above about 4 says the two are related).
//
//   cross_streams [--deviates N] > validate/results/cross_streams.md
//
// Default: 10^7 deviates a stream; under a minute on one core.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bnldev.h"
#include "modular_arithmetic.h"

namespace {

using i64 = std::int64_t;
using modular::modulus;
constexpr i64 spacing = 1 << 21;

using modular::mulmod;
using modular::powmod;

// The seed of stream j of seed s.
std::int32_t stream_seed(i64 s, i64 j) {
  return static_cast<std::int32_t>(mulmod(s, powmod(16807, j * spacing)));
}

std::vector<float> run(std::int32_t seed, bool accurate, float p, std::int32_t n, i64 count) {
  std::vector<float> out(static_cast<std::size_t>(count));
  deviates::DeviateStream stream(accurate);
  stream.start(-seed);
  for (i64 i = 0; i < count; ++i) {
    out[static_cast<std::size_t>(i)] = stream.next(p, n);
  }
  stream.finish();
  return out;
}

double correlation(const std::vector<float>& a, const std::vector<float>& b) {
  long double ma = 0;
  long double mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= a.size();
  mb /= b.size();
  long double sab = 0;
  long double saa = 0;
  long double sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const long double da = a[i] - ma;
    const long double db = b[i] - mb;
    sab += da * db;
    saa += da * da;
    sbb += db * db;
  }
  return static_cast<double>(sab / std::sqrt(saa * sbb));
}

}  // namespace

int main(int argc, char* argv[]) {
  i64 count = 10000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--deviates") == 0 && i + 1 < argc) {
      count = std::strtoll(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: cross_streams [--deviates N]\n");
      return 2;
    }
  }
  if (count < 1000) {
    std::fprintf(stderr, "cross_streams: --deviates takes 1000 or more\n");
    return 2;
  }
  struct Pair {
    const char* what;
    std::int32_t first;
    std::int32_t second;
  };
  const i64 s = 12345;
  const Pair pairs[] = {
      {"streams 0 and 1", stream_seed(s, 0), stream_seed(s, 1)},
      {"streams 500 and 501", stream_seed(s, 500), stream_seed(s, 501)},
      {"streams 999 and 1000", stream_seed(s, 999), stream_seed(s, 1000)},
      {"streams 0 and 115 (worst S2)", stream_seed(s, 0), stream_seed(s, 115)},
      {"streams 600 and 715 (worst S2)", stream_seed(s, 600), stream_seed(s, 715)},
      {"streams 0 and 475", stream_seed(s, 0), stream_seed(s, 475)},
      {"streams 0 and 866", stream_seed(s, 0), stream_seed(s, 866)},
      {"streams 0 and 96 (worst S3)", stream_seed(s, 0), stream_seed(s, 96)},
      {"seeds s and 2s (related)", static_cast<std::int32_t>(s), static_cast<std::int32_t>(2 * s)},
      {"seeds s and 3s (related)", static_cast<std::int32_t>(s), static_cast<std::int32_t>(3 * s)},
  };
  struct Input {
    const char* methods;
    bool accurate;
    float p;
    std::int32_t n;
  };
  const Input inputs[] = {{"default", false, 0.3F, 24},
                          {"default", false, 0.5F, 1000},
                          {"accurate", true, 0.3F, 24},
                          {"accurate", true, 0.5F, 1000}};

  std::printf("# Correlation between streams\n\n");
  std::printf(
      "Made by `validate/cross_streams.cpp` (`validate/measure.sh`): for each pair, two runs\n"
      "of %lld deviates of one input, each from where `seed(12345) stream(j)` starts (or\n"
      "from the seed itself), drawn as one plug-in call draws them, correlated observation\n"
      "by observation. z = r √N; for independent runs |z| stays below about 4. The last two\n"
      "pairs are seeds known to be related, as a check that the measurement finds a\n"
      "relation where there is one.\n\n",
      static_cast<long long>(count));
  std::printf("| pair | methods | n | p | r | z |\n|---|---|---|---|---|---|\n");
  for (const Pair& pair : pairs) {
    for (const Input& input : inputs) {
      const std::vector<float> a = run(pair.first, input.accurate, input.p, input.n, count);
      const std::vector<float> b = run(pair.second, input.accurate, input.p, input.n, count);
      const double r = correlation(a, b);
      std::printf("| %s | %s | %d | %g | %+.5f | %+.1f |\n", pair.what, input.methods, input.n,
                  static_cast<double>(input.p), r, r * std::sqrt(static_cast<double>(count)));
    }
  }
  return 0;
}
