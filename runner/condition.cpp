/*
 * Turns the text of a selection condition into a tree once, then computes its value for one
 * observation after another by walking that tree. Condition's constructor runs a Parser over its
 * own copy of the text; the parser's methods call one another from the loosest operator down to
 * operands, and parentheses start again at the loosest. Column names are gathered into the
 * Condition's list on the way, and a column node keeps its index there, so the caller must pass
 * values in that same order. evaluate() relies on the shapes the parser builds and does not check
 * them again.
 */
#include "condition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "errors.h"
#include "missing_values.h"
#include "shown_text.h"

namespace runner {

using emulated_host::is_missing;
using emulated_host::system_missing;

// Which fields count depends on the kind: number for a literal or missing code, column for a
// column's index, op for unary and binary. A unary node has one operand, a binary node two,
// missing() at least one, and the other kinds none.
struct Condition::Node {
  enum class Kind { number, column, observation, observations, missing, unary, binary };
  Kind kind = Kind::number;
  double number = 0.0;
  std::size_t column = 0;
  std::string op;
  std::vector<std::unique_ptr<Node>> operands;
  std::size_t depth = 1;  // of the tree below, this node included
};

namespace {

using Node = Condition::Node;

// Names as the host's: letters (those beyond ASCII in UTF-8, whose bytes
// all lie from 0x80 on), digits and _, not starting with a digit.
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The host's reading of a value that arithmetic produced: beyond the range
// of its numbers (from 2^1023 on, where its missing values lie) or not a
// number at all, it is the system missing value.
double as_host_number(double value) {
  // The literal rounds to 2^1023 as a double. A NaN fails the comparison too, so (-8)^0.5 becomes
  // missing by the same test.
  return std::fabs(value) < 8.98846567431158e307 ? value : system_missing();
}

bool truth(double value) { return value != 0.0; }

class Parser {
 public:
  // Keeps references to its arguments, so they must outlive the parser. Names are appended to
  // `columns` as they are first met.
  Parser(const std::string& text, const std::string& what,
         const std::function<bool(const std::string&)>& is_column,
         std::vector<std::string>& columns)
      : text_(text), what_(what), is_column_(is_column), columns_(columns) {}

  std::unique_ptr<Node> parse() {
    skip_space();
    if (at_ >= text_.size()) {
      fail("the condition is empty");
    }
    auto root = parse_or();
    skip_space();
    // parse_or() stops at the first thing it cannot use, so text left over here is a fault: "a b"
    // stops at b, and "a)" at the parenthesis.
    if (at_ < text_.size()) {
      if (text_[at_] == ')') {
        fail("a ) without its (");
      }
      fail("expected an operator");
    }
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw UsageError(what_ + " " + shown_text(text_) + ": " + why + " at character " +
                     std::to_string(at_ + 1));
  }

  void skip_space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  // Takes `op` when it comes next (and, for a one-character operator that
  // begins a longer one, only when the longer one does not).
  bool take(const std::string& op) {
    skip_space();
    // at_ may equal the size but must not pass it, or compare() would throw. At the end of the
    // text the comparison fails, so no operator is taken.
    if (text_.compare(at_, op.size(), op) != 0) {
      return false;
    }
    const char after = at_ + op.size() < text_.size() ? text_[at_ + op.size()] : '\0';
    // Without this, parse_not() would take the ! of a != as a prefix, and < would be taken out of
    // <=.
    if (op.size() == 1 && (op == "<" || op == ">" || op == "!" || op == "~") && after == '=') {
      return false;
    }
    at_ += op.size();
    return true;
  }

  // The tree is evaluated (and freed) by recursion, so its depth is
  // bounded, as is the nesting of parentheses and prefixes that the parser
  // itself descends through: a condition read from a file may be hostile.
  static constexpr std::size_t deepest_tree = 1000;
  static constexpr std::size_t deepest_nesting = 100;

  // Sets the depth from the operands, so they must all be in place before the call. A leaf is 1, a
  // + b is 2 and a + b + c is 3. Chains of operators are read in a loop and so escape the nesting
  // limit; here the 1000th + of a chain gives depth 1001 and is refused.
  std::unique_ptr<Node> with_operands(std::unique_ptr<Node> node) {
    for (const auto& operand : node->operands) {
      node->depth = std::max(node->depth, operand->depth + 1);
    }
    if (node->depth > deepest_tree) {
      fail("the condition is more than " + std::to_string(deepest_tree) + " operations deep");
    }
    return node;
  }

