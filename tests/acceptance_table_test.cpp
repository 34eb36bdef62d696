// The acceptance table of the single-precision blocks (acceptance_table.h):
// when an entry is made, kept and cleared, and that streams whose runs
// change the table's frame draw what one call per deviate draws. Whether an
// entry's decisions are the method's is acceptance_proof's to check.
#include "engines/acceptance_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bit_cast.h"
#include "bnldev.h"
#include "methods/generator.h"
#include "methods/rejection_method.h"
#include "workspace.h"

namespace {

// The frame of (n, p) with the state it points into, which the test keeps.
deviates::RejectionFrame frame_of(deviates::RejectionState& state, std::int32_t n, float p) {
  return deviates::rejection_frame(state, p, n, static_cast<float>(n) * p);
}

bool same(const deviates::AcceptanceEntry& a, const deviates::AcceptanceEntry& b) {
  return deviates::bit_cast<std::uint64_t>(a.exp_e) == deviates::bit_cast<std::uint64_t>(b.exp_e) &&
         a.accept_below == b.accept_below && a.reject_span == b.reject_span;
}

const deviates::AcceptanceEntry none{};

TEST(AcceptanceTable, MakesAnEntryOnceItsKIsMetOftenEnoughAndClearsItForAnotherFrame) {
  using Table = deviates::AcceptanceTable;
  const auto table = std::make_unique<Table>();
  const auto state = std::make_unique<deviates::RejectionState>();
  const deviates::RejectionFrame first = frame_of(*state, 100000, 0.3F);
  // The same n and a p one unit apart: an entry of one is wrong for the
  // other.
  const deviates::RejectionFrame other = frame_of(*state, 100000, std::nextafter(0.3F, 1.0F));
  const std::int32_t centre = static_cast<std::int32_t>(first.m);
  const std::int32_t k = centre + 17;
  const float e = deviates::acceptance_exponent(first, k);
  const deviates::AcceptanceEntry made = deviates::acceptance_bounds(first, k, e).entry;

  table->aim(first, centre);
  for (int visit = 1; visit < Table::fill_at; ++visit) {
    table->visit(first, k, e);
    EXPECT_TRUE(same(table->entry(k), none)) << "visit " << visit;
  }
  table->visit(first, k, e);
  EXPECT_TRUE(same(table->entry(k), made));
  table->aim(first, centre);
  EXPECT_TRUE(same(table->entry(k), made)) << "aimed at the same frame again";

  table->aim(other, centre);
  EXPECT_TRUE(same(table->entry(k), none)) << "aimed at another frame";
  table->visit(other, k, deviates::acceptance_exponent(other, k));
  table->aim(first, centre);
  EXPECT_TRUE(same(table->entry(k), none)) << "back at the first frame";
  // Its visits were cleared too: fill_at more make the entry again.
  for (int visit = 0; visit < Table::fill_at; ++visit) {
    table->visit(first, k, e);
  }
  EXPECT_TRUE(same(table->entry(k), made));

  // The ks outside the window have the entry of zeros and are not counted.
  const std::int32_t outside = centre + Table::size;
  for (int visit = 0; visit < Table::fill_at; ++visit) {
    table->visit(first, outside, deviates::acceptance_exponent(first, outside));
  }
  EXPECT_TRUE(same(table->entry(outside), none));
  EXPECT_TRUE(same(table->entry(centre - Table::size), none));
}

// Runs of inputs that share n, or p, or neither, one after another and
// back, each long enough for the table to fill, drawn by one stream and by
// one call per deviate from the same generator: the same deviates, state
// and shuffle table. Among them the mean's edge m = 1, where a third of the
// words fall between the thresholds, and 2^24 - 1 trials, beyond whose tail
// limits candidates are rejected without a lookup.
TEST(AcceptanceTable, StreamsWhoseRunsChangeTheFrameDrawWhatOneCallPerDeviateDraws) {
  const struct {
    float p;
    std::int32_t n;
    int length;
  } runs[] = {{0.3F, 1000, 20000},     {0.31F, 1000, 20000}, {0.3F, 1000, 20000},
              {0.7F, 1000, 5000},      {0.3F, 999, 20000},   {0x1.47ae14p-5F, 25, 50000},
              {0.5F, 16777215, 50000}, {0.3F, 1000, 3}};
  // The calls and the stream each in a workspace of their own, from the
  // same generator.
  const auto calls = std::unique_ptr<deviates::Workspace>(new deviates::Workspace());
  const auto streams = std::unique_ptr<deviates::Workspace>(new deviates::Workspace());
  calls->generator.state = -11;
  deviates::ran1(calls->generator);
  streams->generator = calls->generator;
  std::vector<float> expected;
  for (const auto& run : runs) {
    for (int i = 0; i < run.length; ++i) {
      expected.push_back(deviates::default_deviate(*calls, run.p, run.n));
    }
  }

  deviates::DeviateStream stream(false, *streams);
  stream.start(streams->generator.state);
  std::size_t at = 0;
  for (const auto& run : runs) {
    for (int i = 0; i < run.length; ++i, ++at) {
      const float deviate = stream.next(run.p, run.n);
      ASSERT_EQ(deviates::bit_cast<std::uint32_t>(deviate),
                deviates::bit_cast<std::uint32_t>(expected[at]))
          << "p " << run.p << ", n " << run.n << ", deviate " << i << " of the run";
    }
  }
  EXPECT_EQ(stream.finish(), calls->generator.state);
  EXPECT_EQ(std::memcmp(&streams->generator, &calls->generator, sizeof calls->generator), 0);
}

}  // namespace
