// The baseline for the runner's own work on a long CSV table: a plain C++
// program that reads a header line and lines of comma-separated decimals
// into one vector of doubles per column, then writes them back the way the
// runner writes numbers (whole numbers in full, others in the shortest form
// that reads back exactly), with a column of zeros appended in place of the
// deviates. No quoting, missing codes or checks beyond what parsing needs.
//
//   csv_baseline IN.csv OUT.csv
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: csv_baseline IN.csv OUT.csv\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string header;
  if (!std::getline(in, header)) {
    std::cerr << "csv_baseline: no header\n";
    return 2;
  }
  std::size_t columns = 1;
  for (const char c : header) {
    columns += c == ',';
  }
  std::vector<std::vector<double>> values(columns);
  std::string line;
  while (std::getline(in, line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    for (std::size_t c = 0; c < columns; ++c) {
      double value = NAN;
      const auto parsed = std::from_chars(p, end, value);
      values[c].push_back(value);
      p = parsed.ptr < end ? parsed.ptr + 1 : end;
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << header << ",k\n";
  char buffer[64];
  const std::size_t rows = values[0].size();
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c <= columns; ++c) {
      const double value = c < columns ? values[c][r] : 0.0;
      const bool whole = value == std::floor(value) && std::fabs(value) < 9007199254740992.0;
      const auto written =
          whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                : std::to_chars(buffer, buffer + sizeof buffer, value);
      out.write(buffer, written.ptr - buffer);
      out.put(c < columns ? ',' : '\n');
    }
  }
  out.flush();
  return out ? 0 : 1;
}