  std::unique_ptr<Node> binary(std::string op, std::unique_ptr<Node> left,
                               std::unique_ptr<Node> right) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::binary;
    node->op = std::move(op);
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return with_operands(std::move(node));
  }

  std::unique_ptr<Node> unary(std::string op, std::unique_ptr<Node> operand) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::unary;
    node->op = std::move(op);
    node->operands.push_back(std::move(operand));
    return with_operands(std::move(node));
  }

  // Counts one level of nesting for the life of a parse step.
  class Nesting {
   public:
    explicit Nesting(Parser& parser) : parser_(parser) {
      // The 101st open level throws. The destructor does not run for a constructor that throws, so
      // the count stays raised, which does not matter because the exception ends the whole parse.
      if (++parser_.nesting_ > deepest_nesting) {
        parser_.fail("parentheses, ! and - nested more than " + std::to_string(deepest_nesting) +
                     " deep");
      }
    }
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  std::unique_ptr<Node> parse_or() {
    auto left = parse_and();
    while (true) {
      skip_space();
      // Tested before take("|"), which would accept the first bar and leave the second to be
      // reported as an unexpected operand. parse_and() does the same for &&.
      if (text_.compare(at_, 2, "||") == 0) {
        fail("|| is not an operator; | is or");
      }
      if (!take("|")) {
        return left;
      }
      left = binary("|", std::move(left), parse_and());
    }
  }

  std::unique_ptr<Node> parse_and() {
    auto left = parse_comparison();
    while (true) {
      skip_space();
      if (text_.compare(at_, 2, "&&") == 0) {
        fail("&& is not an operator; & is and");
      }
      if (!take("&")) {
        return left;
      }
      left = binary("&", std::move(left), parse_comparison());
    }
  }

  // Comparisons chain to the left on their 1 or 0 results: 3 > 2 > 1 is (3 > 2) > 1, that is 1 >
  // 1, which gives 0.
  std::unique_ptr<Node> parse_comparison() {
    auto left = parse_sum();
    while (true) {
      std::string op;
      for (const char* candidate : {"==", "!=", "~=", "<=", ">=", "<", ">"}) {
        if (take(candidate)) {
          op = candidate;
          break;
        }
      }
      if (op.empty()) {
        skip_space();
        // A == would have been taken in the loop above, so an = found here stands alone.
        if (at_ < text_.size() && text_[at_] == '=') {
          fail("= assigns; compare with ==");
        }
        return left;
      }
      // Both spellings become one operator, so evaluate() has to know only !=.
      if (op == "~=") {
        op = "!=";
      }
      left = binary(op, std::move(left), parse_sum());
    }
  }

  // The loop makes the left operand grow, which gives left-to-right order: 5 - 2 - 1 is (5 - 2) -
  // 1 = 2.
  std::unique_ptr<Node> parse_sum() {
    auto left = parse_product();
    while (true) {
      if (take("+")) {
        left = binary("+", std::move(left), parse_product());
      } else if (take("-")) {
        left = binary("-", std::move(left), parse_product());
      } else {
        return left;
      }
    }
  }

  std::unique_ptr<Node> parse_product() {
    auto left = parse_negation();
    while (true) {
      if (take("*")) {
        left = binary("*", std::move(left), parse_negation());
      } else if (take("/")) {
        left = binary("/", std::move(left), parse_negation());
      } else {
        return left;
      }
    }
  }

  // Negation binds more loosely than a power: -2^2 is -4.
  std::unique_ptr<Node> parse_negation() {
    if (take("-")) {
      const Nesting nesting(*this);
      return unary("-", parse_negation());
    }
    return parse_power();
  }

  // Powers also group to the left: 2^3^2 is (2^3)^2 = 64. A minus in the exponent covers just the
  // next operand, so 2^-1^2 is (2^-1)^2 = 0.25.
  std::unique_ptr<Node> parse_power() {
    auto left = parse_not();
    while (take("^")) {
      // The exponent may be negated: 2^-1.
      left = binary("^", std::move(left), take("-") ? unary("-", parse_not()) : parse_not());
    }
    return left;
  }

