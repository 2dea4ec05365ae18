/*
 * Checks that KitRandom scales the shared generator into a requested range. Reseeding replays
 * NextRandom, so KitRandom(n) can be compared with raw * n / 32768 for the same draws.
 */
#include "platform/kit/kitrandom.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace {

TEST(KitRandom, ScalesTheSharedSequence) {
  plat::SeedRandom(1);
  std::vector<int> raw;
  for (int i = 0; i < 5; ++i) raw.push_back(plat::NextRandom());
  plat::SeedRandom(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plat::KitRandom(100), raw[i] * 100 / 32768);
  plat::SeedRandom(1);
  // A range of 32768 returns the raw value unchanged.
  EXPECT_EQ(plat::KitRandom(32768), raw[0]);
}

TEST(KitRandom, StaysInRange) {
  plat::SeedRandom(12345);
  // Ranges above 32768, up to the int maximum, must still stay within [0, range).
  for (int range : {2, 3, 7, 1000, 32768, 32769, 1 << 20, 2147483647}) {
    for (int i = 0; i < 2000; ++i) {
      int v = plat::KitRandom(range);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, range);
    }
  }
  // A range of 1 or less always yields 0.
  EXPECT_EQ(plat::KitRandom(1), 0);
  EXPECT_EQ(plat::KitRandom(0), 0);
  EXPECT_EQ(plat::KitRandom(-5), 0);
}

TEST(KitRandom, LargeRangesReachTheirTop) {
  plat::SeedRandom(7);
  int highest = 0;
  for (int i = 0; i < 5000; ++i) highest = std::max(highest, plat::KitRandom(1 << 20));
  EXPECT_GT(highest, (1 << 20) - (1 << 20) / 100);  // beyond what 15 bits scaled by 32 could miss
}

}  // namespace
