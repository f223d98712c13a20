#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace bistrova {
namespace {

TEST(Random, KnownSequenceForASeed) {
  // xoshiro256** after splitmix64 seeding, from an independent reference implementation;
  // a change here changes every seeded run of the game.
  Random r(42);
  EXPECT_EQ(r.NextU64(), 0x15780B2E0C2EC716ull);
  EXPECT_EQ(r.NextU64(), 0x6104D9866D113A7Eull);
  EXPECT_EQ(r.NextU64(), 0xAE17533239E499A1ull);
  r.Seed(0);
  EXPECT_EQ(r.NextU64(), 0x99EC5F36CB75F2B4ull);
}

TEST(Random, SameSeedSameDraws) {
  Random a(7), b(7), c(8);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 100; ++i) {
    da.push_back(a.Range(0, 27));
    db.push_back(b.Range(0, 27));
    dc.push_back(c.Range(0, 27));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  a.Seed(7);
  EXPECT_EQ(a.Range(0, 27), da[0]);
}

TEST(Random, RangeStaysInsideHalfOpenBounds) {
  struct Case {
    int min, max;
    bool everyValue;  // small spans: each value should come up
  };
  const Case cases[] = {
      {0, 1, true},
      {2, 6, true},
      {0, 27, true},
      {-10, -5, true},
      {-3, 3, true},
      {INT_MAX - 2, INT_MAX, true},
      {INT_MIN, INT_MIN + 3, true},
      {INT_MIN, INT_MAX, false},
      {-1000000, 1000000, false},
  };
  Random r(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    if (c.everyValue) {
      EXPECT_EQ(static_cast<int64_t>(seen.size()), int64_t{c.max} - c.min);
    }
  }
}

TEST(Random, EmptyOrReversedRangeGivesMin) {
  Random r;
  for (auto [min, max] : {std::pair{5, 5}, {5, 3}, {-2, -2}, {INT_MAX, INT_MIN}}) EXPECT_EQ(r.Range(min, max), min);
}

TEST(Random, NoModuloBiasOnAWideSpan) {
  // The span 3 * 2^30 does not divide 2^32: taking a 32-bit draw modulo it would make the
  // lowest third come up half the time instead of a third.
  Random r(3);
  const int min = INT_MIN;
  const int max = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30));
  const int n = 30000;
  int low = 0;
  for (int i = 0; i < n; ++i)
    if (r.Range(min, max) < INT_MIN + (1 << 30)) ++low;
  EXPECT_NEAR(static_cast<double>(low) / n, 1.0 / 3, 0.02);
}

TEST(Random, RangeFStaysInsideClosedBounds) {
  Random r(5);
  for (auto [min, max] : {std::pair{0.f, 1.f}, {-2.5f, 0.5f}, {3.f, 3.f}}) {
    for (int i = 0; i < 2000; ++i) {
      float v = r.RangeF(min, max);
      ASSERT_GE(v, min);
      ASSERT_LE(v, max);
    }
  }
}

}  // namespace
}  // namespace bistrova
