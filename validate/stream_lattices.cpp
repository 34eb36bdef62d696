// How independent the streams of one seed are: the spectral figure of the
// multiplier that takes one stream to another.
//
// Stream j of a seed starts the generator j L steps after it (L = 2^21), so
// the state of stream i + d is that of stream i times a = 16807^(d L)
// modulo m = 2^31 - 1, draw for draw. Pairs (x, a x mod m) of the two
// streams' states, and triples (x, a x, a^2 x) of streams i, i + d, i + 2d,
// lie on the points of a lattice; the figure of merit is the shortest
// nonzero vector of its dual lattice, whose length ν_t is the inverse of the
// distance between the planes covering the points, normalised by the
// largest any lattice of that density can reach (the Hermite bound
// γ_t^(1/2) m^(1/t), γ_2 = (4/3)^(1/2), γ_3 = 2^(1/3)): S_t = ν_t /
// (γ_t^(1/2) m^(1/t)), 1 at best. The generator's own multiplier has
// S_2 = 0.338; the multiplier 2, which relates seeds s and 2 s, 0.00004.
//
// Prints, for the spacing in use and for candidate spacings of at least 2^20
// steps (1001 streams of L steps within the period), the worst figures over
// d = 1 ... 1000 and where they fall, and for the spacing in use every d
// whose figure is below 0.1. Exact: the lattices are reduced in integers
// (Gauss's reduction in two dimensions, an exhaustive search about the
// LLL-reduced basis in three).
//
//   stream_lattices > validate/results/stream_lattices.md
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "modular_arithmetic.h"

namespace {

using i64 = std::int64_t;
using i128 = __int128;

using modular::modulus;
constexpr i64 spacing_in_use = 1 << 21;
constexpr int streams = 1000;

using modular::mulmod;
using modular::powmod;

// ν_2^2: the shortest nonzero (x, y) with x + a y = 0 (mod m), by Gauss's
// reduction of the basis (m, 0), (-a, 1).
i128 shortest_2(i64 a) {
  std::array<i128, 2> u = {modulus, 0};
  std::array<i128, 2> v = {-a, 1};
  auto norm = [](const std::array<i128, 2>& w) { return w[0] * w[0] + w[1] * w[1]; };
  if (norm(u) < norm(v)) {
    std::swap(u, v);
  }
  // u the longer: subtract the nearest multiple of v until v is shortest.
  for (;;) {
    const i128 dot = u[0] * v[0] + u[1] * v[1];
    const i128 nv = norm(v);
    // q = round(dot / nv)
    i128 q = dot / nv;
    const i128 rem = dot - q * nv;
    if (2 * rem > nv) {
      ++q;
    } else if (2 * rem < -nv) {
      --q;
    }
    u[0] -= q * v[0];
    u[1] -= q * v[1];
    if (norm(u) >= nv) {
      return nv;
    }
    std::swap(u, v);
  }
}

using Vec3 = std::array<i128, 3>;

i128 dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// ν_3^2: the shortest nonzero v with v1 + a v2 + a^2 v3 = 0 (mod m). The
// basis (m, 0, 0), (-a, 1, 0), (-a^2, 0, 1) is LLL-reduced (integer
// vectors, Gram-Schmidt in long double), then every combination that can be
// shorter than the shortest basis vector is tried (Fincke and Pohst's
// enumeration), its length computed in integers.
i128 shortest_3(i64 a) {
  std::array<Vec3, 3> b = {Vec3{modulus, 0, 0}, Vec3{-a, 1, 0}, Vec3{-mulmod(a, a), 0, 1}};
  using ld = long double;
  std::array<std::array<ld, 3>, 3> mu{};
  std::array<ld, 3> bstar_norm{};
  auto gram_schmidt = [&]() {
    std::array<std::array<ld, 3>, 3> bstar{};
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        bstar[i][k] = static_cast<ld>(b[i][k]);
      }
      for (int j = 0; j < i; ++j) {
        ld d = 0;
        for (int k = 0; k < 3; ++k) {
          d += static_cast<ld>(b[i][k]) * bstar[j][k];
        }
        mu[i][j] = d / bstar_norm[j];
        for (int k = 0; k < 3; ++k) {
          bstar[i][k] -= mu[i][j] * bstar[j][k];
        }
      }
      ld n = 0;
      for (int k = 0; k < 3; ++k) {
        n += bstar[i][k] * bstar[i][k];
      }
      bstar_norm[i] = n;
    }
  };
  gram_schmidt();
  int k = 1;
  while (k < 3) {
    for (int j = k - 1; j >= 0; --j) {
      const ld q = std::round(mu[k][j]);
      if (q != 0) {
        const auto qi = static_cast<i128>(static_cast<i64>(q));
        for (int c = 0; c < 3; ++c) {
          b[k][c] -= qi * b[j][c];
        }
        gram_schmidt();
      }
    }
    if (bstar_norm[k] >= (0.99L - mu[k][k - 1] * mu[k][k - 1]) * bstar_norm[k - 1]) {
      ++k;
    } else {
      std::swap(b[k], b[k - 1]);
      gram_schmidt();
      k = std::max(k - 1, 1);
    }
  }
  i128 best = std::min({dot3(b[0], b[0]), dot3(b[1], b[1]), dot3(b[2], b[2])});
  // Enumerate x3, x2, x1 with |sum x_i b_i|^2 <= best (with a margin for
  // the long double bounds; every candidate's length is exact).
  const ld bound = static_cast<ld>(best) * (1.0L + 1e-9L) + 1.0L;
  const ld r3 = std::sqrt(bound / bstar_norm[2]);
  for (i64 x3 = -static_cast<i64>(r3); x3 <= static_cast<i64>(r3); ++x3) {
    const ld left3 = bound - static_cast<ld>(x3 * x3) * bstar_norm[2];
    if (left3 < 0) {
      continue;
    }
    const ld c2 = -static_cast<ld>(x3) * mu[2][1];
    const ld r2 = std::sqrt(left3 / bstar_norm[1]);
    for (i64 x2 = static_cast<i64>(std::ceil(c2 - r2)); x2 <= static_cast<i64>(std::floor(c2 + r2));
         ++x2) {
      const ld t2 = static_cast<ld>(x2) - c2;
      const ld left2 = left3 - t2 * t2 * bstar_norm[1];
      if (left2 < 0) {
        continue;
      }
      const ld c1 = -static_cast<ld>(x3) * mu[2][0] - static_cast<ld>(x2) * mu[1][0];
      const ld r1 = std::sqrt(left2 / bstar_norm[0]);
      for (i64 x1 = static_cast<i64>(std::ceil(c1 - r1));
           x1 <= static_cast<i64>(std::floor(c1 + r1)); ++x1) {
        if (x1 == 0 && x2 == 0 && x3 == 0) {
          continue;
        }
        Vec3 v{};
        for (int c = 0; c < 3; ++c) {
          v[c] = x1 * b[0][c] + x2 * b[1][c] + x3 * b[2][c];
        }
        best = std::min(best, dot3(v, v));
      }
    }
  }
  return best;
}

