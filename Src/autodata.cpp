/*
 * Reads a car model's data file in two passes. The constructor reads only the header's id, name
 * and minimum skill, and marks the model usable when the id reads. LoadFull reads every texture,
 * material, part type, mesh and ignition sound. It then checks part dependencies for missing ids
 * and cycles, links part types to meshes by name, and hangs the meshes under two scene nodes. In
 * software mode, it also gives the materials that device's flags.
 */
#include "Src/autodata.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Src/videosys.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/records.h"
#include "engine/texture.h"

namespace {

// Material flags of the software device: no ambient or lights (it uses its
// lighten table instead), and a dithered texture.
constexpr std::uint32_t kMaterialSoftwareUnlit = 0x800;
constexpr std::uint32_t kMaterialSoftwareDither = 0x1000;

TString MeshName(const TMeshNode* node) { return TString(node->name.GetText()); }

// A fixed piece of the car, not a part: the second character is '0'.
bool IsFixedMeshName(const TString& name) { return name.GetLength() >= 2 && name[1] == '0'; }

bool ReadIntLeaf(TTagReader& reader, int& out) {
  std::int32_t value = 0;
  const bool read = reader.ReadInt(value);
  if (read) out = value;
  // Skip runs whether or not the read worked, so the reader moves past the leaf either way; on a
  // failed read, out keeps its old value.
  reader.Skip();
  return read;
}

void ReadStringLeaf(TTagReader& reader, TString& out) {
  reader.ReadString(out);
  reader.Skip();
}

// Appends at the end even when the record was refused, so that the file's
// indices keep pointing at the records they were written for.
template <class T>
void AppendInFileOrder(TPtrArray<T>& list, T* item) {
  const unsigned int end = list.GetCount();
  list.SetSize(end + 1);
  list[end] = item;
}

// Every distinct material of the mesh, or only those that are not
// repaintable.
template <class F>
void ForEachMaterial(const TMeshNode* node, bool withRepaintable, F apply) {
  if (!node || !node->mesh) return;
  // The material array ends at its first null entry; a null array means there are no materials.
  const std::unique_ptr<TMaterial*[]> used = node->mesh->GetMaterials();
  if (!used) return;
  for (int i = 0; used[i]; ++i) {
    if (withRepaintable || !IsRepaintableMaterial(used[i])) apply(*used[i]);
  }
}

TIgnitionSound* ReadIgnitionSound(TTagReader& reader) {
  auto entry = new TIgnitionSound;
  // An entry with no children is still returned, empty.
  if (!reader.HasChildren()) {
    reader.Skip();
    return entry;
  }
  while (reader.Next()) {
    if (reader.GetChunkId() == IS_PARTID.GetId()) {
      ReadIntLeaf(reader, entry->partDataId);
    } else if (reader.GetChunkId() == IS_WAVFILE.GetId() && !reader.HasChildren()) {
      entry->ownSound = std::make_unique<TVSound>();
      entry->ownSound->LoadFromChunk(reader);
      entry->sound = entry->ownSound.get();
    } else {
      reader.Skip();
    }
  }
  return entry;
}

}  // namespace

TAutoData::TAutoData(TString aPath) : path(aPath) {
  if (InfoLog)
    InfoLog->Begin("Src\\autodata", __LINE__).Append("AutoData created: \"").Append(path).Append("\"").End();
  ReadHeader();
}

TAutoData::~TAutoData() {
  // The model deletes its meshes, scene nodes, textures and ignition entries; partTypes is only
  // cleared here.
  partTypes.Clear();
  for (TMeshNode*& node : mainMeshes) {
    delete node;
    node = nullptr;
  }
  for (TMeshNode*& node : specMeshes) {
    delete node;
    node = nullptr;
  }
  delete mainNode;
  delete specNode;
  for (TTexture*& texture : textures) {
    delete texture;
    texture = nullptr;
  }
  for (TIgnitionSound*& entry : sounds.partSounds) {
    delete entry;
    entry = nullptr;
  }
}

