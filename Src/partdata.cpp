/*
 * Fills a part type from the children of one tag chunk: each known PD_ key goes to its field and
 * any other child is skipped, so field order in the file does not matter. Every reader skips what
 * it leaves of its payload before the next child is read. Dependency lists start as -1 so an
 * absent list counts zero, and paintable polygons are gathered later from the bound mesh.
 */
#include "Src/partdata.h"

#include <algorithm>
#include <cstdint>

#include "base/tagkey.h"
#include "base/tagreader.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"

namespace {

// Leaf reads take their value and drop whatever else the payload holds, so
// that an oversized chunk cannot put the reader out of step.
void ReadIntLeaf(TTagReader& reader, int& out) {
  std::int32_t value = 0;
  // A failed read leaves the field as it was.
  if (reader.ReadInt(value)) out = value;
  reader.Skip();
}

void ReadBoolLeaf(TTagReader& reader, bool& out) {
  int value = 0;
  if (reader.ReadInt(value)) out = value != 0;
  reader.Skip();
}

void ReadFloatLeaf(TTagReader& reader, float& out) {
  reader.ReadFloat(out);
  reader.Skip();
}

void ReadStringLeaf(TTagReader& reader, TString& out) {
  reader.ReadString(out);
  reader.Skip();
}

// A payload of 4-byte ids: the first kMaxPartDependencies are kept, and a
// shorter list is ended with -1.
void ReadDependencies(TTagReader& reader, int (&deps)[kMaxPartDependencies]) {
  // Example: a 20-byte payload gives five ids and deps[5] = -1; 80 bytes give 20, of which 16 are
  // kept with no end mark.
  const std::uint32_t given = reader.GetLength() / 4;
  const int n = static_cast<int>(std::min<std::uint32_t>(given, kMaxPartDependencies));
  int stored = 0;
  for (; stored < n; ++stored) {
    std::int32_t id = 0;
    if (!reader.ReadInt(id)) break;
    deps[stored] = id;
  }
  // A read that fails early ends the list where it stopped; older ids past the mark remain but are
  // not counted.
  if (stored < kMaxPartDependencies) deps[stored] = -1;
  reader.Skip();
}

// Three floats; a shorter payload adds no bolt.
void ReadBolt(TTagReader& reader, TPtrArray<TVector3>& bolts) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const bool whole =
      reader.GetLength() >= 12 && reader.ReadFloat(x) && reader.ReadFloat(y) && reader.ReadFloat(z);
  reader.Skip();
  if (whole) bolts.Add(new TVector3(x, y, z));
}

}  // namespace

TPartData::TPartData() {
  std::fill(std::begin(removeDeps), std::end(removeDeps), -1);
  std::fill(std::begin(attachDeps), std::end(attachDeps), -1);
}

TPartData::~TPartData() = default;

void TPartData::Load(TTagReader& reader, const TPtrArray<TMaterial>& materials) {
  // On a chunk without children Next would walk on into the chunks after it.
  if (!reader.HasChildren()) {
    reader.Skip();
    return;
  }
  // Next returns false once this chunk's children are used up.
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == PD_ID.GetId()) {
      ReadIntLeaf(reader, id);
    } else if (key == PD_NAME.GetId()) {
      ReadStringLeaf(reader, name);
    } else if (key == PD_CUSTOM.GetId()) {
      ReadBoolLeaf(reader, custom);
    } else if (key == PD_REGION.GetId()) {
      ReadIntLeaf(reader, region);
    } else if (key == PD_MESHNAME.GetId()) {
      ReadStringLeaf(reader, meshName);
    } else if (key == PD_COSTMIN.GetId()) {
      ReadFloatLeaf(reader, costMin);
    } else if (key == PD_COSTMAX.GetId()) {
      ReadFloatLeaf(reader, costMax);
    } else if (key == PD_ATTACHDEP.GetId()) {
      ReadDependencies(reader, attachDeps);
    } else if (key == PD_REMOVEDEP.GetId()) {
      ReadDependencies(reader, removeDeps);
    } else if (key == PD_MUTEXCSET.GetId()) {
      ReadIntLeaf(reader, mutexBits);
    } else if (key == PD_AMEA.GetId()) {
      ReadBoolLeaf(reader, amea);
    } else if (key == PD_VIC.GetId()) {
      ReadBoolLeaf(reader, inCarView);
    } else if (key == PD_SPECIAL.GetId()) {
      ReadIntLeaf(reader, special);
    } else if (key == PD_BOLT.GetId()) {
      ReadBolt(reader, bolts);
    } else if (key == PD_MULTIMAT.GetId()) {
      // A multimaterial that fails to read keeps the one already held.
      if (auto read = ReadMultiMaterial(reader, materials)) multiMaterial = std::move(read);
    } else {
      reader.Skip();
    }
  }
}

void TPartData::CollectPaintablePolygons() {
  // Does nothing until meshNode is set; each call adds the matching polygons again, so a second
  // call lists them twice.
  if (region != 2 || !meshNode || !meshNode->mesh) return;
  TMesh& mesh = *meshNode->mesh;
  for (int p = 0; p < mesh.polygonCount; ++p) {
    if (IsRepaintableMaterial(mesh.polygons[p].material)) paintablePolygons.Add(&mesh.polygons[p]);
  }
}
