// A bracket of doubles around the value that an exact maths function
// returns: lo <= exact <= hi. The cheap functions that make them are
// tan_bracket.h and exp_bracket.h, one per function beside the exact one.
#ifndef BNLDEV_DEVIATES_MATHS_BRACKET_H
#define BNLDEV_DEVIATES_MATHS_BRACKET_H

namespace deviates::maths {

struct Bracket {
  double lo;
  double hi;
};

}  // namespace deviates::maths

#endif