double figure_2(i64 a) {
  const double nu = std::sqrt(static_cast<double>(shortest_2(a)));
  return nu / (std::pow(4.0 / 3.0, 0.25) * std::sqrt(static_cast<double>(modulus)));
}

double figure_3(i64 a) {
  const double nu = std::sqrt(static_cast<double>(shortest_3(a)));
  return nu / (std::pow(2.0, 1.0 / 6.0) * std::cbrt(static_cast<double>(modulus)));
}

struct Worst {
  double figure = 2.0;
  int d = 0;
};

// The figures of the multipliers 16807^(d L), d = 1 ... streams, and the
// worst three of each dimension.
struct SpacingResult {
  i64 spacing;
  std::vector<double> f2;
  std::vector<double> f3;
};

SpacingResult measure(i64 spacing) {
  SpacingResult r{spacing, {}, {}};
  const i64 c = powmod(16807, spacing);
  i64 a = 1;
  for (int d = 1; d <= streams; ++d) {
    a = mulmod(a, c);
    r.f2.push_back(figure_2(a));
    r.f3.push_back(figure_3(a));
  }
  return r;
}

std::vector<Worst> worst_of(const std::vector<double>& f, int count) {
  std::vector<Worst> all;
  for (std::size_t i = 0; i < f.size(); ++i) {
    all.push_back({f[i], static_cast<int>(i) + 1});
  }
  std::partial_sort(all.begin(), all.begin() + count, all.end(),
                    [](const Worst& x, const Worst& y) { return x.figure < y.figure; });
  all.resize(count);
  return all;
}

