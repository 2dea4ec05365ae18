/*
 * Holds the table of five skill levels, draws values from their min–max ranges, and clamps level
 * lookups.
 */
#include "Src/skills.h"

#include "base/random.h"

const TSkillLevel SkillLevels[SkillLevelCount] = {
    {0, "Learning", {3.0f, 3.0f}, {0.0f, 0.0f}, {0.95f, 1.0f}},
    {1, "Novice", {2.0f, 3.0f}, {1.0f, 2.0f}, {0.85f, 0.9f}},
    {2, "Handy", {0.0f, 3.0f}, {0.0f, 2.0f}, {0.75f, 0.85f}},
    {3, "Expert", {0.0f, 2.0f}, {0.0f, 1.0f}, {0.3f, 0.6f}},
    {4, "Vantrel", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.05f, 0.3f}},
};

namespace {

// For Novice's condition range {2, 3}, this returns 2 + RandomFloat(1).
float Draw(const float range[2]) { return range[0] + RandomFloat(range[1] - range[0]); }

}  // namespace

float TSkillLevel::RandomCondition() const { return Draw(A); }

float TSkillLevel::RandomConditionSpread() const { return Draw(B); }

float TSkillLevel::RandomPartFraction() const { return Draw(C); }

const TSkillLevel* GetSkillLevel(int index) {
  // An index out of range is clamped rather than refused: -3 gives Learning and 9 gives Vantrel.
  if (index < 0) index = 0;
  if (index > SkillLevelCount - 1) index = SkillLevelCount - 1;
  return &SkillLevels[index];
}
