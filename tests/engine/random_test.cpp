/*
 * Checks a seeded generator and the shared static one. Equal seeds must repeat a mixed sequence of
 * draws, integer draws stay below their upper bound, float draws stay within both ends, and
 * results spread evenly. Most tests hold long runs of draws against limits kept in tables. The
 * local generators have fixed seeds, so their draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/math/random.h"

using engine::Random;
using engine::RandomGenerator;

namespace {
// A mixed sequence of every kind of draw.
std::vector<double> Draws(RandomGenerator& g) {
  std::vector<double> out;
  // Each pass makes five draws in a fixed order, 250 in all, and leaves g advanced: a second call
  // on the same generator goes on from there unless it is reseeded.
  for (int i = 0; i < 50; ++i) {
    out.push_back(g.Range(1, 100));
    out.push_back(g.Range(-2.0f, 3.0f));
    out.push_back(g.Value());
    out.push_back(g.Next(1, 100));
    out.push_back(g.NextDouble());
  }
  return out;
}
}  // namespace

TEST(Random, SameSeedSameSequence) {
  RandomGenerator a(42), b(42), c(43);
  auto first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(c));
  // a has moved on by 250 draws; setting the seed again must take it back to the start.
  a.SetSeed(42);
  EXPECT_EQ(first, Draws(a));

  Random::InitState(42);
  std::vector<double> shared;
  for (int i = 0; i < 20; ++i) shared.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), shared[static_cast<size_t>(i)]);
}

TEST(Random, SeedsFromTheClockRangeGiveDistinctSequences) {
  // Seeds are ticks modulo 10^9: neighbouring seeds must not give related rolls.
  RandomGenerator a(999999998), b(999999999), c(0);
  EXPECT_NE(Draws(a), Draws(b));
  // Modulo 10^9 the seed after 999999999 is 0, so these two are neighbours as well. b is already
  // 250 draws in.
  EXPECT_NE(Draws(b), Draws(c));
}

TEST(Random, IntegerRangesExcludeTheMaximum) {
  struct Case {
    int32_t min, max, lo, hi;  // every draw in [lo, hi]
    bool bothEndsSeen;
  };
  // hi is max - 1, but equal ends give that one value. The last row spans 4294967295, too much for
  // a signed 32-bit difference, and 5000 draws cannot be expected to meet both of its ends.
  const Case cases[] = {
      {0, 1, 0, 0, true},
      {5, 5, 5, 5, true},
      {1, 100, 1, 99, true},
      {-3, 3, -3, 2, true},
      {10, 5, 6, 10, true},  // reversed: from min down to above max
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1, true},
      {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1, true},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},
  };
  RandomGenerator g(1);
  for (const auto& c : cases) {
    int32_t seenLo = INT_MAX, seenHi = INT_MIN;
    for (int i = 0; i < 5000; ++i) {
      int32_t v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
      ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    if (c.bothEndsSeen) {
      EXPECT_EQ(seenLo, c.lo) << c.min << ".." << c.max;
      EXPECT_EQ(seenHi, c.hi) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, FloatRangesIncludeBothEnds) {
  struct Case {
    float min, max, lo, hi;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 1.0f}, {2.5f, 2.5f, 2.5f, 2.5f}, {-1.0f, 1.0f, -1.0f, 1.0f},
      {5.0f, 1.0f, 1.0f, 5.0f}, {0.1f, 0.3f, 0.1f, 0.3f}, {-1e30f, 1e30f, -1e30f, 1e30f},
      {-3.4028235e38f, 3.4028235e38f, -3.4028235e38f, 3.4028235e38f},  // the span itself overflows
  };
  RandomGenerator g(2);
  for (const auto& c : cases) {
    for (int i = 0; i < 5000; ++i) {
      float v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
      ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
    }
  }
  for (int i = 0; i < 5000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    double d = g.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

TEST(Random, DrawsAreEvenlySpread) {
  RandomGenerator g(3);
  std::array<int, 10> buckets{};
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++buckets[static_cast<size_t>(g.Range(0, 10))];
  for (int b : buckets) EXPECT_NEAR(b, n / 10, n / 100);  // within 10 % of the mean
  std::array<int, 4> quarters{};
  // Value() may return exactly 1, which would index element 4 of four; min puts it in the last
  // quarter.
  for (int i = 0; i < n; ++i) ++quarters[static_cast<size_t>(std::min(3, static_cast<int>(g.Value() * 4)))];
  for (int q : quarters) EXPECT_NEAR(q, n / 4, n / 40);
}

TEST(Random, ManagedRuntimeFormsCheckTheirArguments) {
  RandomGenerator g(4);
  // Range accepts 10, 5 as a reversed range, while Next throws when the maximum is below the
  // minimum.
  EXPECT_THROW(g.Next(5, 4), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(g.Next(-1), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(g.Next(7, 7), 7);
  EXPECT_EQ(g.Next(0), 0);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = g.Next(1, 100);  // a critical-hit roll: 1 to 99
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 99);
    ASSERT_GE(g.Next(), 0);
    ASSERT_LT(g.Next(), INT_MAX);
  }
}