void TAutoData::ReadHeader() {
  // usable becomes true only when CD_ID reads; a file that cannot be opened, or one without that
  // leaf, is logged.
  usable = false;
  TTagReader reader;
  if (OpenCarData(reader)) {
    while (reader.Next()) {
      const int key = reader.GetChunkId();
      if (key == CD_ID.GetId()) {
        usable = ReadIntLeaf(reader, modelNumber);
      } else if (key == CD_NAME.GetId()) {
        ReadStringLeaf(reader, name);
      } else if (key == CD_MINSKILL.GetId()) {
        ReadIntLeaf(reader, minSkill);
      } else {
        reader.Skip();
      }
    }
  }
  if (!usable) LogUnreadable();
}

bool TAutoData::OpenCarData(TTagReader& reader) const {
  return reader.Open(path, CARFILE.GetId()) && reader.FindFromStart(CARDATA.GetId()) && reader.HasChildren();
}

void TAutoData::LogUnreadable() const {
  if (InfoLog)
    InfoLog->Begin("Src\\autodata", __LINE__)
        .Append("Couldn't read car file \"")
        .Append(path)
        .Append("\"")
        .End();
}

void TAutoData::ReadChild(TTagReader& reader) {
  const int key = reader.GetChunkId();
  if (key == CD_ID.GetId()) {
    ReadIntLeaf(reader, modelNumber);
  } else if (key == CD_NAME.GetId()) {
    ReadStringLeaf(reader, name);
  } else if (key == CD_MINSKILL.GetId()) {
    ReadIntLeaf(reader, minSkill);
  } else if (key == CD_TEXTURE.GetId()) {
    AppendInFileOrder(textures, ReadTexture(reader).release());
  } else if (key == CD_MATERIAL.GetId()) {
    AppendInFileOrder(materials, ReadMaterial(reader, textures).release());
  } else if (key == CD_PARTDATA.GetId()) {
    auto partData = new TPartData;
    // The part type is added before it loads, so one that fails to read still stays on the list.
    partTypes.Add(partData);
    partData->Load(reader, materials);
  } else if (key == CD_AUTOMESH.GetId()) {
    ReadMesh(reader, mainMeshes, materials);
  } else if (key == CD_SPECMESH.GetId()) {
    ReadMesh(reader, specMeshes, materials);
  } else if (key == CD_SOUND_IGNITION.GetId()) {
    sounds.partSounds.Add(ReadIgnitionSound(reader));
  } else {
    reader.Skip();
  }
}

void TAutoData::LoadFull() {
  if (InfoLog)
    InfoLog->Begin("Src\\autodata", __LINE__)
        .Append("AutoData for \"")
        .Append(name)
        .Append("\" loading full..")
        .End();
  TTagReader reader;
  if (OpenCarData(reader)) {
    while (reader.Next()) ReadChild(reader);
  } else if (usable) {
    // The file changed since its header was read.
    usable = false;
    LogUnreadable();
  }
  // A missing or cyclic dependency empties the part types and marks the model unusable, but
  // loading goes on, so meshes and nodes are still built.
  if (!CheckDependencies()) {
    partTypes.Clear();
    usable = false;
  }
  LinkMeshes();
  for (TPartData* partData : partTypes) {
    partData->modelNumber = modelNumber;
    partData->CollectPaintablePolygons();
  }
  // specMeshes is grown to mainMeshes' length so that the two lists can be indexed alike.
  if (specMeshes.GetCount() < mainMeshes.GetCount()) specMeshes.SetSize(mainMeshes.GetCount());
  BuildNodes();
  FindModelMesh();
  paintLayout = MeasurePaintLayout();
  indexedPaintLayout = MeasureIndexedPaintLayout();
  if (SoftwareMode) PrepareMaterials();
  loaded = true;
  reader.Close();
  if (InfoLog) InfoLog->Begin("Src\\autodata", __LINE__).Append("..Done").End();
}

