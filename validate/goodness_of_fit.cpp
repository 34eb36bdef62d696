// Goodness of fit of the deviates the built plug-in draws, cell by cell over
// a grid of trial counts and probabilities, with the default methods or the
// accurate ones.
//
// For each cell of the default methods the exported bnldev of the plug-in
// (a fresh instance of the library per worker thread, so that no two
// threads share its statics) draws a run of deviates from one seed, as one
// long call would. The accurate methods have no export of their own: their
// cells are one plug-in call over as many observations, with the seed and
// the argument `accurate`, and the uniform draws behind each deviate are
// counted by drawing the same run again with the deviate module itself
// (linked into this tool, one cell at a time), whose deviates must equal the
// plug-in's one by one. They are
// compared with the exact distribution of what the routine is meant to
// return: the binomial distribution of n trials with the probability as the
// routine uses it (the single nearest p, reflected to 1 - p in single
// precision above one half), mapped through the single-precision result the
// routine returns (from 2^24 on a single holds only every 2nd, 4th, ...
// whole number) and through the reflection n - k. Its probabilities come
// from long double log-gamma functions. Adjacent values are pooled until
// each pooled class expects at least 5 deviates, which pools both tails, and
// Pearson's chi-square statistic with its p-value is reported with the
// sample mean and variance and the number of uniform draws per deviate,
// counted from the generator states before and after each deviate.
//
// Writes cells.csv (one line per cell) and bins.csv (observed and expected
// counts of every pooled class) into the output folder; each line names the
// methods (default or accurate).
#include <algorithm>
#include <atomic>
#include <boost/math/special_functions/gamma.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bnldev.h"
#include "draw_counting.h"
#include "emulated_host.h"
#include "methods/generator.h"
#include "workspace.h"