// The worst two-dimensional figure over d = 1 ... streams, stopping as soon
// as it falls below `floor` (the candidate can no longer win).
double worst_2(i64 spacing, double floor) {
  const i64 c = powmod(16807, spacing);
  i64 a = 1;
  double worst = 2.0;
  for (int d = 1; d <= streams; ++d) {
    a = mulmod(a, c);
    worst = std::min(worst, figure_2(a));
    if (worst < floor) {
      return worst;
    }
  }
  return worst;
}

void print_row(const SpacingResult& r, const char* what) {
  const std::vector<Worst> w2 = worst_of(r.f2, 3);
  const std::vector<Worst> w3 = worst_of(r.f3, 3);
  std::printf(
      "| %lld | %s | %.4f (d = %d), %.4f (%d), %.4f (%d) | %.4f (d = %d), %.4f (%d), %.4f "
      "(%d) |\n",
      static_cast<long long>(r.spacing), what, w2[0].figure, w2[0].d, w2[1].figure, w2[1].d,
      w2[2].figure, w2[2].d, w3[0].figure, w3[0].d, w3[1].figure, w3[1].d, w3[2].figure, w3[2].d);
}

}  // namespace

int main() {
  std::printf("# The lattices of the streams\n\n");
  std::printf(
      "Made by `validate/stream_lattices.cpp` (`validate/measure.sh`). Stream i + d of a\n"
      "seed is stream i times a = 16807^(d L) modulo 2^31 - 1, draw for draw (L the\n"
      "spacing of the streams, 2^21 steps). S2 and S3 are the normalised spectral figures\n"
      "of the multiplier a in two and three dimensions (the shortest vector of the dual\n"
      "lattice over the Hermite bound; 1 is ideal, a random multiplier is about 0.5 to\n"
      "0.9): S2 says how evenly the pairs of states of streams i and i + d fill the\n"
      "square, S3 the triples of streams i, i + d and i + 2d. For comparison: the\n"
      "generator's own multiplier 16807 has S2 = %.4f and S3 = %.4f, the multiplier 2\n"
      "(seeds s and 2s) S2 = %.6f, 3 (seeds s and 3s) S2 = %.6f.\n\n",
      figure_2(16807), figure_3(16807), figure_2(2), figure_2(3));

  const SpacingResult in_use = measure(spacing_in_use);
  std::printf("## The worst figures over d = 1 ... %d\n\n", streams);
  std::printf("| spacing L | | S2: worst three | S3: worst three |\n|---|---|---|---|\n");
  print_row(in_use, "in use (2^21)");
  // Candidates with the same capacity per stream or more: from 2^20 steps to
  // the largest spacing whose 1001 streams fit in the period 2^31 - 2. The
  // best two-dimensional worst case over every spacing in steps of 97 (a
  // prime, so that the search meets every residue class it could favour),
  // then the best few in full.
  const i64 least = 1 << 20;
  const i64 most = (modulus - 1) / (streams + 1);
  std::vector<std::pair<double, i64>> best;
  double floor = 0.0;
  for (i64 spacing = least; spacing <= most; spacing += 97) {
    const double w = worst_2(spacing, floor);
    if (w > floor) {
      best.emplace_back(w, spacing);
      std::sort(best.begin(), best.end(), std::greater<>());
      if (best.size() > 5) {
        best.resize(5);
      }
      if (best.size() == 5) {
        floor = best.back().first;
      }
    }
  }
  for (const i64 spacing : {static_cast<i64>(1) << 20, static_cast<i64>(1500000), most}) {
    print_row(measure(spacing), "candidate");
  }
  for (const auto& [w, spacing] : best) {
    print_row(measure(spacing), "best S2 of the search");
  }
  std::printf("\n");
  std::printf(
      "The search tried every spacing from 2^20 = %lld to %lld (the most that 1001\n"
      "streams allow) in steps of 97 and keeps the five with the best worst S2.\n\n",
      static_cast<long long>(least), static_cast<long long>(most));

  std::printf("## The spacing in use: every d with S2 or S3 below 0.1\n\n");
  std::printf("| d | S2 | S3 |\n|---|---|---|\n");
  for (int d = 1; d <= streams; ++d) {
    const double f2 = in_use.f2[static_cast<std::size_t>(d) - 1];
    const double f3 = in_use.f3[static_cast<std::size_t>(d) - 1];
    if (f2 < 0.1 || f3 < 0.1) {
      std::printf("| %d | %.4f | %.4f |\n", d, f2, f3);
    }
  }
  return 0;
}
