// The one entry point of the deviate module that the plug-in front end calls.
#ifndef BNLDEV_DEVIATES_BNLDEV_H
#define BNLDEV_DEVIATES_BNLDEV_H

#include <cstdint>

#if defined(_WIN32)
#define BNLDEV_EXPORT __declspec(dllexport)
#else
#define BNLDEV_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// One binomial deviate: the number of successes in n trials of probability
// pp, as a single-precision whole number. `state` is the generator state of
// the caller; a state of zero or below reseeds the generator from it.
BNLDEV_EXPORT float bnldev(float pp, std::int32_t n, std::int32_t* state);

}

#endif