namespace {

using bnldev_function = float (*)(float, std::int32_t, std::int32_t*);

constexpr double min_expected = 5.0;

struct Cell {
  std::int32_t n;
  double p;
  bool accurate;  // the accurate methods, else the default ones
};

struct Bin {
  std::uint32_t lo;
  std::uint32_t hi;
  std::int64_t observed;
  double expected;
};

struct Outcome {
  Cell cell;
  std::string method;
  bool reflected = false;
  std::int64_t deviates = 0;
  std::vector<Bin> bins;
  double chi2 = 0.0;
  int df = 0;
  double pvalue = 1.0;
  double mean = 0.0;
  double variance = 0.0;
  double exact_mean = 0.0;
  double exact_variance = 0.0;
  double draws_per_deviate = 0.0;
  std::int64_t max_draws = 0;
  std::int64_t off_support = 0;  // values the exact distribution cannot give
  double poisson_chi2 = 0.0;     // waiting-time cells: against the capped Poisson
  int poisson_df = 0;
  double poisson_pvalue = -1.0;
  double seconds = 0.0;
};

std::int64_t draws_between(std::int32_t before, std::int32_t after) {
  const auto draws = draw_counting::draws_between(before, after, 4000000000LL);
  if (!draws) {
    std::fprintf(stderr, "goodness_of_fit: lost track of the generator\n");
    std::exit(1);
  }
  return *draws;
}

// The probability as the routine works with it, and the method it takes.
struct Frame {
  float p;  // reflected, at most one half
  bool reflected;
  const char* method;
};

Frame frame_of(double probability, std::int32_t n, bool accurate) {
  const float pp = static_cast<float>(probability);
  const float p =
      static_cast<double>(pp) <= 0.5 ? pp : static_cast<float>(1.0 - static_cast<double>(pp));
  if (accurate) {
    const double m = static_cast<double>(n) * static_cast<double>(p);
    const char* method = n < 25 ? "direct" : m < 1.0 ? "inversion" : "rejection double";
    return {p, p != pp, method};
  }
  const float m = static_cast<float>(n) * p;
  const char* method = n < 25                         ? "direct"
                       : static_cast<double>(m) < 1.0 ? "waiting time"
                       : n < (1 << 24)                ? "rejection single"
                                                      : "rejection double";
  return {p, p != pp, method};
}

// The value stored for the deviate k drawn with the reflected probability:
// k as a single, reflected as the routine does, as a whole number.
std::uint32_t stored_value(std::int64_t k, std::int32_t n, bool reflected) {
  float b = static_cast<float>(k);
  if (reflected) {
    b = static_cast<float>(n) - b;
  }
  return static_cast<std::uint32_t>(b);
}

struct Support {
  std::vector<std::uint32_t> values;  // ascending
  std::vector<long double> probability;
};

// The exact distribution of the stored value, over the whole numbers within
// 12 standard deviations of the mean (the mass beyond is below 1e-30).
Support exact_distribution(std::int32_t n, float p_single, bool reflected) {
  const long double p = p_single;
  const long double q = 1.0L - p;
  const long double mu = n * p;
  const long double sigma = std::sqrt(n * p * q);
  const auto lo =
      static_cast<std::int64_t>(std::max<long double>(0, std::floor(mu - 12 * sigma - 5)));
  const auto hi =
      static_cast<std::int64_t>(std::min<long double>(n, std::ceil(mu + 12 * sigma + 5)));
  const long double log_n_factorial = std::lgamma(static_cast<long double>(n) + 1.0L);
  const long double log_p = std::log(p);
  const long double log_q = std::log1p(-p);
  std::vector<std::pair<std::uint32_t, long double>> mass;
  for (std::int64_t k = lo; k <= hi; ++k) {
    const long double kk = static_cast<long double>(k);
    const long double log_pmf = log_n_factorial - std::lgamma(kk + 1.0L) -
                                std::lgamma(static_cast<long double>(n) - kk + 1.0L) + kk * log_p +
                                (static_cast<long double>(n) - kk) * log_q;
    const std::uint32_t v = stored_value(k, n, reflected);
    if (!mass.empty() && mass.back().first == v) {
      mass.back().second += std::exp(log_pmf);
    } else {
      mass.emplace_back(v, std::exp(log_pmf));
    }
  }
  std::sort(mass.begin(), mass.end());
  // Normalised: the log-factorials of large n carry about 5e-9 absolute
  // error in long double, so the sum over the window differs from 1 by
  // about that much, which would spoil the variance of the distribution.
  long double total = 0.0L;
  for (const auto& entry : mass) {
    total += entry.second;
  }
  Support out;
  for (const auto& [v, pr] : mass) {
    if (!out.values.empty() && out.values.back() == v) {
      out.probability.back() += pr / total;
    } else {
      out.values.push_back(v);
      out.probability.push_back(pr / total);
    }
  }
  return out;
}

struct Fit {
  std::vector<Bin> bins;
  double chi2 = 0.0;
  int df = 0;
  double pvalue = 1.0;
  std::int64_t off_support = 0;
};

// Pearson's chi-square of sorted observed values against a distribution
// over `support`, adjacent values pooled until each class expects at least
// min_expected deviates.
Fit pooled_chi_square(const Support& support, const std::vector<std::uint32_t>& values) {
  Fit out;
  const long double count = static_cast<long double>(values.size());
  // Observed counts per support value; a value outside the window counts in
  // the nearest end, a value between two support values is off the support.
  std::vector<std::int64_t> observed(support.values.size(), 0);
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i;
    while (j < values.size() && values[j] == values[i]) {
      ++j;
    }
    const auto it = std::lower_bound(support.values.begin(), support.values.end(), values[i]);
    std::size_t index = 0;
    if (it == support.values.end()) {
      index = support.values.size() - 1;
    } else {
      index = static_cast<std::size_t>(it - support.values.begin());
      if (*it != values[i] && it != support.values.begin()) {
        out.off_support += static_cast<std::int64_t>(j - i);
      }
    }
    observed[index] += static_cast<std::int64_t>(j - i);
    i = j;
  }

  // Pool adjacent values from the left until each class expects at least
  // min_expected; what is left at the right end joins the last class.
  Bin current{support.values.front(), support.values.front(), 0, 0.0};
  bool open = false;
  for (std::size_t i = 0; i < support.values.size(); ++i) {
    if (!open) {
      current = {support.values[i], support.values[i], 0, 0.0};
      open = true;
    }
    current.hi = support.values[i];
    current.observed += observed[i];
    current.expected += static_cast<double>(support.probability[i] * count);
    if (current.expected >= min_expected) {
      out.bins.push_back(current);
      open = false;
    }
  }
  if (open) {
    if (out.bins.empty()) {
      out.bins.push_back(current);
    } else {
      out.bins.back().hi = current.hi;
      out.bins.back().observed += current.observed;
      out.bins.back().expected += current.expected;
    }
  }
  for (const Bin& b : out.bins) {
    const double diff = static_cast<double>(b.observed) - b.expected;
    out.chi2 += diff * diff / b.expected;
  }
  out.df = static_cast<int>(out.bins.size()) - 1;
  out.pvalue = out.df > 0 ? boost::math::gamma_q(out.df / 2.0, out.chi2 / 2.0) : 1.0;
  return out;
}

