// The maths functions the deviates depend on: exp, log and tan. Every result
// of the rejection method rests on the doubles these return, so they are our
// own, correctly rounded and the same to the bit on every platform (see
// exact_maths.h); sqrt and floor are exact everywhere and stay the
// compiler's.
#ifndef BNLDEV_DEVIATES_MATHS_H
#define BNLDEV_DEVIATES_MATHS_H

#include "exact_maths.h"

#endif
