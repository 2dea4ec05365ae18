#pragma once
// Decals of one type that the mechanic owns, until the copies are used up.
// Saved inside the mechanic's record as a DECAL record under MECH_DECAL.

#include <vector>

#include "base/ptrarray.h"
#include "base/serializable.h"

class TDecalData;

class TDecal : public TSerializable {
 public:
  // For Load.
  TDecal() = default;
  // The type FindDecalData gives for the id, with its copies per purchase.
  explicit TDecal(int typeId);

  // DECAL_ID and DECAL_COPIES in any order; without DECAL_COPIES the type's
  // copies per purchase are kept. An id that no loaded type has (its pack
  // missing or damaged) leaves the decal without a type: it is kept as it
  // is, and saved with the same id and copies, until its pack is back.
  void Load(TTagReader& reader) override;
  // DECAL_ID, DECAL_COPIES.
  void Save(int chunkId, TTagWriter& writer) override;
  using TSerializable::Save;

  // Null while the profile names a type that is not loaded; such a decal is
  // not offered.
  TDecalData* type = nullptr;
  // The id the profile gave, kept for a decal without a type.
  int typeId = 0;
  int copies = 0;
};

// The decals that can be offered to the player, in list order: those whose
// type is loaded.
std::vector<TDecal*> OfferedDecals(const TPtrArray<TDecal>& decals);