// Poisson(rate) capped at n (every count from n on gives n), reflected to
// n - k when the probability was.
Support capped_poisson(long double rate, std::int32_t n, bool reflected) {
  std::vector<std::pair<std::uint32_t, long double>> mass;
  long double below = 0.0L;
  const std::int64_t top = std::min<std::int64_t>(n, 200);
  for (std::int64_t k = 0; k <= top; ++k) {
    long double pr = std::exp(-rate + k * std::log(rate) - std::lgamma(k + 1.0L));
    if (k == n) {
      pr = 1.0L - below;
    }
    below += pr;
    mass.emplace_back(stored_value(k, n, reflected), pr);
  }
  std::sort(mass.begin(), mass.end());
  Support out;
  for (const auto& [v, pr] : mass) {
    out.values.push_back(v);
    out.probability.push_back(pr);
  }
  return out;
}

// The deviate module linked into this tool has one set of statics, and the
// emulated host one call in progress per process: one accurate cell at a
// time.
std::mutex accurate_lock;

// One cell of the accurate methods: a plug-in call over `deviates`
// observations of the cell, stored into `values`, and the same run drawn
// again by the deviate module, deviate by deviate, for the draws behind
// each; their results must agree.
void accurate_run(emulated_host::Plugin& plugin, const Cell& cell, std::int64_t deviates,
                  std::int32_t seed, std::vector<std::uint32_t>& values, std::int64_t& total_draws,
                  std::int64_t& max_draws) {
  const auto rows = static_cast<std::uint32_t>(deviates);
  emulated_host::Dataset data(rows);
  data.add_column("p", std::vector<double>(rows, cell.p));
  data.add_column("n", std::vector<double>(rows, static_cast<double>(cell.n)));
  data.add_column("k");
  emulated_host::CallRequest request;
  request.variables = {"p", "n", "k"};
  request.arguments = {std::to_string(seed), "accurate"};
  std::lock_guard<std::mutex> lock(accurate_lock);
  const emulated_host::CallResult result = plugin.call(data, request);
  if (result.return_code != 0 || !result.violations.empty()) {
    std::fprintf(stderr, "goodness_of_fit: the call for n = %d, p = %g returned %d\n", cell.n,
                 cell.p, result.return_code);
    std::exit(1);
  }
  const std::vector<double>& stored = data.column("k");
  // A workspace of the run's own, its generator from the seed. The uniforms
  // the accurate methods drop after building the table belong to the call's
  // start, not to its first deviate.
  const std::unique_ptr<deviates::Workspace> workspace(new deviates::Workspace());
  deviates::Generator& generator = workspace->generator;
  generator.state = seed;
  deviates::start_accurate(generator);
  const float p_single = static_cast<float>(cell.p);
  for (std::uint32_t i = 0; i < rows; ++i) {
    const std::int32_t before = generator.state;
    const float d = deviates::accurate_deviate(*workspace, p_single, cell.n);
    const std::int64_t draws = draws_between(before, generator.state);
    total_draws += draws;
    max_draws = std::max(max_draws, draws);
    if (static_cast<double>(static_cast<std::uint32_t>(d)) != stored[i]) {
      std::fprintf(stderr, "goodness_of_fit: n = %d, p = %g: deviate %u of the plug-in differs\n",
                   cell.n, cell.p, i + 1);
      std::exit(1);
    }
    values.push_back(static_cast<std::uint32_t>(stored[i]));
  }
}

