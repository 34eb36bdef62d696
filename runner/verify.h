// bnlrun verify: redraws a variable of a study's .dta file from the receipt
// that rbinomdev wrote on it, and compares.
#ifndef BNLDEV_RUNNER_VERIFY_H
#define BNLDEV_RUNNER_VERIFY_H

#include <string>

#include "options.h"

namespace runner {

// Reads options.data and the receipt on options.result, repeats the call
// with the plug-in file `plugin`, and says on standard output whether every
// value of the call's observations is equal (0) or where the first differs
// (exit_differs). Throws UsageError or InputError when the call cannot be
// repeated (no receipt, a condition it cannot evaluate, rows out of the
// order of the draws).
int verify(const Options& options, const std::string& plugin);

}  // namespace runner

#endif
