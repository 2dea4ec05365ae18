#pragma once
// A car: the parts installed on one vehicle of a car model, its own paint,
// the money and time spent on it, and its engine start. The assembly rules
// that decide whether a part may go on or come off live here.

#include <cstdint>

#include "Src/autodata.h"
#include "Src/part.h"
#include "Src/partcheck.h"
#include "base/ptrarray.h"
#include "base/serializable.h"
#include "engine/texturelist.h"
#include "engine/vector.h"

class TTexture;
struct TMaterial;

class TAuto : public TSerializable {
 public:
  explicit TAuto(int modelNumber);
  // For Load.
  TAuto();
  TAuto(const TAuto&) = delete;
  TAuto& operator=(const TAuto&) = delete;
  ~TAuto() override;

  // An unknown model number is fatal. The career number is kept.
  void SetModel(int modelNumber);
  void MakePaint();
  void BuildTextureList();
  // The paint material's texture.
  TTexture* GetPaintTexture() const;
  // The margins of the model's paint map, laid out for the paint texture's
  // size. Needs a model.
  const TPaintMargin& PaintMargin() const;

  // Record CAR.
  void Load(TTagReader& reader) override;
  void Save(int chunkId, TTagWriter& writer) override;
  using TSerializable::Save;

  TPart* FindPart(int partDataId) const;
  TPart* FindConflictingPart(int partDataId) const;
  bool CanAttach(int partDataId, TPartCheck& check) const;
  bool CanAttachPart(const TPart& part, TPartCheck& check) const;
  bool CanRemove(const TPart& part, TPartCheck& check) const;
  // Adds the part with its missing attach dependencies; true while the car
  // holds fewer than limit parts.
  bool AddPart(int partDataId, float centre, float spread, int limit, bool allowCustom);
  void PopulateRandom(float centre, float spread, float fraction);
  // Removes the part with the parts that depend on it, and deletes them.
  void RemovePart(TPart* part);
  // Takes an installed part off the list without deleting it; false when it
  // is not on this car.
  bool TakePart(const TPart* part);
  bool IsRegionComplete(int region) const;
  int GetWorstCondition(int region) const;

  void ApplyPaint();
  void ShowRegion(int region, bool detail);
  void ShowForWorkshop();
  void ShowRegionMeshes(int region, bool detail);

  void StartEngine();
  // False once the start's sounds are over.
  bool UpdateEngine();
  void StopEngine();

  TAutoData* model = nullptr;
  TPtrArray<TPart> parts;
  TMaterial* paintMaterial = nullptr;
  TTextureList textures;
  int repairTime = 0;
  float repairCost = 0.0f;
  float purchaseCost = 0.0f;
  int careerNumber = 0;
  bool finished = false;
  bool running = false;
  bool falseStart = false;
  TVector3 shake{0.0f, 0.0f, 0.0f};

 private:
  void DeletePaint();
  // Paint read from a save that names the paint map it was laid out for
  // stays when that is the model's; laid out for another, the car takes its
  // own colour and the log says why. A save that names none keeps its paint
  // as it was written.
  void KeepPaintInItsLayout(std::uint32_t layout);
  void MoveRegionMeshes(const TVector3& offset);
};
