// The long table of bench/runner_io.sh, fast enough for 10^9 rows: a
// header p,n, then for i = 1, 2, ... the row 0.DDD,N with DDD the three
// digits of (i * 7919) mod 1000 and N = i mod 100 + 1; with `missing`,
// every p is "." instead.
//
//   rows_table ROWS [missing] >FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rows_table ROWS [missing]\n");
    return 2;
  }
  const unsigned long long rows = std::strtoull(argv[1], nullptr, 10);
  const bool missing = argc > 2 && std::strcmp(argv[2], "missing") == 0;
  std::string block = "p,n\n";
  for (unsigned long long i = 1; i <= rows; ++i) {
    if (missing) {
      block += '.';
    } else {
      const unsigned digits = static_cast<unsigned>((i * 7919) % 1000);
      block += "0.";
      block += static_cast<char>('0' + digits / 100);
      block += static_cast<char>('0' + digits / 10 % 10);
      block += static_cast<char>('0' + digits % 10);
    }
    block += ',';
    const unsigned n = static_cast<unsigned>(i % 100 + 1);
    if (n >= 100) {
      block += static_cast<char>('0' + n / 100);
    }
    if (n >= 10) {
      block += static_cast<char>('0' + n / 10 % 10);
    }
    block += static_cast<char>('0' + n % 10);
    block += '\n';
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), stdout);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
