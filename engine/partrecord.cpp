// The part-type record of a car model, beside the engine's other records.
#include <cstdint>

#include "Src/partdata.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/meshnode.h"
#include "engine/records.h"

namespace {

// Writes only the first DependencyCount entries of deps, as bare ints in one raw chunk with no key
// per entry.
void WriteDependencies(TTagWriter& writer, int id, const int (&deps)[kMaxPartDependencies]) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  const int n = TPartData::DependencyCount(deps);
  for (int i = 0; i < n; ++i) writer.AppendInt(deps[i]);
  writer.EndChunk();
}

}  // namespace

// Writes one part type as a raw chunk of keyed leaves, with booleans as 0 or 1. The
// multi-material's materials are written as indices into materials.
void WritePartData(TTagWriter& writer, int id, const TPartData& partData,
                   const TPtrArray<TMaterial>& materials) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteInt(PD_ID.GetId(), partData.id);
  writer.WriteString(PD_NAME.GetId(), partData.name);
  writer.WriteInt(PD_CUSTOM.GetId(), partData.custom ? 1 : 0);
  writer.WriteInt(PD_REGION.GetId(), partData.region);
  // A part type whose mesh was never found keeps the name it asked for.
  writer.WriteString(PD_MESHNAME.GetId(),
                     partData.meshNode ? TString(partData.meshNode->name.GetText()) : partData.meshName);
  writer.WriteFloat(PD_COSTMIN.GetId(), partData.costMin);
  writer.WriteFloat(PD_COSTMAX.GetId(), partData.costMax);
  WriteDependencies(writer, PD_ATTACHDEP.GetId(), partData.attachDeps);
  WriteDependencies(writer, PD_REMOVEDEP.GetId(), partData.removeDeps);
  writer.WriteInt(PD_MUTEXCSET.GetId(), partData.mutexBits);
  writer.WriteInt(PD_AMEA.GetId(), partData.amea ? 1 : 0);
  writer.WriteInt(PD_VIC.GetId(), partData.inCarView ? 1 : 0);
  writer.WriteInt(PD_SPECIAL.GetId(), partData.special);
  // Null bolt slots are left out, so only present bolts are written and their slot positions are
  // not recorded.
  for (const TVector3* bolt : partData.bolts) {
    if (bolt) WriteVector3(writer, PD_BOLT.GetId(), *bolt);
  }
  // Without a multi-material no PD_MULTIMAT chunk is written at all.
  if (partData.multiMaterial)
    WriteMultiMaterial(writer, PD_MULTIMAT.GetId(), *partData.multiMaterial, materials);
  writer.EndChunk();
}
