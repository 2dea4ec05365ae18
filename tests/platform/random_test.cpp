/*
 * Tests the plat random generator: a seed fixes the whole sequence, values span 0 to RandomMax,
 * and a process that never seeded starts as if seeded with 1.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int> Draw(int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(plat::NextRandom());
  return values;
}

TEST(PlatRandom, SeedOneGivesTheClassicSequence) {
  plat::SeedRandom(1);
  EXPECT_EQ(Draw(10), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962,
                                        24464}));
}

TEST(PlatRandom, OtherSeedsAreReproducible) {
  plat::SeedRandom(12345);
  EXPECT_EQ(Draw(5), (std::vector<int>{7584, 19164, 25795, 22125, 5828}));
  plat::SeedRandom(12345);
  std::vector<int> again = Draw(200);
  plat::SeedRandom(12345);
  EXPECT_EQ(Draw(200), again);
  plat::SeedRandom(12346);
  // A neighbouring seed must give a different sequence over the same 200 draws.
  EXPECT_NE(Draw(200), again);
}

TEST(PlatRandom, ValuesStayWithinFifteenBits) {
  plat::SeedRandom(7);
  // Starting lowest at the top and highest at 0 lets the first draw set both.
  int lowest = plat::RandomMax;
  int highest = 0;
  for (int v : Draw(100000)) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, plat::RandomMax);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // The whole range is used, not only part of it.
  EXPECT_LT(lowest, 100);
  EXPECT_GT(highest, plat::RandomMax - 100);
}

TEST(PlatRandom, BothEndsOfTheRangeCanComeOut) {
  plat::SeedRandom(30091);
  EXPECT_EQ(plat::NextRandom(), 32767);
  plat::SeedRandom(20057);
  EXPECT_EQ(plat::NextRandom(), 0);
}

TEST(PlatRandom, UnseededStartsAsSeedOne) {
  // The threadsafe style runs the check in a freshly started process, where
  // nothing has drawn or seeded yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The fresh child exits with 0 only if its first two draws are 41 and 18467, the seed-1 start
  // checked above; EXPECT_EXIT then compares that exit code.
  EXPECT_EXIT(std::exit(plat::NextRandom() == 41 && plat::NextRandom() == 18467 ? 0 : 1),
              testing::ExitedWithCode(0), "");
}

}  // namespace
