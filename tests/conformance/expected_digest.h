// The check of a run's digest against the one committed beside it.
#ifndef BNLDEV_TESTS_CONFORMANCE_EXPECTED_DIGEST_H
#define BNLDEV_TESTS_CONFORMANCE_EXPECTED_DIGEST_H

#include <fstream>
#include <iostream>
#include <string>

// 0 when `digest` equals the SHA-256 in `file`, 1 when it differs, 2 when
// the file holds no digest. `program` names the caller in its messages.
inline int compare_with_expected(const std::string& program, const std::string& digest,
                                 const std::string& file) {
  std::ifstream in(file);
  std::string expected;
  in >> expected;
  if (expected.size() != 64) {
    std::cerr << program << ": no digest in " << file << "\n";
    return 2;
  }
  if (expected != digest) {
    std::cerr << program << ": digest differs from " << file << " (" << expected << ")\n";
    return 1;
  }
  return 0;
}

#endif
