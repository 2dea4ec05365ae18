#pragma once
// Decals of one type that the mechanic owns, until the copies are used up.
// Saved inside the mechanic's record as a DECAL record under MECH_DECAL.

#include "base/serializable.h"

class TDecalData;

class TDecal : public TSerializable {
 public:
  // For Load.
  TDecal() = default;
  // The type FindDecalData gives for the id, with its copies per purchase.
  explicit TDecal(int typeId);

  // DECAL_ID and DECAL_COPIES in any order. The type is bound by
  // FindDecalData (an unknown id binds the first type); without
  // DECAL_COPIES the type's copies per purchase are kept.
  void Load(TTagReader& reader) override;
  // DECAL_ID, DECAL_COPIES.
  void Save(int chunkId, TTagWriter& writer) override;
  using TSerializable::Save;

  TDecalData* type = nullptr;
  int copies = 0;
};
