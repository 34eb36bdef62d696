// The command line of the proofs that take `[--quick] [THREADS]`: --quick
// for the sample that the test suite runs, THREADS for how many threads
// share the checks (default: every processor). A word that is neither ends
// the run with the usage line and exit status 2.
#ifndef BNLDEV_DEVIATES_PROOFS_PROOF_ARGUMENTS_H
#define BNLDEV_DEVIATES_PROOFS_PROOF_ARGUMENTS_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// MinGW's win32 thread model has no std::thread: there the checks run on
// one thread.
#if !defined(__GLIBCXX__) || defined(_GLIBCXX_HAS_GTHREADS)
#include <thread>
#define PROOF_THREADS 1
#else
#define PROOF_THREADS 0
#endif

struct ProofArguments {
  bool quick = false;
  unsigned threads = 1;
};

inline ProofArguments proof_arguments(int argc, char** argv, const char* name) {
  ProofArguments arguments;
#if PROOF_THREADS
  arguments.threads = std::max(1U, std::thread::hardware_concurrency());
#endif
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "--quick") == 0) {
      arguments.quick = true;
      continue;
    }
    char* end = nullptr;
    const unsigned long threads = std::strtoul(word, &end, 10);
    if (word[0] < '1' || word[0] > '9' || *end != '\0' || threads > 4096) {
      std::fprintf(stderr, "usage: %s [--quick] [THREADS]  (THREADS: 1 to 4096)\n", name);
      std::exit(2);
    }
    arguments.threads = static_cast<unsigned>(threads);
  }
  return arguments;
}

#endif
