/*
 * Checks the engine string's unset text and copying, and the material's defaults and blending
 * flag. The setters SetShadeAlpha, SetBlend and SetBlendSrc recompute that flag, while direct
 * field writes leave it stale.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/enginestring.h"
#include "engine/material.h"

namespace {

TEST(EngineString, UnsetReadsNullAndCopiesAreIndependent) {
  TEngineString s;
  // An unset string reads as the text NULL but reports that it has no text.
  EXPECT_STREQ(s.GetText(), "NULL");
  EXPECT_FALSE(s.HasText());
  s = "wheel";
  TEngineString copy(s);
  s = "door";
  EXPECT_STREQ(copy.GetText(), "wheel");
  EXPECT_STREQ(s.GetText(), "door");
  // Self-assignment keeps the text.
  s = s;
  EXPECT_STREQ(s.GetText(), "door");
  // Assigning a null pointer returns the string to its unset reading.
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s.GetText(), "NULL");
}

TEST(Material, DefaultsDoNotBlend) {
  TMaterial m;
  EXPECT_EQ(m.shadeColor, 2);
  EXPECT_EQ(m.blendSrc, 1);
  EXPECT_EQ(m.blendDst, 0);
  EXPECT_FLOAT_EQ(m.color.z, 0.6f);
  EXPECT_FALSE(m.NeedsBlending());
  EXPECT_STREQ(m.name.GetText(), "NULL");
}

// Each row holds a shade alpha, a source code and a destination code, and whether blending is
// expected.
TEST(Material, BlendingRuleTable) {
  struct Case {
    int shadeAlpha, src, dst;
    bool blends;
  } cases[] = {
      {0, 1, 0, false}, {0, 4, 5, true}, {0, 4, 0, false}, {0, 5, 0, false}, {0, 3, 2, false},
      {0, 7, 6, false}, {0, 1, 1, true}, {0, 4, 1, true},  {1, 1, 0, true},  {0, 2, 0, true},
  };
  for (const auto& c : cases) {
    TMaterial m;
    m.SetShadeAlpha(c.shadeAlpha);
    m.SetBlend(c.src, c.dst);
    EXPECT_EQ(m.NeedsBlending(), c.blends) << c.shadeAlpha << " " << c.src << "," << c.dst;
  }
}

TEST(Material, SettersKeepOtherFlagsAndDirectWritesStayStale) {
  TMaterial m;
  m.flags |= kMaterialTwoSided;
  m.SetShadeAlpha(1);
  EXPECT_EQ(m.flags, kMaterialTwoSided | kMaterialNeedsBlending);
  m.SetShadeAlpha(0);
  EXPECT_EQ(m.flags, kMaterialTwoSided);
  // A direct write to blendDst does not update the flag; the next setter call does.
  m.blendDst = 1;
  EXPECT_FALSE(m.NeedsBlending());
  m.SetBlendSrc(1);
  EXPECT_TRUE(m.NeedsBlending());
}

}  // namespace
