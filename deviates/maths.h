// The maths functions the deviates depend on: exp, log and tan. Every result
// of the rejection method rests on the doubles these return, so they are
// named in one place.
#ifndef BNLDEV_DEVIATES_MATHS_H
#define BNLDEV_DEVIATES_MATHS_H

#include <cmath>

namespace deviates::maths {

inline double exp(double x) { return std::exp(x); }
inline double log(double x) { return std::log(x); }
inline double tan(double x) { return std::tan(x); }

}  // namespace deviates::maths

#endif