bool TAutoData::CheckDependencies() {
  const int n = static_cast<int>(partTypes.GetCount());
  auto indexOf = [&](int id) {
    for (int i = 0; i < n; ++i) {
      if (partTypes[i]->id == id) return i;
    }
    return -1;
  };
  auto refuse = [&](const TPartData& partData, const char* why) {
    if (InfoLog)
      InfoLog->Begin("Src\\autodata", __LINE__)
          .Append("AutoData for \"")
          .Append(name)
          .Append("\" refused: PartData ")
          .Append(partData.id)
          .Append(why)
          .End();
    return false;
  };
  // Each list is walked depth first; a part type met again while it is
  // still being walked closes a cycle.
  for (int list = 0; list < 2; ++list) {
    // Pass 0 walks the attach dependencies and pass 1 the remove dependencies, each with fresh
    // states.
    auto deps = [&](int i) -> const int(&)[kMaxPartDependencies] {
      return list == 0 ? partTypes[i]->attachDeps : partTypes[i]->removeDeps;
    };
    enum : char { kUnseen, kWalking, kDone };
    std::vector<char> state(n, kUnseen);
    // Each stack entry holds a part type's index and the position of its next dependency, so the
    // walk can resume there after a child finishes.
    std::vector<std::pair<int, int>> stack;
    for (int start = 0; start < n; ++start) {
      if (state[start] != kUnseen) continue;
      state[start] = kWalking;
      stack.assign(1, {start, 0});
      while (!stack.empty()) {
        auto& [at, next] = stack.back();
        // Once all of a part type's counted dependencies have been followed, that part type is
        // done.
        if (next >= TPartData::DependencyCount(deps(at))) {
          state[at] = kDone;
          stack.pop_back();
          continue;
        }
        // next is advanced before push_back, which may reallocate the stack and leave the at and
        // next references dangling.
        const int id = deps(at)[next++];
        const int to = indexOf(id);
        if (to < 0) return refuse(*partTypes[at], " depends on a PartData the model does not have");
        // Example: A needs B and B needs A. Starting from A, both are walking when B's dependency
        // leads back to A, so A is refused.
        if (state[to] == kWalking)
          return refuse(*partTypes[to], " depends on itself through its dependencies");
        // A part type that is already done is not walked again.
        if (state[to] == kUnseen) {
          state[to] = kWalking;
          stack.push_back({to, 0});
        }
      }
    }
  }
  return true;
}

void TAutoData::LinkMeshes() {
  for (unsigned int j = 0; j < mainMeshes.GetCount(); ++j) {
    TMeshNode* node = mainMeshes[j];
    if (!node) continue;
    const TString meshName = MeshName(node);
    for (TPartData* partData : partTypes) {
      // Each mesh goes to the first part type with its name; a part type whose name matches
      // several meshes ends up with the last of them.
      if (partData->meshName == meshName) {
        partData->meshNode = node;
        partData->meshIndex = static_cast<int>(j);
        break;
      }
    }
  }
}

void TAutoData::BuildNodes() {
  mainNode = new TSceneNode;
  specNode = new TSceneNode;
  auto place = [](TMeshNode* node, TSceneNode* under) {
    if (!node) return;
    // Detaching first lets a node be moved here from any parent.
    node->Detach();
    node->Attach(under);
    node->Prepare();
    if (node->mesh) node->mesh->ComputeNormals();
  };
  for (TMeshNode* node : mainMeshes) place(node, mainNode);
  for (TMeshNode* node : specMeshes) place(node, specNode);
}

TPartData* TAutoData::LookupPartData(int id) const {
  for (TPartData* partData : partTypes) {
    if (partData && partData->id == id) return partData;
  }
  return nullptr;
}

// Like LookupPartData, but a missing id is logged as fatal; null is still returned.
TPartData* TAutoData::FindPartData(int id) const {
  TPartData* partData = LookupPartData(id);
  if (!partData)
    FatalLog->Begin("Src\\autodata", __LINE__)
        .Append("Tried to find non-existent PartData with ModelNumber == ")
        .Append(id)
        .End();
  return partData;
}

