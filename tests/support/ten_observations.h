// The answers for the bundled example examples/ten.csv, each written once,
// as what bnlrun prints for it: examples/ten-result.csv without a seed (the
// default state -999) and examples/ten-result-seed-12.csv with the seed 12.
// The plug-in, runner and .dta tests read them from there. Needs
// EXAMPLES_DIR.
#ifndef BNLDEV_TESTS_SUPPORT_TEN_OBSERVATIONS_H
#define BNLDEV_TESTS_SUPPORT_TEN_OBSERVATIONS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// One observation: p, n and the deviate k as numbers, nothing for missing.
struct TenObservation {
  std::optional<double> p, n, k;
};

inline const std::string ten_result_file = std::string(EXAMPLES_DIR) + "/ten-result.csv";
inline const std::string ten_result_seed_12_file =
    std::string(EXAMPLES_DIR) + "/ten-result-seed-12.csv";

inline std::optional<double> result_number(const std::string& text) {
  if (text == ".") return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// The rows of one of the two result files.
inline std::vector<TenObservation> ten_observations(bool with_seed_12) {
  const std::string& file = with_seed_12 ? ten_result_seed_12_file : ten_result_file;
  std::vector<TenObservation> rows;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "p,n,k") << file;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string p, n, k;
    std::getline(fields, p, ',');
    std::getline(fields, n, ',');
    std::getline(fields, k, ',');
    rows.push_back({result_number(p), result_number(n), result_number(k)});
  }
  EXPECT_EQ(rows.size(), 10u) << file;
  return rows;
}

}  // namespace test_support

#endif
