// The law of the default methods where it departs from the binomial one,
// measured: the statements of the help, README and docs/maths.md on the
// mean, the variance, the distance from the law and the draws per deviate
// of the default methods are quoted from this program's table
// (validate/results/default_law.md), and tests/docs compares them with it.
//
// Each cell is one run of deviates from one seed, as one long plug-in call
// over observations of one input draws it (the deviate module's stream,
// whose deviates are those of the plug-in bit for bit), compared with the
// binomial law of the probability as the routine uses it (the single
// nearest p): the mean as a departure from n p in standard deviations of one
// deviate, the variance as a ratio to n p (1 - p), Pearson's chi-square over
// the values pooled to at least 5 expected, its p-value, the total
// variation distance (TV) over those classes and the TV that sampling alone
// gives a correct generator (noise), and the uniform draws per deviate
// (mean and largest over 10^5 deviates). A few cells of the accurate methods
// check that the measurement passes deviates that follow the law. Cells run in child
// processes, several at a time (the module's generator is one global).
//
//   default_law [--deviates N] [-j JOBS] > validate/results/default_law.md
//
// Defaults: 10^7 deviates a cell, 4 jobs; about 3 minutes on 4 cores.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bnldev.h"
#include "draw_counting.h"

namespace {

struct Cell {
  const char* group;
  std::int32_t n;
  double p;
  bool accurate = false;
};

// The binomial probability of k, in long double.
long double binomial_pmf(std::int32_t n, long double p, std::int64_t k) {
  const long double nn = n;
  const long double kk = static_cast<long double>(k);
  return std::exp(std::lgamma(nn + 1.0L) - std::lgamma(kk + 1.0L) - std::lgamma(nn - kk + 1.0L) +
                  kk * std::log(p) + (nn - kk) * std::log1p(-p));
}

std::string measure(const Cell& cell, std::int64_t count) {
  const float pf = static_cast<float>(cell.p);
  const long double p = pf;
  const long double mean = cell.n * p;
  const long double variance = mean * (1.0L - p);
  const long double sd = std::sqrt(variance);

  // The run, in chunks of one stream each (a finished stream hands the
  // state on, so the chunks draw one sequence).
  std::unordered_map<std::int64_t, std::int64_t> counts;
  long double sum = 0.0L;
  long double sum_squares = 0.0L;
  std::int32_t state = -20240229;
  const std::int64_t chunk = 1000000;
  for (std::int64_t done = 0; done < count;) {
    deviates::DeviateStream stream(cell.accurate);
    stream.start(state);
    const std::int64_t todo = std::min(chunk, count - done);
    for (std::int64_t i = 0; i < todo; ++i) {
      const auto k = static_cast<std::int64_t>(stream.next(pf, cell.n));
      ++counts[k];
      const long double d = static_cast<long double>(k) - mean;
      sum += d;
      sum_squares += d * d;
    }
    state = stream.finish();
    done += todo;
  }
  const long double n = static_cast<long double>(count);
  const long double sample_mean = mean + sum / n;
  const long double sample_variance = (sum_squares - sum * sum / n) / (n - 1.0L);

  // Classes: every value from the mean out to where the law's tail holds
  // less than 5 expected deviates on either side, pooled from the centre
  // out until each expects at least 5; each tail beyond is one class.
  const auto centre = static_cast<std::int64_t>(std::floor(mean));
  const std::int64_t reach = static_cast<std::int64_t>(12.0L * sd) + 20;
  const std::int64_t lo = std::max<std::int64_t>(0, centre - reach);
  const std::int64_t hi = std::min<std::int64_t>(cell.n, centre + reach);
  std::vector<long double> expected;
  std::vector<std::int64_t> observed;
  long double e_acc = 0.0L;
  std::int64_t o_acc = 0;
  long double e_total = 0.0L;
  std::int64_t o_inside = 0;
  for (std::int64_t k = lo; k <= hi; ++k) {
    e_acc += n * binomial_pmf(cell.n, p, k);
    const auto it = counts.find(k);
    o_acc += it == counts.end() ? 0 : it->second;
    if (e_acc >= 5.0L) {
      expected.push_back(e_acc);
      observed.push_back(o_acc);
      e_total += e_acc;
      o_inside += o_acc;
      e_acc = 0.0L;
      o_acc = 0;
    }
  }
  // What is left (both tails and any remainder) as one class.
  expected.push_back(std::max(n - e_total, 0.0L));
  observed.push_back(count - o_inside);
  double chi2 = 0.0;
  double tv = 0.0;
  double noise = 0.0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double e = static_cast<double>(expected[i]);
    const double o = static_cast<double>(observed[i]);
    if (e > 0.0) {
      chi2 += (o - e) * (o - e) / e;
    }
    tv += std::fabs(o - e);
    // E|O - e| for a correct generator, by the normal approximation.
    const double q = e / static_cast<double>(n);
    noise += std::sqrt(2.0 / M_PI * static_cast<double>(n) * q * (1.0 - q));
  }
  tv /= 2.0 * static_cast<double>(n);
  noise /= 2.0 * static_cast<double>(n);
  const int df = static_cast<int>(expected.size()) - 1;
  const double pvalue = df > 0 ? boost::math::gamma_q(df / 2.0, chi2 / 2.0) : 1.0;

