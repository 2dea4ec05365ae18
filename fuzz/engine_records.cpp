// Feeds arbitrary bytes to the engine record readers as a tagged file of any
// kind: each record key the game reads engine data from is handed to its
// reader, with the lists the indices refer to filled from the file itself,
// and every record met elsewhere is handed to a reader chosen by its id, the
// way a damaged file would misuse them. What was read is then put to work.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ptrarray.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/records.h"
#include "engine/texture.h"
#include "platform/kit/kitimage.h"

namespace {

struct TLists {
  TPtrArray<TTexture> textures{0, TTexture::DeleteTexture};
  TPtrArray<TMaterial> materials{0, TPtrArray<TMaterial>::DeleteItem};
  TPtrArray<TMeshNode> meshes{0, TPtrArray<TMeshNode>::DeleteItem};
  std::vector<std::unique_ptr<TMultiMaterial>> multiMaterials;
  std::vector<std::unique_ptr<TKitImage>> images;
};

void ReadAny(TTagReader& reader, TLists& lists, int choice) {
  switch (choice) {
    case 0:
      if (auto texture = ReadTexture(reader)) lists.textures.Add(texture.release());
      break;
    case 1:
      lists.materials.Add(ReadMaterial(reader, lists.textures).release());
      break;
    case 2:
      ReadMesh(reader, lists.meshes, lists.materials);
      break;
    case 3:
      lists.multiMaterials.push_back(ReadMultiMaterial(reader, lists.materials));
      break;
    case 4:
      lists.images.push_back(ReadBitmap(reader));
      break;
    case 5: {
      TMeshVertex vertex;
      ReadVertex(reader, vertex);
      break;
    }
    default: {
      TPolygon polygon;
      int corners[3] = {0, 0, 0};
      ReadPolygon(reader, polygon, corners, lists.materials);
      break;
    }
  }
}

// The records of the game's files that hold engine records.
bool IsContainer(int id) {
  for (const TTagKey* key : {&CARDATA, &CD_PARTDATA, &MECHANIC, &MECH_AUTO, &JOBDATA, &DECALDATA}) {
    if (key->GetId() == id) return true;
  }
  return false;
}

void Walk(TTagReader& reader, TLists& lists, int levelsLeft) {
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == CD_TEXTURE.GetId() || id == CAR_PAINTONTEX.GetId()) {
      ReadAny(reader, lists, 0);
    } else if (id == CD_MATERIAL.GetId()) {
      ReadAny(reader, lists, 1);
    } else if (id == CD_AUTOMESH.GetId() || id == CD_SPECMESH.GetId()) {
      ReadAny(reader, lists, 2);
    } else if (id == PD_MULTIMAT.GetId()) {
      ReadAny(reader, lists, 3);
    } else if (id == JOBPHASEIMAGE.GetId() || id == DD_IMAGE.GetId() || id == JOB_CARBITMAP.GetId()) {
      ReadAny(reader, lists, 4);
    } else if (reader.HasChildren() && levelsLeft > 0 && IsContainer(id)) {
      Walk(reader, lists, levelsLeft - 1);
    } else if (reader.HasChildren() && levelsLeft > 0 && id % 3 == 0) {
      Walk(reader, lists, levelsLeft - 1);
    } else if (reader.HasChildren()) {
      ReadAny(reader, lists, id % 7);
    } else {
      reader.Skip();
    }
  }
}

void PutToWork(TLists& lists) {
  for (TMeshNode* node : lists.meshes) {
    if (!node) continue;
    TMesh& mesh = *node->mesh;
    mesh.ComputeNormals();
    node->Prepare();
    mesh.GetMaterials();
    for (int p = 0; p < mesh.polygonCount; ++p) IsRepaintableMaterial(mesh.polygons[p].material);
    TMesh copy;
    copy.CopyFrom(mesh);
    copy.Weld(0.5f);
  }
  for (const auto& multi : lists.multiMaterials) {
    for (TMaterial* material : multi->materials) IsRepaintableMaterial(material);
  }
  for (TTexture* texture : lists.textures) {
    if (texture) texture->Convert(plat::kPixelBgr24);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTagReader reader;
  if (reader.OpenBytes(data, size, -1) == 0) return 0;
  TLists lists;
  Walk(reader, lists, 8);
  PutToWork(lists);
  return 0;
}