void TAutoData::FillDefaultSounds(const TAutoSounds& defaults) {
  // Only sounds the model lacks take the defaults, and ignition entries without their own sound
  // take the default ignition.
  if (!sounds.noStarter) sounds.noStarter = defaults.noStarter;
  if (!sounds.falseStart) sounds.falseStart = defaults.falseStart;
  if (!sounds.ignition) sounds.ignition = defaults.ignition;
  for (TIgnitionSound* entry : sounds.partSounds) {
    if (entry && !entry->sound) entry->sound = defaults.ignition;
  }
}

TMeshNode* TAutoData::FindModelMesh() {
  TMeshNode* found = nullptr;
  for (TMeshNode* node : mainMeshes) {
    if (node && MeshName(node) == "model") {
      found = node;
      break;
    }
  }
  // hasModelMesh is refreshed on every call, so ShowModelMesh and HideModelMesh also keep it
  // current.
  hasModelMesh = found != nullptr;
  return found;
}

void TAutoData::ShowModelMesh() {
  if (TMeshNode* node = FindModelMesh()) node->Show();
}

void TAutoData::HideModelMesh() {
  if (TMeshNode* node = FindModelMesh()) node->Hide();
}

void TAutoData::BakeVertexShading() {
  const TVector3 light(0.5f, 0.5f, 0.5f);
  for (TMeshNode* node : mainMeshes) {
    if (!node || !node->mesh) continue;
    TMesh& mesh = *node->mesh;
    mesh.ComputeNormals();
    for (int v = 0; v < mesh.vertexCount; ++v) {
      // Each vertex is shaded by the absolute dot product of its rotated normal with a fixed light
      // vector, so a normal facing away shades like one facing toward it; the normal (1,0,0) gives
      // 0.5.
      const TVector3 normal = mesh.vertices[v].normal * node->localRotation;
      const float shade = std::fabs(light.Dot(normal));
      mesh.vertices[v].colour.Set(shade, shade, shade);
    }
  }
}

void TAutoData::PrepareMaterials() {
  if (TMeshNode* model = FindModelMesh()) {
    // Every material of the mesh named "model", repaintable ones included, gets shade colour 0.
    ForEachMaterial(model, true, [](TMaterial& material) { material.SetShadeColor(0); });
  }
  PrepareSoftwareMaterials();
  for (TPartData* partData : partTypes) {
    if (!partData->multiMaterial) continue;
    for (TMaterial* material : partData->multiMaterial->materials) {
      // Textured part materials that are not repaintable are dithered, as are the non-repaintable
      // materials of fixed meshes.
      if (material && !IsRepaintableMaterial(material) && material->texture)
        material->flags |= kMaterialSoftwareDither;
    }
  }
  for (TMeshNode* node : mainMeshes) {
    if (node && IsFixedMeshName(MeshName(node)))
      ForEachMaterial(node, false, [](TMaterial& material) { material.flags |= kMaterialSoftwareDither; });
  }
}

void TAutoData::PrepareSoftwareMaterials() {
  for (TMeshNode* node : mainMeshes) {
    if (!node) continue;
    const TString meshName = MeshName(node);
    // Meshes whose names start with '$' get their non-repaintable materials unlit and lose every
    // light group.
    if (meshName.GetLength() < 1 || meshName[0] != '$') continue;
    ForEachMaterial(node, false, [](TMaterial& material) { material.flags |= kMaterialSoftwareUnlit; });
    node->lightGroupMask = 0;
  }
  for (TPartData* partData : partTypes) {
    // Part types of region 2 have all their materials unlit, apart from the no-material mark.
    if (partData->region != 2 || !partData->multiMaterial) continue;
    for (TMaterial* material : partData->multiMaterial->materials) {
      if (material && !IsNoMaterialMark(material)) material->flags |= kMaterialSoftwareUnlit;
    }
  }
}
