/*
 * Tests the table of five skill levels, each with an index, a name and two-value A, B and C
 * arrays: the stored values per index, the clamping of indices outside 0 to 4 to the first or last
 * entry, and that the random draws of a level stay inside its ranges and can reach their upper
 * end.
 */
#include "Src/skills.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/random.h"

namespace {

struct TLevelCase {
  int index;
  const char* name;
  float a[2], b[2], c[2];
};

TEST(SkillLevelTest, TheFiveLevelsInIndexOrder) {
  const TLevelCase cases[] = {
      {0, "Learning", {3, 3}, {0, 0}, {0.95f, 1.0f}}, {1, "Novice", {2, 3}, {1, 2}, {0.85f, 0.9f}},
      {2, "Handy", {0, 3}, {0, 2}, {0.75f, 0.85f}},   {3, "Expert", {0, 2}, {0, 1}, {0.3f, 0.6f}},
      {4, "Vantrel", {0, 1}, {0, 1}, {0.05f, 0.3f}},
  };
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TSkillLevel* level = GetSkillLevel(c.index);
    EXPECT_EQ(level->index, c.index);
    EXPECT_STREQ(level->name.GetText(), c.name);
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(level->A[i], c.a[i]);
      EXPECT_FLOAT_EQ(level->B[i], c.b[i]);
      EXPECT_FLOAT_EQ(level->C[i], c.c[i]);
    }
  }
}

TEST(SkillLevelTest, IndicesOutsideTheTableAreClamped) {
  EXPECT_STREQ(GetSkillLevel(-3)->name.GetText(), "Learning");
  EXPECT_STREQ(GetSkillLevel(9)->name.GetText(), "Vantrel");
  // Clamping hands back the table's own entry, so index 5 yields the very address of
  // SkillLevels[4].
  EXPECT_EQ(GetSkillLevel(5), &SkillLevels[4]);
}

TEST(SkillLevelTest, DrawsStayInTheirRangesAndReachTheMaximum) {
  plat::SeedRandom(7);
  const TSkillLevel* handy = GetSkillLevel(2);
  // Seed 7 makes the 20000 draws the same on every run; Handy's ranges are A 0..3, B 0..2 and C
  // 0.75..0.85.
  for (int i = 0; i < 20000; ++i) {
    const float a = handy->RandomCondition();
    const float b = handy->RandomConditionSpread();
    const float c = handy->RandomPartFraction();
    ASSERT_GE(a, 0.0f);
    ASSERT_LE(a, 3.0f);
    ASSERT_GE(b, 0.0f);
    ASSERT_LE(b, 2.0f);
    ASSERT_GE(c, 0.75f);
    ASSERT_LE(c, 0.85f);
  }
  // rand() / 32767 can be exactly 1, so the maximum itself comes out: a seed
  // whose first value is the largest one shows it.
  std::uint32_t seed = 0;
  for (plat::SeedRandom(seed); plat::NextRandom() != plat::RandomMax; plat::SeedRandom(++seed)) {
  }
  plat::SeedRandom(seed);
  EXPECT_FLOAT_EQ(handy->RandomCondition(), 3.0f);
  // A level whose range is a single value always gives it.
  EXPECT_FLOAT_EQ(GetSkillLevel(0)->RandomCondition(), 3.0f);
  EXPECT_FLOAT_EQ(GetSkillLevel(0)->RandomConditionSpread(), 0.0f);
}

}  // namespace