// bnldev: the exported routine (default methods); plugin: the instance it
// comes from, called with `accurate` for the accurate methods.
Outcome run_cell(bnldev_function bnldev, emulated_host::Plugin& plugin, const Cell& cell,
                 std::int64_t deviates, std::int32_t seed) {
  const auto start = std::chrono::steady_clock::now();
  const bool accurate = cell.accurate;
  const Frame frame = frame_of(cell.p, cell.n, accurate);
  Outcome out;
  out.cell = cell;
  out.method = frame.method;
  out.reflected = frame.reflected;
  out.deviates = deviates;

  std::vector<std::uint32_t> values;
  values.reserve(static_cast<std::size_t>(deviates));
  std::int64_t total_draws = 0;
  long double sum = 0.0L;
  if (accurate) {
    accurate_run(plugin, cell, deviates, seed, values, total_draws, out.max_draws);
    for (const std::uint32_t v : values) {
      sum += v;
    }
  } else {
    std::int32_t state = seed;
    const float p_single = static_cast<float>(cell.p);
    for (std::int64_t i = 0; i < deviates; ++i) {
      const std::int32_t before = state;
      const float d = bnldev(p_single, cell.n, &state);
      const std::int64_t draws = draws_between(before, state);
      total_draws += draws;
      out.max_draws = std::max(out.max_draws, draws);
      // As the plug-in stores it: a whole number (every deviate here is >= 0).
      const std::uint32_t v = static_cast<std::uint32_t>(d);
      values.push_back(v);
      sum += v;
    }
  }
  out.draws_per_deviate = static_cast<double>(total_draws) / static_cast<double>(deviates);
  const long double count = static_cast<long double>(deviates);
  const long double mean = sum / count;
  long double squares = 0.0L;
  for (const std::uint32_t v : values) {
    squares += (v - mean) * (v - mean);
  }
  out.mean = static_cast<double>(mean);
  out.variance = static_cast<double>(squares / (count - 1));

  std::sort(values.begin(), values.end());
  const Support support = exact_distribution(cell.n, frame.p, frame.reflected);
  long double em = 0.0L;
  for (std::size_t i = 0; i < support.values.size(); ++i) {
    em += support.probability[i] * support.values[i];
  }
  long double ev = 0.0L;
  for (std::size_t i = 0; i < support.values.size(); ++i) {
    const long double d = support.values[i] - em;
    ev += support.probability[i] * d * d;
  }
  out.exact_mean = static_cast<double>(em);
  out.exact_variance = static_cast<double>(ev);

  const Fit fit = pooled_chi_square(support, values);
  out.bins = fit.bins;
  out.chi2 = fit.chi2;
  out.df = fit.df;
  out.pvalue = fit.pvalue;
  out.off_support = fit.off_support;

  // The waiting-time method counts the events of a Poisson process of rate
  // m (as -ln of the single exp(-m) it compares with), capped at n: its
  // deviates are measured against that distribution too.
  if (std::string(frame.method) == "waiting time") {
    const float m = static_cast<float>(cell.n) * frame.p;
    const float g = static_cast<float>(std::exp(-static_cast<double>(m)));
    const Fit poisson = pooled_chi_square(
        capped_poisson(-std::log(static_cast<long double>(g)), cell.n, frame.reflected), values);
    out.poisson_chi2 = poisson.chi2;
    out.poisson_df = poisson.df;
    out.poisson_pvalue = poisson.pvalue;
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

std::vector<std::int64_t> parse_list(const std::string& text) {
  std::vector<std::int64_t> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    out.push_back(std::stoll(item));
  }
  return out;
}

[[noreturn]] void usage(const char* message) {
  std::fprintf(stderr,
               "goodness_of_fit: %s\n"
               "usage: goodness_of_fit --plugin FILE --out DIR [--deviates N] [--threads N]\n"
               "                       [--trials N,N,...] [--methods default|accurate|both]\n",
               message);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin_file;
  std::string out_dir;
  std::int64_t deviates = 1000000;
  std::string methods = "both";
  unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  // The grid asked for, with more trial counts between 10^4 and 2^24 to show
  // where the single-precision log-factorials start to bend the result.
  std::vector<std::int64_t> trials = {1,        5,        24,       25,        50,
                                      100,      1000,     10000,    30000,     100000,
                                      300000,   1000000,  2000000,  4194304,   8388608,
                                      12000000, 16777215, 16777216, 100000000, 2147483647};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      usage(("missing value after " + arg).c_str());
    }
    const std::string value = argv[++i];
    if (arg == "--plugin") {
      plugin_file = value;
    } else if (arg == "--out") {
      out_dir = value;
    } else if (arg == "--deviates") {
      deviates = std::stoll(value);
    } else if (arg == "--threads") {
      threads = static_cast<unsigned>(std::stoul(value));
    } else if (arg == "--trials") {
      trials = parse_list(value);
    } else if (arg == "--methods") {
      if (value != "default" && value != "accurate" && value != "both") {
        usage("--methods takes default, accurate or both");
      }
      methods = value;
    } else {
      usage(("unknown option " + arg).c_str());
    }
  }
  if (plugin_file.empty() || out_dir.empty() || deviates < 2 || threads == 0) {
    usage("--plugin and --out are required");
  }
  const double probabilities[] = {0.001, 0.01, 0.1, 0.3, 0.5, 0.7, 0.99};
  // The default methods' cells first, then the accurate ones; a cell's seed
  // is fixed by its place in the grid, the same for both methods.
  std::vector<Cell> cells;
  std::vector<std::int32_t> seeds;
  for (const bool accurate : {false, true}) {
    if (methods != "both" && (methods == "accurate") != accurate) {
      continue;
    }
    std::int32_t place = 0;
    for (const std::int64_t n : trials) {
      for (const double p : probabilities) {
        cells.push_back({static_cast<std::int32_t>(n), p, accurate});
        seeds.push_back(-(1000 + place++));
      }
    }
  }

  std::vector<Outcome> outcomes(cells.size());
  std::atomic<std::size_t> next{0};
  std::mutex progress;
  auto worker = [&]() {
    emulated_host::Plugin plugin(plugin_file, true);
    auto bnldev = reinterpret_cast<bnldev_function>(plugin.symbol("bnldev"));
    for (std::size_t i = next++; i < cells.size(); i = next++) {
      outcomes[i] = run_cell(bnldev, plugin, cells[i], deviates, seeds[i]);
      std::lock_guard<std::mutex> lock(progress);
      std::fprintf(
          stderr, "%s: n = %d, p = %g: chi2 %.1f on %d df, p-value %.3g, %.2f draws, %.1f s\n",
          cells[i].accurate ? "accurate" : "default", cells[i].n, cells[i].p, outcomes[i].chi2,
          outcomes[i].df, outcomes[i].pvalue, outcomes[i].draws_per_deviate, outcomes[i].seconds);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::min<std::size_t>(threads, cells.size()); ++t) {
    pool.emplace_back(worker);
  }
  for (auto& t : pool) {
    t.join();
  }

  std::filesystem::create_directories(out_dir);
  std::ofstream summary(std::filesystem::path(out_dir) / "cells.csv");
  std::ofstream bins(std::filesystem::path(out_dir) / "bins.csv");
  summary.precision(17);
  bins.precision(17);
  summary << "methods,n,p,method,reflected,deviates,classes,chi2,df,pvalue,mean,variance,"
             "exact_mean,exact_variance,draws_per_deviate,max_draws,off_support,"
             "poisson_chi2,poisson_df,poisson_pvalue\n";
  bins << "methods,n,p,lo,hi,observed,expected\n";
  for (const Outcome& o : outcomes) {
    const char* methods_name = o.cell.accurate ? "accurate" : "default";
    summary << methods_name << ',' << o.cell.n << ',' << o.cell.p << ',' << o.method << ','
            << (o.reflected ? 1 : 0) << ',' << o.deviates << ',' << o.bins.size() << ',' << o.chi2
            << ',' << o.df << ',' << o.pvalue << ',' << o.mean << ',' << o.variance << ','
            << o.exact_mean << ',' << o.exact_variance << ',' << o.draws_per_deviate << ','
            << o.max_draws << ',' << o.off_support << ',' << o.poisson_chi2 << ',' << o.poisson_df
            << ',' << o.poisson_pvalue << '\n';
    for (const Bin& b : o.bins) {
      bins << methods_name << ',' << o.cell.n << ',' << o.cell.p << ',' << b.lo << ',' << b.hi
           << ',' << b.observed << ',' << b.expected << '\n';
    }
  }
  if (!summary || !bins) {
    std::fprintf(stderr, "goodness_of_fit: cannot write into %s\n", out_dir.c_str());
    return 1;
  }
  return 0;
}
