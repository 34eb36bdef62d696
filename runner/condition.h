// A selection condition on the columns of a table, written and evaluated as
// the host evaluates the expression of `if`: in double precision, with the
// host's missing values, which compare greater than every number, and
// missing() as a function.
#ifndef BNLDEV_RUNNER_CONDITION_H
#define BNLDEV_RUNNER_CONDITION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runner {

// One parsed expression. Its grammar, from the loosest to the tightest
// binding (each level left to right):
//   a | b        or
//   a & b        and
//   a == b, a != b (or ~=), a < b, a <= b, a > b, a >= b
//   a + b, a - b
//   a * b, a / b
//   -a           negation
//   a ^ b        power
//   !a (or ~a)   not
// and, as operands, numbers in the C locale's syntax, the missing codes .
// and .a to .z, column names, _n (the observation number), _N (the number
// of observations), missing(a, ...) (1 where any argument is missing) and
// parentheses. A comparison gives 1 or 0; a number is true where it is not
// 0, so a missing value is true; arithmetic with a missing operand, and a
// division by zero, gives the system missing value.
class Condition {
 public:
  // Parses `text`; throws UsageError naming `what` (such as --if) and the
  // place of the first fault. `is_column` says whether a name is a column.
  Condition(const std::string& text, const std::string& what,
            const std::function<bool(const std::string&)>& is_column);
  ~Condition();
  Condition(Condition&&) noexcept;
  Condition& operator=(Condition&&) noexcept;

  // The columns the expression reads, each once, in order of appearance.
  const std::vector<std::string>& columns() const { return columns_; }

  // The value for one observation: `values[i]` is the value of columns()[i].
  double value(const double* values, std::uint32_t observation, std::uint32_t observations) const;
  // Whether the observation is selected: the value is not 0.
  bool selects(const double* values, std::uint32_t observation, std::uint32_t observations) const {
    return value(values, observation, observations) != 0.0;
  }

  const std::string& text() const { return text_; }

  struct Node;

 private:
  std::string text_;
  std::vector<std::string> columns_;
  std::unique_ptr<Node> root_;
};

}  // namespace runner

#endif
