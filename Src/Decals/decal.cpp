/*
 * Holds a decal a profile owns: its type and the copies left. The constructor takes a whole pack
 * of a type; Load reads the tagged chunks, skipping unknown ones, and looks the type up, keeping
 * the read id when the type is not loaded so that Save writes it back unchanged. OfferedDecals
 * lists only decals whose type is known.
 */
#include "Src/Decals/decal.h"

#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"

namespace {

constexpr const char* kSource = "Src\\Decals\\decal";

}  // namespace

// FindDecalData's result is read at once, so id must name a loaded type.
TDecal::TDecal(int id) : type(FindDecalData(id)), typeId(type->id), copies(type->copiesPerPurchase) {}

void TDecal::Load(TTagReader& reader) {
  // A chunk without an id leaves typeId at 0.
  typeId = 0;
  int copiesRead = 0;
  bool haveCopies = false;
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == DECAL_ID.GetId()) {
      reader.ReadInt(typeId);
      reader.Skip();
    } else if (key == DECAL_COPIES.GetId()) {
      haveCopies = reader.ReadInt(copiesRead);
      reader.Skip();
    } else {
      reader.Skip();
    }
  }
  type = LookUpDecalData(typeId);
  if (!type) {
    TDebugger& line =
        BeginInfoLine(kSource, __LINE__).Append("Decal ").Append(typeId).Append(" is not loaded");
    const TString packs = UnreadableDecalPacks();
    if (!packs.IsEmpty()) line.Append(" (decal packs that cannot be read: ").Append(packs).Append(")");
    line.Append("; kept as it is").End();
  }
  // The read count first, else the type's pack size, else 0, which the check below turns into 1. A
  // chunk without copies of a type sold in fives gives 5.
  copies = haveCopies ? copiesRead : type ? type->copiesPerPurchase : 0;
  // A decal is dropped when its last copy is used, so one with none left
  // would never be used up.
  if (copies < 1) {
    if (InfoLog) {
      InfoLog->Begin(kSource, __LINE__)
          .Append("Decal ")
          .Append(typeId)
          .Append(" with ")
          .Append(copies)
          .Append(" copies taken as 1")
          .End();
    }
    copies = 1;
  }
}

void TDecal::Save(int chunkId, TTagWriter& writer) {
  writer.BeginChunk(static_cast<std::uint32_t>(chunkId) | TagTypeRaw);
  // A decal of an unknown type keeps the id it was read with.
  writer.WriteInt(DECAL_ID.GetId(), type ? type->id : typeId);
  writer.WriteInt(DECAL_COPIES.GetId(), copies);
  writer.EndChunk();
}

std::vector<TDecal*> OfferedDecals(const TPtrArray<TDecal>& decals) {
  std::vector<TDecal*> offered;
  for (TDecal* decal : decals) {
    // Decals of an unknown type stay in the list but are not offered.
    if (decal && decal->type) offered.push_back(decal);
  }
  return offered;
}
