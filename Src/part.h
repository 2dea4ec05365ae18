#pragma once
// One physical part of a car model, in one of four conditions. It lives on
// a car, in a parts bank's bin or in its yard, in exactly one place at a
// time.

#include "base/ptrarray.h"
#include "base/serializable.h"

class TAuto;
class TMeshNode;
class TPartData;
struct TPartRecord;
struct TMultiMaterial;

enum : int {
  kConditionBroken = 0,
  kConditionBarely = 1,
  kConditionWorn = 2,
  kConditionPerfect = 3,
};

class TPart : public TSerializable {
 public:
  // Draws the value wiggle, then binds.
  TPart(int modelNumber, int partId, int aCondition);
  // For Load.
  TPart() = default;

  // The part type is looked up in its model (loaded on the way); an unknown
  // model or part id is fatal. The condition is clamped to 0..3, and is 3
  // for an always-perfect type.
  void Bind(int modelNumber, int partId, int aCondition, float wiggle);
  // Binds as a saved PART record gives it.
  void Bind(const TPartRecord& record);

  float GetValue() const;
  float GetScrapValue() const;
  float GetRepairCost() const;

  void ApplyConditionMaterials();
  // A perfect part also shows the car's paint on its paintable polygons.
  void ApplyMaterials(const TAuto& car);
  void ApplyRandomPaint(TAuto& car);

  // Record PART.
  void Load(TTagReader& reader) override;
  void Save(int chunkId, TTagWriter& writer) override;
  using TSerializable::Save;

  TPartData* partData = nullptr;
  int condition = kConditionPerfect;
  float valueWiggle = 0.0f;
  TMeshNode* meshNode = nullptr;
  TMultiMaterial* multiMaterial = nullptr;
};

// Index of the part in the list, or -1.
int FindPartInList(const TPtrArray<TPart>& list, const TPart* part);
// Takes the part out of the list and closes the gap; false, list untouched,
// when the part is not in it.
bool TakePartFromList(TPtrArray<TPart>& list, const TPart* part);