  // Not binds most tightly: !x == 1 is (!x) == 1.
  std::unique_ptr<Node> parse_not() {
    if (take("!") || take("~")) {
      const Nesting nesting(*this);
      // What follows is another ! or an operand, not a negation: !(-x) needs its parentheses.
      return unary("!", parse_not());
    }
    return parse_operand();
  }

  std::unique_ptr<Node> parse_operand() {
    skip_space();
    if (at_ >= text_.size()) {
      fail("the condition ends where a value is expected");
    }
    const char c = text_[at_];
    auto node = std::make_unique<Node>();
    if (c == '(') {
      const Nesting nesting(*this);
      ++at_;
      auto inner = parse_or();
      if (!take(")")) {
        fail("a ( without its )");
      }
      // Parentheses leave no node of their own, so they count towards the nesting limit but not
      // towards the tree's depth.
      return inner;
    }
    if (c == '"') {
      fail("text values are not supported; the columns of a condition hold numbers");
    }
    // A point followed by a digit starts a number such as .5 and is left to the branch below.
    if (c == '.' && !(at_ + 1 < text_.size() && is_digit(text_[at_ + 1]))) {
      // A missing code: . or .a to .z.
      ++at_;
      node->kind = Node::Kind::number;
      if (at_ < text_.size() && is_name_start(text_[at_])) {
        const char letter = text_[at_];
        if (letter < 'a' || letter > 'z' ||
            (at_ + 1 < text_.size() && is_name_char(text_[at_ + 1]))) {
          fail("a missing value is . or .a to .z");
        }
        ++at_;
        node->number = emulated_host::extended_missing(letter);
      } else {
        node->number = system_missing();
      }
      return node;
    }
    // The literal is scanned by hand so that strtod sees plain decimals alone. In 0x10 the scan
    // stops after the 0, and the x is then refused as a name running on.
    if (is_digit(c) || c == '.') {
      const std::size_t start = at_;
      while (at_ < text_.size() && is_digit(text_[at_])) {
        ++at_;
      }
      if (at_ < text_.size() && text_[at_] == '.') {
        ++at_;
        while (at_ < text_.size() && is_digit(text_[at_])) {
          ++at_;
        }
      }
      if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        std::size_t end = at_ + 1;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) {
          ++end;
        }
        // The exponent is taken only when a digit follows. In 2e the e stays unread and the check
        // below reports it.
        if (end < text_.size() && is_digit(text_[end])) {
          while (end < text_.size() && is_digit(text_[end])) {
            ++end;
          }
          at_ = end;
        }
      }
      if (at_ < text_.size() && is_name_char(text_[at_])) {
        fail("a number runs into a name");
      }
      const std::string literal = text_.substr(start, at_ - start);
      const double value = std::strtod(literal.c_str(), nullptr);
      // Written as a negated "less than" so that the infinity strtod returns for 1e400 is refused
      // as well. at_ goes back to the start so that the message points at the number's first
      // character.
      if (!(std::fabs(value) < 8.98846567431158e307)) {
        at_ = start;
        fail("the number " + literal + " is beyond the host's range");
      }
      node->kind = Node::Kind::number;
      node->number = value;
      return node;
    }
    if (is_name_start(c)) {
      const std::size_t start = at_;
      while (at_ < text_.size() && is_name_char(text_[at_])) {
        ++at_;
      }
      const std::string name = text_.substr(start, at_ - start);
      skip_space();
      // A name before a parenthesis is a function call even if a column has that name; a column
      // called missing can still be read without one.
      if (at_ < text_.size() && text_[at_] == '(') {
        if (name != "missing") {
          at_ = start;
          fail("unknown function " + name + "() (missing() is the one function)");
        }
        const Nesting nesting(*this);
        ++at_;
        node->kind = Node::Kind::missing;
        // The loop body runs at least once, so missing() without an argument fails in
        // parse_operand() at the closing parenthesis.
        do {
          node->operands.push_back(parse_or());
        } while (take(","));
        if (!take(")")) {
          fail("missing( without its )");
        }
        return with_operands(std::move(node));
      }
      // Columns are looked up before _n and _N, so a column of either name hides the built-in one.
      if (is_column_(name)) {
        node->kind = Node::Kind::column;
        std::size_t index = 0;
        // A repeated name gets its first index again. In p > 0 & n > p, both p nodes hold 0 and n
        // holds 1.
        while (index < columns_.size() && columns_[index] != name) {
          ++index;
        }
        if (index == columns_.size()) {
          columns_.push_back(name);
        }
        node->column = index;
        return node;
      }
      if (name == "_n" || name == "_N") {
        node->kind = name == "_n" ? Node::Kind::observation : Node::Kind::observations;
        return node;
      }
      at_ = start;
      fail("no column " + shown_text(name));
    }
    fail("unexpected " + shown_text(std::string(1, c)));
  }

  const std::string& text_;
  const std::string& what_;
  const std::function<bool(const std::string&)>& is_column_;
  std::vector<std::string>& columns_;
  // Index of the next unread byte, at most text_.size(). fail() reports it counted from 1, which
  // is why some callers move it back first.
  std::size_t at_ = 0;
  std::size_t nesting_ = 0;
};

