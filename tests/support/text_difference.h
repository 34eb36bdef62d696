// The first line where two texts differ, for the messages of tests that
// compare generated files with committed ones.
#ifndef BNLDEV_TESTS_SUPPORT_TEXT_DIFFERENCE_H
#define BNLDEV_TESTS_SUPPORT_TEXT_DIFFERENCE_H

#include <sstream>
#include <string>

namespace test_support {

// Empty when the texts hold the same lines.
inline std::string first_difference(const std::string& committed, const std::string& now) {
  std::istringstream a(committed), b(now);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "";
    if (more_a != more_b || la != lb) {
      return "line " + std::to_string(line) + ":\n  committed: " + (more_a ? la : "(end)") +
             "\n  now:       " + (more_b ? lb : "(end)") + "\n";
    }
  }
}

}  // namespace test_support

#endif
