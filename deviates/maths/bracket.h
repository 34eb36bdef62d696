// A bracket of doubles around the value that an exact maths function
// returns: lo <= exact <= hi. The cheap functions that make them are
// tan_bracket.h and exp_bracket.h, one per function beside the exact one.
#ifndef BNLDEV_DEVIATES_MATHS_BRACKET_H
#define BNLDEV_DEVIATES_MATHS_BRACKET_H

#include <cmath>

namespace deviates::maths {

struct Bracket {
  double lo;
  double hi;
};

// v -+ |v| bound: the bracket of an approximation v whose error against the
// exact function is at most bound |v|. |v| by clearing the sign bit rather
// than by a comparison, which compiles to a branch on the sign of v that the
// processor cannot predict. The two differ only at v = -0, where either
// margin is a zero and the bracket is the zero itself.
inline Bracket bracket_around(double v, double bound) {
  const double margin = std::fabs(v) * bound;
  return {v - margin, v + margin};
}

}  // namespace deviates::maths

#endif