// Walks the tree recursively; the parser's depth limit is what bounds the stack used here.
// `values` is read by column nodes alone.
double evaluate(const Node& node, const double* values, std::uint32_t observation,
                std::uint32_t observations) {
  switch (node.kind) {
    case Node::Kind::number:
      return node.number;
    case Node::Kind::column:
      return values[node.column];
    case Node::Kind::observation:
      return observation;
    case Node::Kind::observations:
      return observations;
    case Node::Kind::missing:
      for (const auto& operand : node.operands) {
        if (is_missing(evaluate(*operand, values, observation, observations))) {
          return 1.0;
        }
      }
      return 0.0;
    case Node::Kind::unary: {
      const double a = evaluate(*node.operands[0], values, observation, observations);
      if (node.op == "!") {
        return truth(a) ? 0.0 : 1.0;
      }
      // Missing values are very large numbers, so plain negation would turn one into a very large
      // negative number.
      return is_missing(a) ? system_missing() : -a;
    }
    case Node::Kind::binary:
      break;
  }
  const std::string& op = node.op;
  const double a = evaluate(*node.operands[0], values, observation, observations);
  // And and or look at both operands, as the host does: neither is skipped.
  const double b = evaluate(*node.operands[1], values, observation, observations);
  if (op == "|") {
    return truth(a) || truth(b) ? 1.0 : 0.0;
  }
  if (op == "&") {
    return truth(a) && truth(b) ? 1.0 : 0.0;
  }
  // The comparisons must stay ahead of the missing test below: with x missing, x > 5 gives 1, not
  // a missing value.
  if (op == "==") {
    return a == b ? 1.0 : 0.0;
  }
  if (op == "!=") {
    return a != b ? 1.0 : 0.0;
  }
  if (op == "<") {
    return a < b ? 1.0 : 0.0;
  }
  if (op == "<=") {
    return a <= b ? 1.0 : 0.0;
  }
  if (op == ">") {
    return a > b ? 1.0 : 0.0;
  }
  if (op == ">=") {
    return a >= b ? 1.0 : 0.0;
  }
  if (is_missing(a) || is_missing(b)) {
    return system_missing();
  }
  if (op == "+") {
    return as_host_number(a + b);
  }
  if (op == "-") {
    return as_host_number(a - b);
  }
  if (op == "*") {
    return as_host_number(a * b);
  }
  if (op == "/") {
    return b == 0.0 ? system_missing() : as_host_number(a / b);
  }
  // Whatever operator was not matched above is taken as a power, so a new binary operator in the
  // parser needs its own branch before this line.
  return as_host_number(std::pow(a, b));  // ^
}

}  // namespace

Condition::Condition(const std::string& text, const std::string& what,
                     const std::function<bool(const std::string&)>& is_column)
    : text_(text) {
  // Parses the member text_, not the argument. The parser is a temporary and is gone once the tree
  // is built, so `what` and is_column need not outlive the constructor.
  root_ = Parser(text_, what, is_column, columns_).parse();
}

// The destructor and moves are defined here because deleting root_ needs the complete Node, which
// the header only declares.
Condition::~Condition() = default;
Condition::Condition(Condition&&) noexcept = default;
Condition& Condition::operator=(Condition&&) noexcept = default;

// root_ must be set: a Condition that has been moved from has no tree and must not be evaluated.
double Condition::value(const double* values, std::uint32_t observation,
                        std::uint32_t observations) const {
  return evaluate(*root_, values, observation, observations);
}

}  // namespace runner
