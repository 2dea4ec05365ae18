/*
 * Tests RandomFloat, which scales a platform draw in 0..32767 to 0..size as draw / 32767 * size,
 * so both ends of the range can come out. Each test reseeds the platform generator first, so the
 * draws are fixed.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"

namespace {

TEST(RandomFloat, ScalesTheFifteenBitDraw) {
  plat::SeedRandom(1);  // first draws: 41, 18467
  EXPECT_EQ(RandomFloat(10.0f), 41.0f / 32767.0f * 10.0f);
  EXPECT_EQ(RandomFloat(1.0f), 18467.0f / 32767.0f);
}

TEST(RandomFloat, ZeroGivesZero) {
  plat::SeedRandom(99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomFloat(0.0f), 0.0f);
}

TEST(RandomFloat, BothEndsOfTheRangeComeOut) {
  plat::SeedRandom(30091);  // first draw is 32767
  EXPECT_EQ(RandomFloat(1.0f), 1.0f);
  plat::SeedRandom(30091);
  EXPECT_EQ(RandomFloat(26.01f), 26.01f);
  plat::SeedRandom(20057);  // first draw is 0
  EXPECT_EQ(RandomFloat(5.0f), 0.0f);
}

TEST(RandomFloat, IndexWithMarginStaysBelowTheCount) {
  plat::SeedRandom(30091);
  // A size of the count minus 0.001 keeps the truncated value below 7 even at the top draw, where
  // a size of 7 would give exactly 7.
  EXPECT_EQ(std::trunc(RandomFloat(7 - 0.001f)), 6.0f);
  plat::SeedRandom(2024);
  for (int i = 0; i < 10000; ++i) {
    float v = RandomFloat(3.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 3.0f);
  }
}

}  // namespace
