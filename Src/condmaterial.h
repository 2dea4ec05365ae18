#pragma once
// The four condition records, broken (0) to perfect (3): the colour the part
// lists draw with and the three materials that show a part's condition in 3D
// and in the lists.

#include "base/tstring.h"
#include "engine/material.h"
#include "engine/vector.h"

struct TConditionMaterial {
  TConditionMaterial(int aIndex, const char* aName);

  // The colour and the highlight and list materials take colour; the part
  // material takes RGB / 255.
  void SetColors(const TVector3& colour, const TVector3& rgb);

  int index;
  TString name;
  TVector3 colour{0.0f, 0.0f, 0.0f};
  // Additive look of a part under the workshop tool.
  TMaterial highlightMaterial;
  // Flat colour of the part list.
  TMaterial listMaterial;
  // Put on every polygon of a part that is not perfect.
  TMaterial partMaterial;
};

constexpr int ConditionCount = 4;

extern TConditionMaterial ConditionMaterials[ConditionCount];

// The record of a condition 0..3.
TConditionMaterial* GetConditionMaterial(int condition);

// Sets the colours of the active video mode; needs the mode open.
void InitConditionMaterials();
