#pragma once
// The five skill levels a mechanic can have. A level decides how worn and how
// incomplete the cars that come in are: each range gives a draw of
// min + RandomFloat(max - min), so the maximum itself can come out.

#include "base/tstring.h"

struct TSkillLevel {
  int index;
  TString name;
  // Condition centre, condition spread and fraction of the model's
  // non-custom part types a new car has: minimum and maximum of each.
  float A[2];
  float B[2];
  float C[2];

  float RandomCondition() const;
  float RandomConditionSpread() const;
  float RandomPartFraction() const;
};

constexpr int SkillLevelCount = 5;

extern const TSkillLevel SkillLevels[SkillLevelCount];

// The level of the index, clamped to 0..4.
const TSkillLevel* GetSkillLevel(int index);
