// The deviate library as the plug-in front end sees it: one binomial deviate
// at a time, from the caller's generator state. Everything else in deviates/
// is private to the library.
#ifndef BNLDEV_DEVIATES_BNLDEV_H
#define BNLDEV_DEVIATES_BNLDEV_H

#include <cstdint>

namespace deviates {

// One binomial deviate: the number of successes in n trials of probability
// pp, as a single-precision whole number. `state` is the generator state of
// the caller; a state of zero or below reseeds the generator from it.
float binomial_deviate(float pp, std::int32_t n, std::int32_t* state);

}  // namespace deviates

#endif
