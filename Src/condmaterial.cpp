/*
 * Keeps four statically built condition records; each constructor fixes its materials' blending,
 * shading and two-sidedness. InitConditionMaterials must run once the video mode is known. It
 * turns shading off in software mode, then gives every record the colour table of the mode and its
 * part RGB. GetConditionMaterial clamps any condition into the table.
 */
#include "Src/condmaterial.h"

#include "Src/videosys.h"

TConditionMaterial ConditionMaterials[ConditionCount] = {
    {0, "Scrap"},
    {1, "Barely"},
    {2, "Worn"},
    {3, "Perfect"},
};

TConditionMaterial::TConditionMaterial(int aIndex, const char* aName) : index(aIndex), name(aName) {
  // All three materials are two-sided; the highlight adds itself onto what lies beneath (blend
  // one, one).
  highlightMaterial.SetBlend(kBlendOne, kBlendOne);
  highlightMaterial.SetShadeAlpha(2);
  highlightMaterial.SetShadeColor(2);
  highlightMaterial.flags |= kMaterialTwoSided;
  listMaterial.SetShadeColor(1);
  listMaterial.flags |= kMaterialTwoSided;
  partMaterial.SetShadeColor(2);
  partMaterial.flags |= kMaterialTwoSided;
}

void TConditionMaterial::SetColors(const TVector3& aColour, const TVector3& rgb) {
  colour = aColour;
  highlightMaterial.color = aColour;
  listMaterial.color = aColour;
  // RGB 0..255 becomes 0..1, so (153, 134, 128) gives about (0.6, 0.525, 0.502).
  partMaterial.color = TVector3(rgb.x / 255.0f, rgb.y / 255.0f, rgb.z / 255.0f);
}

TConditionMaterial* GetConditionMaterial(int condition) {
  // Out-of-range input is clamped: -3 gives Scrap (0), 7 gives Perfect (3).
  if (condition < 0) condition = 0;
  if (condition > ConditionCount - 1) condition = ConditionCount - 1;
  return &ConditionMaterials[condition];
}

void InitConditionMaterials() {
  static const TVector3 softwareColours[ConditionCount] = {
      {0.45f, 0.45f, 0.45f}, {0.9f, 0.1f, 0.1f}, {0.9f, 0.9f, 0.1f}, {0.2f, 0.9f, 0.2f}};
  static const TVector3 hardwareColours[ConditionCount] = {
      {0.25f, 0.25f, 0.25f}, {0.75f, 0.05f, 0.05f}, {0.75f, 0.75f, 0.05f}, {0.05f, 0.5f, 0.05f}};
  static const TVector3 partRgb[ConditionCount] = {
      {71.0f, 49.0f, 38.0f}, {85.0f, 78.0f, 67.0f}, {153.0f, 134.0f, 128.0f}, {255.0f, 255.0f, 255.0f}};
  // The 8-bit device cannot light or fade these, so they are drawn flat.
  if (SoftwareMode) {
    // Only the highlight's shading and the list material's alpha shading are cleared; the part
    // material keeps its shading.
    for (TConditionMaterial& record : ConditionMaterials) {
      record.highlightMaterial.SetShadeColor(0);
      record.highlightMaterial.SetShadeAlpha(0);
      record.listMaterial.SetShadeAlpha(0);
    }
  }
  for (int i = 0; i < ConditionCount; ++i) {
    // The part RGB is the same in both modes; only the colour table differs.
    ConditionMaterials[i].SetColors(SoftwareMode ? softwareColours[i] : hardwareColours[i], partRgb[i]);
  }
}
