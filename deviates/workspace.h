// Everything the deviate routines keep from one deviate, and one call, to
// the next: the generator's shuffle table and word, the caches of the
// methods, and the buffers of the engines that draw rows and runs. One
// owner for all of it, so that no routine reaches a global: the methods and
// engines take the workspace, or their part of it, by reference, the
// plug-in's entry points and its stream take the one static workspace
// (bnldev.cpp), and a test can make a workspace of its own.
//
// Every member starts as all-zero bits (docs/platforms.md, the build rules):
// the static workspace is constant-initialised into zero-filled storage,
// takes no room in the plug-in's file and has nothing to run at load. A
// cache's empty entry is one whose key of zero no input has; an engine sets
// what a run starts from when the run starts. A workspace made on the heap
// must be value-initialised (new Workspace()) to start the same way.
#ifndef BNLDEV_DEVIATES_WORKSPACE_H
#define BNLDEV_DEVIATES_WORKSPACE_H

#include <cstdint>

#include "engines/range_thresholds.h"
#include "engines/rejection_blocks.h"
#include "engines/row_engine.h"
#include "engines/table_stages.h"
#include "methods/direct_method.h"
#include "methods/generator.h"
#include "methods/inversion_method.h"
#include "methods/rejection_method.h"
#include "methods/rejection_method_double.h"
#include "methods/waiting_time_method.h"

namespace deviates {

// The hash of an input (p, n) that picks an entry of a table of `bits` bits.
inline std::uint32_t input_hash(std::uint32_t p_bits, std::int32_t n, unsigned bits) {
  return ((p_bits ^ static_cast<std::uint32_t>(n) * 0x85ebca6bU) * 0x9e3779b1U) >> (32 - bits);
}

// The range thresholds of the last few inputs whose runs went to the
// blocks, which take some sixty range tests to find, by a hash of p and n.
// n = 0, which never comes here, marks an empty entry.
struct ThresholdTable {
  struct Entry {
    std::uint32_t p_bits;
    std::int32_t n;
    RangeThresholds thresholds;
  };
  static constexpr unsigned bits = 4;
  Entry entries[1U << bits] = {};

  Entry& entry(float p, std::int32_t n) { return entries[input_hash(bits_of(p), n, bits)]; }
};

// The inputs the rejection rows meet, by a hash of p and n, with how often
// each has been met since it took its entry. An input met often enough, as
// in a design that cycles through a few (n, p), has its range thresholds
// found (some 1.5 us) and its rows find their candidates from them; an
// input met once, or a few times among many others, never pays for them.
// Entries of p = +0, which never comes here, are empty.
struct SightedInputs {
  struct Entry {
    std::uint32_t p_bits;
    std::int32_t n;
    int sightings;
    RangeThresholds thresholds;
  };
  static constexpr unsigned bits = 6;
  static constexpr int sightings_to_find_thresholds = 64;
  Entry entries[1U << bits] = {};

  // The thresholds of the input of this frame where it has been met often
  // enough, else null; counts the sighting.
  const RangeThresholds* thresholds(const RejectionFrame& frame, float p, std::int32_t n) {
    const std::uint32_t p_bits = bits_of(p);
    Entry& entry = entries[input_hash(p_bits, n, bits)];
    if (entry.p_bits != p_bits || entry.n != n) {
      entry = {p_bits, n, 1, {}};
      return nullptr;
    }
    if (entry.sightings < sightings_to_find_thresholds) {
      if (++entry.sightings < sightings_to_find_thresholds) {
        return nullptr;
      }
      entry.thresholds = range_thresholds(frame);
    }
    return &entry.thresholds;
  }
};

// The runs of one input drawn in blocks by one rejection method: the
// engine, and the range thresholds of the inputs it has drawn.
template <typename Stages>
struct BlockRuns {
  RejectionBlocks<Stages> blocks{};
  ThresholdTable thresholds{};
};

struct Workspace {
  // The generator's shuffle table and word; its state is the caller's,
  // loaded at the start of a call and handed back at its end.
  Generator generator{};
  // The methods' caches of pure functions of their inputs, which never
  // change a result.
  DirectState direct{};
  WaitingTimeState waiting_time{};
  InversionState inversion{};
  RejectionState rejection{};
  RejectionDoubleState rejection_double{};
#if defined(__SSE2__)
  // Rows whose input changes (row_engine.h), and the inputs they meet.
  RowEngine<> rows{};
  SightedInputs sighted{};
#endif
  // Runs of one input drawn in blocks (rejection_blocks.h), one engine per
  // rejection method; the single-precision one decides most acceptance
  // tests by its table over k (table_stages.h), and comes last, so that
  // the table's megabyte moves nothing else.
  BlockRuns<DoubleStages> double_runs{};
  BlockRuns<TableStages> single_runs{};
};

// One deviate from the workspace's generator, as binomial_deviate and
// accurate_binomial_deviate draw it (bnldev.h) from a caller's state.
float default_deviate(Workspace& workspace, float pp, std::int32_t n);
float accurate_deviate(Workspace& workspace, float pp, std::int32_t n);

}  // namespace deviates

#endif