  // Draws per deviate over the 10^5 deviates after the first (whose own
  // include the table's build), one deviate at a time with the states
  // counted between them.
  const auto deviate =
      cell.accurate ? deviates::accurate_binomial_deviate : deviates::binomial_deviate;
  std::int32_t s = -20240229;
  deviate(pf, cell.n, &s);
  std::int64_t total = 0;
  std::int64_t largest = 0;
  const std::int64_t counted = std::min<std::int64_t>(count, 100000);
  for (std::int64_t i = 0; i < counted; ++i) {
    const std::int32_t before = s;
    deviate(pf, cell.n, &s);
    const auto d = draw_counting::draws_between(before, s, 1LL << 31);
    total += d ? *d : 0;
    largest = std::max(largest, d ? *d : 0);
  }

  char line[512];
  std::snprintf(line, sizeof line,
                "| %s | %d | %g | %.6g | %.6g | %+.2f | %.3f | %.1f | %d | %.2g | %.4f / %.4f | "
                "%.1f | %lld | %s |",
                cell.group, cell.n, cell.p, static_cast<double>(sample_mean),
                static_cast<double>(mean), static_cast<double>((sample_mean - mean) / sd),
                static_cast<double>(sample_variance / variance), chi2, df, pvalue, tv, noise,
                static_cast<double>(total) / static_cast<double>(counted),
                static_cast<long long>(largest), pvalue >= 0.001 ? "pass" : "fails");
  return line;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::int64_t count = 10000000;
  int jobs = 4;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--deviates") == 0 && i + 1 < argc) {
      count = std::strtoll(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
      jobs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: default_law [--deviates N] [-j JOBS]\n");
      return 2;
    }
  }
  if (count < 1000 || jobs < 1) {
    std::fprintf(stderr, "default_law: --deviates takes 1000 or more, -j 1 or more\n");
    return 2;
  }
  std::vector<Cell> cells;
  // Small means where single precision cannot count the trials well: means
  // of 1 to 100 from 10^6 trials to 2^24 - 1.
  for (const std::int32_t n : {1000000, 10000000, 16777215}) {
    for (const double m : {1.0, 3.0, 10.0, 30.0, 100.0}) {
      cells.push_back({"small mean", n, m / n});
    }
  }
  cells.push_back({"small mean", 16777215, 1e-6});
  // The grid's probabilities over the trial counts of the single-precision
  // rejection method.
  for (const std::int32_t n :
       {10000, 30000, 100000, 300000, 1000000, 4194304, 10000000, 12000000, 16777215}) {
    for (const double p : {0.001, 0.01, 0.1, 0.3, 0.5}) {
      cells.push_back({"grid", n, p});
    }
  }

  // The accurate methods at a few of the same cells, as a check that the
  // measurement passes a generator that follows the law.
  for (const auto& [n, p] : {std::pair<std::int32_t, double>{10000, 0.001},
                             {10000, 0.01},
                             {10000000, 1e-5},
                             {10000000, 0.5},
                             {16777215, 1e-6}}) {
    cells.push_back({"accurate (check)", n, p, true});
  }

  std::vector<std::string> lines(cells.size());
  std::vector<std::pair<pid_t, int>> running;  // child, read end
  std::vector<std::size_t> which;
  std::size_t next = 0;
  while (next < cells.size() || !running.empty()) {
    if (next < cells.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("default_law: pipe");
        return 1;
      }
      const pid_t child = fork();
      if (child == 0) {
        close(fds[0]);
        const std::string line = measure(cells[next], count);
        const ssize_t written = write(fds[1], line.data(), line.size());
        _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
      }
      close(fds[1]);
      running.emplace_back(child, fds[0]);
      which.push_back(next);
      ++next;
      continue;
    }
    // The child that finishes first (each writes one short line, which the
    // pipe holds until it is read).
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done <= 0) {
      usleep(20000);
      continue;
    }
    for (std::size_t slot = 0; slot < running.size(); ++slot) {
      if (running[slot].first == done) {
        // Reaped: collect its line.
        std::string text;
        char buffer[1024];
        ssize_t got = 0;
        while ((got = read(running[slot].second, buffer, sizeof buffer)) > 0) {
          text.append(buffer, static_cast<std::size_t>(got));
        }
        close(running[slot].second);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
          std::fprintf(stderr, "default_law: cell %zu failed\n", which[slot]);
          return 1;
        }
        lines[which[slot]] = text;
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
        which.erase(which.begin() + static_cast<std::ptrdiff_t>(slot));
        break;
      }
    }
  }

  std::printf("# The law of the default methods, measured\n\n");
  std::printf(
      "Made by `validate/default_law.cpp` (`validate/measure.sh`): %lld deviates a cell, one\n"
      "run from one seed as one plug-in call over observations of one input draws it, against\n"
      "the binomial law of the single nearest p. `mean − np` is the departure of the sample\n"
      "mean in standard deviations of one deviate, `var ratio` the sample variance over\n"
      "n·p·(1 − p); chi² over the values pooled to at least 5 expected (both tails one\n"
      "class), a cell passes at p ≥ 0.001; TV the total variation distance over those\n"
      "classes beside the noise that sampling alone gives; draws the mean and the largest\n"
      "number of uniform draws per deviate over 10^5 deviates. The last cells, of the\n"
      "accurate methods, check that the measurement passes deviates that follow the law.\n\n",
      static_cast<long long>(count));
  std::printf(
      "| cells | n | p | mean | n·p | mean − np (sd) | var ratio | chi² | df | p-value | TV / "
      "noise | draws | max | verdict |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
  }
  return 0;
}
