/*
 * Checks the four condition records from GetConditionMaterial: their index, name and material
 * modes, the clamping of conditions outside 0 to 3, and the colours InitConditionMaterials picks
 * in Direct3D and in software mode. The fixture saves the global SoftwareMode when it is built and
 * restores it after each test, because two tests switch the mode and rebuild the records.
 */
#include "Src/condmaterial.h"

#include <gtest/gtest.h>

#include "Src/videosys.h"

namespace {

// EXPECT_FLOAT_EQ allows a few units of rounding, so fractions such as 71/255 match when computed
// the same way.
void ExpectColour(const TVector3& actual, float r, float g, float b) {
  EXPECT_FLOAT_EQ(actual.x, r);
  EXPECT_FLOAT_EQ(actual.y, g);
  EXPECT_FLOAT_EQ(actual.z, b);
}

class ConditionMaterialTest : public ::testing::Test {
 protected:
  void TearDown() override { SoftwareMode = savedMode; }
  // Initialised when the fixture is built, before the test body changes SoftwareMode.
  bool savedMode = SoftwareMode;
};

TEST_F(ConditionMaterialTest, RecordsAreBuiltWithNamesAndMaterialModes) {
  const char* names[] = {"Scrap", "Barely", "Worn", "Perfect"};
  // Index 0 is the worst condition and index 3 the best, running from Scrap to Perfect.
  for (int i = 0; i < ConditionCount; ++i) {
    const TConditionMaterial* record = GetConditionMaterial(i);
    EXPECT_EQ(record->index, i);
    EXPECT_STREQ(record->name.GetText(), names[i]);
    EXPECT_EQ(record->highlightMaterial.blendSrc, kBlendOne);
    EXPECT_EQ(record->highlightMaterial.blendDst, kBlendOne);
    EXPECT_TRUE(record->highlightMaterial.flags & kMaterialTwoSided);
    EXPECT_TRUE(record->highlightMaterial.NeedsBlending());
    EXPECT_EQ(record->listMaterial.shadeColor, 1);
    EXPECT_TRUE(record->listMaterial.flags & kMaterialTwoSided);
    EXPECT_EQ(record->partMaterial.shadeColor, 2);
    EXPECT_TRUE(record->partMaterial.flags & kMaterialTwoSided);
  }
}

TEST_F(ConditionMaterialTest, ConditionsOutsideTheRangeAreClamped) {
  // Below 0 gives the Scrap record and above 3 the Perfect one. The pointers are compared, so the
  // clamp must return the array's own entries.
  EXPECT_EQ(GetConditionMaterial(-1), &ConditionMaterials[0]);
  EXPECT_EQ(GetConditionMaterial(7), &ConditionMaterials[3]);
}

TEST_F(ConditionMaterialTest, Direct3DColoursAndThePartMaterialsBrownishLook) {
  // Set before InitConditionMaterials, which reads the mode when it fills in the colours.
  SoftwareMode = false;
  InitConditionMaterials();
  ExpectColour(ConditionMaterials[0].colour, 0.25f, 0.25f, 0.25f);
  ExpectColour(ConditionMaterials[1].colour, 0.75f, 0.05f, 0.05f);
  ExpectColour(ConditionMaterials[2].colour, 0.75f, 0.75f, 0.05f);
  ExpectColour(ConditionMaterials[3].colour, 0.05f, 0.5f, 0.05f);
  ExpectColour(ConditionMaterials[1].highlightMaterial.color, 0.75f, 0.05f, 0.05f);
  ExpectColour(ConditionMaterials[1].listMaterial.color, 0.75f, 0.05f, 0.05f);
  // The part material uses its own byte colours over 255, brownish for Scrap and Worn and white
  // for Perfect, not the condition colour.
  ExpectColour(ConditionMaterials[0].partMaterial.color, 71 / 255.0f, 49 / 255.0f, 38 / 255.0f);
  ExpectColour(ConditionMaterials[2].partMaterial.color, 153 / 255.0f, 134 / 255.0f, 128 / 255.0f);
  ExpectColour(ConditionMaterials[3].partMaterial.color, 1.0f, 1.0f, 1.0f);
}

TEST_F(ConditionMaterialTest, SoftwareModeColoursAndFlatHighlights) {
  SoftwareMode = true;
  InitConditionMaterials();
  ExpectColour(ConditionMaterials[0].colour, 0.45f, 0.45f, 0.45f);
  ExpectColour(ConditionMaterials[1].colour, 0.9f, 0.1f, 0.1f);
  ExpectColour(ConditionMaterials[2].colour, 0.9f, 0.9f, 0.1f);
  ExpectColour(ConditionMaterials[3].colour, 0.2f, 0.9f, 0.2f);
  ExpectColour(ConditionMaterials[1].partMaterial.color, 85 / 255.0f, 78 / 255.0f, 67 / 255.0f);
  // In software mode every record has its highlight and list shading turned off, not only the
  // record whose colours are checked above.
  for (const TConditionMaterial& record : ConditionMaterials) {
    EXPECT_EQ(record.highlightMaterial.shadeColor, 0);
    EXPECT_EQ(record.highlightMaterial.shadeAlpha, 0);
    EXPECT_EQ(record.listMaterial.shadeAlpha, 0);
  }
}

}  // namespace
