/*
 * Reads a 3DS file into a new scene. Read3dsChunks walks the chunk tree, finds each id in
 * kChunkTable and calls its handler with the reader's limit set to the chunk's end. Handlers share
 * current-state fields (record, material, colour, ranges, node id), so a parent chunk sets
 * defaults, reads its subchunks, and then uses what they left. Keyframer chunks give records node
 * ids, parents and key tracks. Once the whole file is read, AttachRecords builds the node tree and
 * Pose3dsScene applies the tracks at frame 0.
 */
#include "engine/load3ds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/debugger.h"
#include "base/lstream.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "platform/kit/kitformats.h"

namespace {

// Real files nest chunks a handful of levels deep; a file nested deeper is
// not read past this depth, so it cannot exhaust the stack.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxTexturePath = 255;
// A node header giving this parent id hangs its node directly under the scene.
constexpr uint16_t kNoParent = 0xFFFF;
// The scene walks recurse once per level of the node tree; no model is
// anywhere near this deep, and a file that chains its nodes deeper has the
// excess hung under the root so the walks cannot exhaust the stack.
constexpr int kMaxHierarchyDepth = 256;

// File axes to engine axes.
TVector3 Swapped(float x, float y, float z) { return {-x, z, -y}; }

// Faces start out with this material, until a "Material assign" names one.
TMaterial* DefaultFaceMaterial() {
  static TMaterial material;
  return &material;
}

// Turns the file's field of view in degrees into the camera's focal: 90 degrees gives 1/tan(45°) =
// 1, and about 65 degrees gives about 1.57.
float FocalFromFov(float degrees) { return 1.0f / std::tan(degrees * std::numbers::pi_v<float> / 360.0f); }

void LogRefusedMap(const std::string& name) {
  if (InfoLog)
    InfoLog->Begin("engine\\load3ds", __LINE__)
        .Append("3DS: texture map \"")
        .Append(name.c_str())
        .Append("\" refused")
        .End();
}

bool StartsWith(const char* text, const char* prefix) {
  // Compares only as many characters as the prefix has, so "Camera01.Target" starts with
  // "Camera01".
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool Join3dsTexturePath(const std::string& folder, const std::string& mapName, std::string& path) {
  // Refuses the dot entries and any name holding a slash, backslash or colon. The folder is joined
  // exactly as given, so the path is inside the folder only when the folder ends with a separator.
  if (mapName.empty() || mapName == "." || mapName == "..") return false;
  if (mapName.find_first_of("\\/:") != std::string::npos) return false;
  // The joined length is capped: a 250-character folder leaves room for a name of at most 5
  // characters.
  if (folder.size() + mapName.size() > kMaxTexturePath) return false;
  path = folder + mapName;
  return true;
}

// Little-endian reads of the file that never pass the end of the chunk being
// read (the limit): what lies beyond reads as zero bytes.
class T3dsLoader::TReader {
 public:
  // Starts with the whole file as the limit; Read3dsChunks narrows it chunk by chunk.
  TReader(lstream& aStream, long aSize) : stream(aStream), size(aSize), limit(aSize) {}

  long Tell() const { return pos; }
  long Limit() const { return limit; }
  void SetLimit(long aLimit) { limit = aLimit; }
  // Clamps to the file, so a chunk end measured past the file stops at the file's end.
  void Seek(long position) { pos = std::clamp(position, 0L, size); }
  // Stops at the limit, but never moves back when pos is already past it.
  void Skip(long n) { pos = std::min(pos + n, std::max(limit, pos)); }

  void Bytes(void* out, long n) {
    // The buffer is zeroed first, so a U32 read two bytes before the limit gets those two bytes
    // and zero for the upper two.
    std::memset(out, 0, static_cast<std::size_t>(n));
    const long available = std::max(0L, std::min(n, limit - pos));
    if (available == 0) return;
    // Seeks only when the stream is not already at pos, so reads that follow one another run
    // without seeking.
    if (streamPos != pos) stream.seek(pos, 0);
    stream.read(static_cast<char*>(out), available);
    const long got = static_cast<long>(stream.gcount());
    // A file that turns out shorter than it measured reads as zeros, and the
    // next read seeks afresh.
    streamPos = got == available ? pos + available : -1;
    pos += available;
  }
  uint8_t U8() {
    uint8_t b = 0;
    Bytes(&b, 1);
    return b;
  }
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  }
  float Float() {
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  TVector3 Point() {
    const float x = Float(), y = Float(), z = Float();
    // File (x, y, z) becomes engine (-x, z, -y).
    return Swapped(x, y, z);
  }
  // A zero-terminated name; characters past the 255th are consumed and cut.
  std::string Name() {
    std::string name;
    // Also stops at the limit, so a name with no terminator ends at the chunk's end.
    while (pos < limit) {
      const char c = static_cast<char>(U8());
      if (c == '\0') break;
      if (name.size() < kMaxNameLength) name += c;
    }
    return name;
  }
  // How many records of the size fit before the limit.
  long Fitting(long recordSize) const { return std::max(0L, limit - pos) / recordSize; }

 private:
  lstream& stream;
  long size;
  long limit;
  long pos = 0;
  // -1 marks the stream's position as unknown and forces a seek on the next read.
  long streamPos = -1;
};

// Searched in order for the first row with the id. A row with no handler just reads its subchunks,
// the row with a null name ends the table, and ids not listed are skipped whole.
const T3dsLoader::TChunkRow T3dsLoader::kChunkTable[] = {
    {0x4D4D, nullptr, "Autodesk 3DS"},
    {0x0002, &T3dsLoader::ReadVersion, "Version"},
    {0x3D3D, nullptr, "Scene"},
    {0x0010, &T3dsLoader::ReadColor, "Color"},
    {0x465A, &T3dsLoader::ReadOuterRange, "Outer range"},
    {0x4659, &T3dsLoader::ReadInnerRange, "Inner range"},
    {0x465B, &T3dsLoader::ReadIntensity, "Intensity"},
    {0x2200, &T3dsLoader::ReadFog, "Fog"},
    {0x2201, &T3dsLoader::ReadFogEnabled, ""},
    {0xAFFF, &T3dsLoader::ReadMaterial, "Material"},
    {0xA000, &T3dsLoader::ReadMaterialName, "Name"},
    {0xA020, &T3dsLoader::ReadDiffuse, "Diffuse color"},
    {0xA300, &T3dsLoader::ReadMapName, ""},
    {0xA200, &T3dsLoader::ReadTextureMap0, "TextureMap0"},
    {0xA33A, &T3dsLoader::ReadTextureMap1, "TextureMap1"},
    {0xA210, &T3dsLoader::ReadOpacityMap, "OpacityMap"},
    {0xA081, &T3dsLoader::ReadTwoSided, "Twosided"},
    {0xA100, &T3dsLoader::ReadShading, "Shading"},
    {0xA050, &T3dsLoader::ReadTransparency, "Transparency"},
    {0xA083, &T3dsLoader::ReadAdditive, "Additive"},
    {0x3D3E, &T3dsLoader::ReadVersion, "Mesh version"},
    {0x4000, &T3dsLoader::ReadObject, "Object"},
    {0x4700, &T3dsLoader::ReadCamera, "Camera"},
    {0x4720, &T3dsLoader::ReadRanges, "Ranges"},
    {0x4600, &T3dsLoader::ReadLight, "Light"},
    {0x4100, &T3dsLoader::ReadTrimesh, "Trimesh"},
    {0x4110, &T3dsLoader::ReadVertices, "Vertices"},
    {0x4120, &T3dsLoader::ReadPolygons, "Polygons"},
    {0x4140, &T3dsLoader::ReadMapping, "Mapping"},
    {0x4130, &T3dsLoader::ReadMaterialAssign, "Material assign"},
    {0x4160, &T3dsLoader::ReadMatrix, "Matrix"},
    {0xB000, &T3dsLoader::Read3dsChunks, "Keyframer"},
    {0xB008, &T3dsLoader::ReadTime, "Time"},
    {0xB002, nullptr, "Object track"},
    {0xB005, nullptr, "Light track"},
    {0xB003, nullptr, "Camera track"},
    {0xB004, &T3dsLoader::ReadTargetTrack, "Target track"},
    {0xB030, &T3dsLoader::ReadNodeId, "Node id"},
    {0xB010, &T3dsLoader::ReadNodeHeader, "Node"},
    {0xB011, &T3dsLoader::ReadDummy, "Dummy"},
    {0xB006, &T3dsLoader::ReadNothing, "TargetID"},
    {0xB020, &T3dsLoader::ReadPositionKeys, "Location keys"},
    {0xB021, &T3dsLoader::ReadRotationKeys, "Rotation keys"},
    {0xB023, &T3dsLoader::ReadFovKeys, "Fov keys"},
    {0xB024, &T3dsLoader::ReadRollKeys, "Roll keys"},
    {0xB013, &T3dsLoader::ReadPivot, "Pivot"},
    {0xFFFFFFFF, nullptr, nullptr},
};

T3dsLoader::T3dsLoader(const char* aPath, const char* aTextureFolder)
    : T3dsLoader(aPath, aTextureFolder, nullptr) {}

T3dsLoader::T3dsLoader(const char* aPath, const char* aTextureFolder, TTextureList* textures)
    : T3dsScene(textures) {
  // Loading happens in the constructor; failed tells whether the file could be opened.
  Load(aPath, aTextureFolder);
}

T3dsLoader::~T3dsLoader() = default;

const T3dsNodeRecord* T3dsLoader::GetRecord(int index) const {
  if (index < 0 || index >= GetRecordCount()) return nullptr;
  // Records are numbered from the back, so index 0 is the last record added.
  return records[records.size() - 1 - static_cast<std::size_t>(index)].get();
}

void T3dsLoader::Load(const char* aPath, const char* aTextureFolder) {
  // An absent path opens an empty name, and the load is marked failed before anything is read.
  lstream stream(aPath ? aPath : "");
  if (!aPath || !stream.is_open()) {
    failed = true;
    return;
  }
  // The length comes from seeking to the end; a negative tell counts as 0, and then no chunk is
  // read.
  stream.seek(0, 2);
  const long length = std::max(0L, stream.tell());
  stream.seek(0, 0);
  path = aPath;
  textureFolder = aTextureFolder ? aTextureFolder : "";
  failed = false;

  scene = new TScene;
  reader = std::make_unique<TReader>(stream, length);
  depth = 0;
  // Order matters: every chunk is read first, and only then can AttachRecords match parent ids and
  // Pose3dsScene evaluate the finished tracks.
  Read3dsChunks(length);
  keyframeEnd = static_cast<int>(endFrame);
  AttachRecords();
  Pose3dsScene(0.0f);
  scene->name = "Autodesk3DS";
  // The reader refers to the local stream, so it is dropped before the stream closes.
  reader.reset();
  stream.close();
}

void T3dsLoader::Read3dsChunks(long end) {
  if (depth >= kMaxDepth) return;
  // A chunk header is 6 bytes: a 16-bit id and a 32-bit length that includes the header.
  while (reader->Tell() + 6 <= end) {
    const long start = reader->Tell();
    const uint16_t id = reader->U16();
    const uint32_t length = reader->U32();
    // A length that cannot hold its own header, or that runs past the
    // enclosing chunk, leaves nothing trustworthy on this level.
    if (length < 6 || length > static_cast<uint32_t>(end - start)) break;
    const long chunkEnd = start + static_cast<long>(length);
    const TChunkRow* row = kChunkTable;
    while (row->name && row->id != id) ++row;
    if (row->name) {
      // The limit is narrowed to the chunk and restored afterwards, so a handler cannot read past
      // its chunk. Seek then puts the reader at the chunk's end, whether the handler read all of
      // it or not.
      const long outerLimit = reader->Limit();
      reader->SetLimit(chunkEnd);
      ++depth;
      if (row->handler) {
        (this->*row->handler)(chunkEnd);
      } else {
        Read3dsChunks(chunkEnd);
      }
      --depth;
      reader->SetLimit(outerLimit);
    }
    // Also moves past chunks whose id is not in the table.
    reader->Seek(chunkEnd);
  }
}

T3dsNodeRecord* T3dsLoader::NewRecord(int type, const char* recordName, bool listed) {
  // Listed records can be found by name and numbered for GetRecord; unlisted ones are only kept
  // alive. A second listed record with the same name replaces the first in the name map.
  auto record = std::make_unique<T3dsNodeRecord>();
  record->type = type;
  record->name = recordName;
  T3dsNodeRecord* made = record.get();
  if (listed) {
    records.push_back(std::move(record));
    recordsByName[recordName] = made;
  } else {
    strays.push_back(std::move(record));
  }
  return made;
}

T3dsNodeRecord* T3dsLoader::FindRecord(const char* recordName) const {
  const auto found = recordsByName.find(recordName);
  return found == recordsByName.end() ? nullptr : found->second;
}

void T3dsLoader::SetRecordNode(T3dsNodeRecord* record, TSceneNode* node, int type) {
  record->node = node;
  record->type = type;
}

void T3dsLoader::AddMaterial(TMaterial* material) {
  materials.push_back(material);
  // A later material with the same name takes over the name for Material assign, while both stay
  // in materials.
  materialsByName[material->name.GetText()] = material;
}

void T3dsLoader::AttachRecords() {
  std::unordered_map<uint16_t, T3dsNodeRecord*> byId;
  std::vector<T3dsNodeRecord*> targets;
  // Walks from the last record back, and emplace keeps the first id it sees, so when node ids
  // repeat the later record wins.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    byId.emplace((*it)->nodeId, it->get());
    if ((*it)->type == k3dsRecordTarget && (*it)->node) targets.push_back(it->get());
  }
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    T3dsNodeRecord& record = **it;
    if (!record.node) continue;
    if (record.type == k3dsRecordCamera) {
      // A camera takes the first target whose name starts with the camera's name. Target nodes get
      // their names from the node header read in target mode.
      for (T3dsNodeRecord* target : targets) {
        if (StartsWith(target->node->name.GetText(), record.node->name.GetText())) {
          record.node->SetTarget(target->node);
          break;
        }
      }
    }
    // Nodes with no parent id, an unknown parent id, or a parent record without a node go under
    // the scene.
    TSceneNode* parent = scene;
    if (record.parentId != kNoParent) {
      const auto found = byId.find(record.parentId);
      // A parent record without a node of its own cannot hold children.
      if (found != byId.end() && found->second->node) parent = found->second->node;
    }
    // Parent numbers that run in a circle would make the tree a loop; the
    // node that would close it goes under the root instead.
    for (TSceneNode* up = parent; up; up = up->parent) {
      // Walking up from the chosen parent and meeting this node means the parent ids form a loop.
      if (up == record.node) {
        parent = scene;
        break;
      }
    }
    record.node->Attach(parent);
  }
  // A second pass, once every parent is set: a node with 256 or more ancestors below the root is
  // re-attached directly to the scene.
  for (const auto& record : records) {
    if (!record->node) continue;
    int levels = 0;
    for (const TSceneNode* up = record->node->parent; up && up != scene; up = up->parent)
      if (++levels >= kMaxHierarchyDepth) {
        record->node->Attach(scene);
        break;
      }
  }
}

void T3dsLoader::Pose3dsScene(float frame) {
  // A track with no keys gives 0 from Evaluate and leaves the node as it is.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    T3dsNodeRecord& record = **it;
    TSceneNode* node = record.node;
    if (!node) continue;
    if (record.positionTrack && record.positionTrack->Evaluate(frame)) {
      node->position = static_cast<TPositionKey*>(record.positionTrack->result)->value;
    }
    if (record.rotationTrack && record.rotationTrack->Evaluate(frame)) {
      node->localRotation =
          QuaternionToMatrix(static_cast<TRotationKey*>(record.rotationTrack->result)->value);
    }
    if (record.rollTrack && record.rollTrack->Evaluate(frame)) {
      // Roll is applied after the rotation track has set localRotation, so this block must stay
      // below that one.
      TMatrix4 roll =
          EulerRotationMatrix(0.0f, 0.0f, static_cast<TScalarKey*>(record.rollTrack->result)->value);
      roll.Multiply3x3(node->localRotation);
      node->localRotation.Copy3x3(roll);
    }
    // Only camera records have their fov applied, so the cast is to a TCamera.
    if (record.type == k3dsRecordCamera && record.fovTrack && record.fovTrack->Evaluate(frame)) {
      static_cast<TCamera*>(node)->SetFocal(
          FocalFromFov(static_cast<TScalarKey*>(record.fovTrack->result)->value));
    }
  }
}

// The version number is read and dropped.
void T3dsLoader::ReadVersion(long) { reader->U32(); }

void T3dsLoader::ReadColor(long) {
  const float r = reader->Float(), g = reader->Float(), b = reader->Float();
  // Fog and light chunks read this shared colour after their subchunks have run.
  currentColour.Set(r, g, b);
}

void T3dsLoader::ReadOuterRange(long) { outerRange = reader->Float(); }
void T3dsLoader::ReadInnerRange(long) { innerRange = reader->Float(); }
void T3dsLoader::ReadIntensity(long) { multiplier = reader->Float(); }

void T3dsLoader::ReadFog(long end) {
  // Skips 16 bytes ahead of the fog's subchunks; without a colour subchunk the fog stays grey.
  reader->Skip(16);
  currentColour.Set(0.5f, 0.5f, 0.5f);
  Read3dsChunks(end);
  scene->fog.red = currentColour.x;
  scene->fog.green = currentColour.y;
  scene->fog.blue = currentColour.z;
}

void T3dsLoader::ReadFogEnabled(long) { scene->fog.enabled = 1; }

// The outer material and its flags are saved and restored, so a nested material cannot leave its
// state behind.
void T3dsLoader::ReadMaterial(long end) {
  auto* material = new TMaterial;
  TMaterial* const outerMaterial = currentMaterial;
  const bool outerTransparent = transparent, outerAdditive = additive;
  currentMaterial = material;
  transparent = additive = false;
  Read3dsChunks(end);
  // The blend comes from the flags that the transparency, opacity, additive and alpha-format
  // texture chunks set during the subchunks.
  AddMaterial(material);
  // Opaque (1, 0), transparent (4, 5), additive (1, 1), both (4, 1).
  material->SetBlend(transparent ? kBlendSrcAlpha : kBlendOne,
                     additive ? kBlendOne : (transparent ? kBlendInvSrcAlpha : 0));
  currentMaterial = outerMaterial;
  transparent = outerTransparent;
  additive = outerAdditive;
}

void T3dsLoader::ReadMaterialName(long) {
  const std::string name = reader->Name();
  // A name outside a material is read and dropped.
  if (currentMaterial) currentMaterial->name = name.c_str();
}

void T3dsLoader::ReadDiffuse(long) {
  // Skips a 6-byte sub-chunk header and reads three bytes as red, green and blue; 255, 128, 0
  // becomes (1, 0.502, 0).
  reader->Skip(6);
  const uint8_t r = reader->U8(), g = reader->U8(), b = reader->U8();
  if (currentMaterial) currentMaterial->color.Set(r / 255.0f, g / 255.0f, b / 255.0f);
}

// Stored for the enclosing map chunk, which uses it once its subchunks are read.
void T3dsLoader::ReadMapName(long) { mapName = reader->Name(); }

TTexture* T3dsLoader::LoadMapTexture() {
  std::string texturePath;
  if (!Join3dsTexturePath(textureFolder, mapName, texturePath)) {
    // The file came from outside: a name that is not a plain file of the
    // texture folder is not followed, and the scene goes on without the map.
    LogRefusedMap(mapName);
    return nullptr;
  }
  return textureList->GetOrLoadImage(texturePath.c_str());
}

void T3dsLoader::ReadTextureMap0(long end) {
  // Cleared so that a map with no name chunk is refused, instead of reusing the previous map's
  // name.
  mapName.clear();
  Read3dsChunks(end);
  if (!currentMaterial) return;
  TTexture* texture = LoadMapTexture();
  if (!texture) return;
  currentMaterial->texture = texture;
  const int type = texture->PixelType();
  // Pixel formats with alpha make the material blend as transparent.
  if (type == plat::kPixelArgb1555 || type == plat::kPixelArgb4444 || type == plat::kPixelBgra32)
    transparent = true;
}

void T3dsLoader::ReadTextureMap1(long end) {
  mapName.clear();
  Read3dsChunks(end);
  if (!currentMaterial) return;
  TTexture* texture = LoadMapTexture();
  if (!texture) return;
  currentMaterial->texture2 = texture;
  currentMaterial->flags |= kMaterialSecondTexture;
  const int type = texture->PixelType();
  if (type == plat::kPixelArgb1555 || type == plat::kPixelArgb4444 || type == plat::kPixelBgra32)
    transparent = true;
}

void T3dsLoader::ReadOpacityMap(long end) {
  mapName.clear();
  Read3dsChunks(end);
  // An opacity map needs this material's diffuse texture to have been read already.
  if (!currentMaterial || !currentMaterial->texture) return;
  std::string texturePath;
  if (!Join3dsTexturePath(textureFolder, mapName, texturePath)) {
    LogRefusedMap(mapName);
    return;
  }
  TTexture* texture = currentMaterial->texture;
  // The diffuse texture becomes 32-bit BGRA so that each pixel has an alpha byte. The opacity
  // image is loaded as grey and fitted to the same size, and each of its bytes becomes byte 3 of
  // one diffuse pixel.
  texture->Convert(plat::kPixelBgra32);
  TTexture opacity(texturePath.c_str(), plat::kPixelGrey9, texture->flags);
  opacity.FitPowerOfTwo(texture->Width(), texture->Height());
  // The alpha is copied only when both conversions gave the expected formats; the count is the
  // smaller of the two pixel counts.
  if (texture->PixelType() == plat::kPixelBgra32 && opacity.PixelType() == plat::kPixelGrey9) {
    const std::size_t count = std::min(texture->PixelBytes() / 4, opacity.PixelBytes());
    uint8_t* pixels = texture->Pixels();
    const uint8_t* alpha = opacity.Pixels();
    for (std::size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = alpha[i];
  }
  // The material is marked transparent even when no alpha was copied.
  transparent = true;
}

void T3dsLoader::ReadTwoSided(long) {
  if (currentMaterial) currentMaterial->flags |= kMaterialTwoSided;
}

void T3dsLoader::ReadShading(long) {
  // A first byte of 1 selects shade mode 1, and any other value mode 2; the second byte is
  // dropped.
  const uint8_t first = reader->U8();
  reader->U8();
  if (currentMaterial) currentMaterial->SetShadeColor(first == 1 ? 1 : 2);
}

void T3dsLoader::ReadTransparency(long) {
  // A percentage sub-chunk read whole: its id, its length as two halves and
  // the value.
  reader->U16();
  reader->U16();
  reader->U16();
  // 30 percent gives alpha 0.7; 0 percent leaves the material opaque and unchanged.
  const uint16_t percent = reader->U16();
  if (percent == 0 || !currentMaterial) return;
  transparent = true;
  currentMaterial->SetShadeAlpha(1);
  currentMaterial->alpha = static_cast<float>(100 - percent) * 0.01f;
}

void T3dsLoader::ReadAdditive(long) { additive = true; }

void T3dsLoader::ReadObject(long end) {
  const std::string name = reader->Name();
  // Each object starts a listed record, and a camera, light or trimesh chunk inside it gives the
  // record its node.
  currentRecord = NewRecord(k3dsRecordObject, name.c_str(), true);
  Read3dsChunks(end);
}

void T3dsLoader::ReadCamera(long end) {
  // Camera and light chunks that come before any object are skipped.
  if (!currentRecord) return;
  auto* camera = new TCamera;
  camera->name = currentRecord->name;
  cameras.push_back(camera);
  SetRecordNode(currentRecord, camera, k3dsRecordCamera);
  // Position, target and bank angle: the keyframer places the camera.
  reader->Skip(7 * 4);
  camera->SetFocal(FocalFromFov(reader->Float()));
  // Defaults for a camera with no ranges chunk: its far becomes 1000.
  innerRange = 0.0f;
  outerRange = 1000.0f;
  Read3dsChunks(end);
  // SetFar raises the value to near if it is lower.
  camera->SetFar(outerRange);
}

void T3dsLoader::ReadRanges(long) {
  innerRange = reader->Float();
  outerRange = reader->Float();
}

void T3dsLoader::ReadLight(long end) {
  if (!currentRecord) return;
  T3dsNodeRecord* record = currentRecord;
  auto* light = new TPointLight;
  light->name = record->name;
  lights.push_back(light);
  light->position = reader->Point();
  currentColour.Set(1.0f, 1.0f, 1.0f);
  innerRange = 100.0f;
  outerRange = 300.0f;
  // Defaults for a light without subchunks: white, range 300 and intensity 2.2 × 1.8 = 3.96.
  multiplier = 2.2f;
  Read3dsChunks(end);
  light->colour = currentColour;
  light->SetRange(outerRange);
  light->SetIntensity(multiplier * 1.8f);
  SetRecordNode(record, light, k3dsRecordLight);
}

void T3dsLoader::ReadTrimesh(long end) {
  // Cleared so that nothing from the previous mesh carries over.
  vertices.clear();
  faces.clear();
  mapping.clear();
  hasMapping = false;
  Read3dsChunks(end);
  if (!currentRecord) return;
  const int vertexCount = static_cast<int>(vertices.size());
  // Faces naming a vertex the mesh does not have are left out.
  std::vector<const TFace*> used;
  for (const TFace& face : faces) {
    // Indices are unsigned, so only the upper bound is checked: with 100 vertices, a face naming
    // vertex 100 is dropped.
    if (face.a < vertexCount && face.b < vertexCount && face.c < vertexCount) used.push_back(&face);
  }
  auto* node = new TMeshNode(vertexCount, static_cast<int>(used.size()));
  node->name = currentRecord->name;
  node->localRotation.SetIdentity();
  // With no vertices or no usable faces the node stays empty, and normals and Prepare are skipped.
  if (vertexCount > 0 && !used.empty()) {
    TMesh& mesh = *node->mesh;
    for (int i = 0; i < vertexCount; ++i) mesh.vertices[i].position = vertices[static_cast<std::size_t>(i)];
    for (std::size_t p = 0; p < used.size(); ++p) {
      const TFace& face = *used[p];
      TPolygon& polygon = mesh.polygons[p];
      // The axis swap has determinant -1 and mirrors the mesh, so the corners are taken c, b, a to
      // reverse the file's winding.
      const uint16_t corners[3] = {face.c, face.b, face.a};
      for (int c = 0; c < 3; ++c) {
        polygon.corners[c] = &mesh.vertices[corners[c]];
        // A vertex without a mapping entry keeps (0, 0).
        if (hasMapping && corners[c] < mapping.size()) {
          polygon.uv1[c].Set(mapping[corners[c]].x, -mapping[corners[c]].y);
        }
      }
      polygon.material = face.material;
      if (hasMapping) polygon.FixUvSeam(0, (face.flags & 0x8) != 0, (face.flags & 0x800) != 0);
    }
    // Normals are computed after positions and mapping are in place, then the node is prepared.
    mesh.ComputeNormals();
    node->Prepare();
  }
  SetRecordNode(currentRecord, node, k3dsRecordMesh);
  objects.push_back(node);
}

void T3dsLoader::ReadVertices(long) {
  // The count is capped by the 12-byte points that fit: a count of 65535 with 120 bytes left reads
  // 10.
  const long count = std::min<long>(reader->U16(), reader->Fitting(12));
  vertices.clear();
  vertices.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) vertices.push_back(reader->Point());
}

void T3dsLoader::ReadPolygons(long end) {
  // Each face is 8 bytes: three vertex indices and a flags word.
  const long count = std::min<long>(reader->U16(), reader->Fitting(8));
  faces.clear();
  faces.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    TFace face;
    face.a = reader->U16();
    face.b = reader->U16();
    face.c = reader->U16();
    face.flags = reader->U16();
    face.material = DefaultFaceMaterial();
    faces.push_back(face);
  }
  // Material assign chunks follow the face list inside this chunk, so the faces must exist before
  // they run.
  Read3dsChunks(end);
}

void T3dsLoader::ReadMapping(long) {
  const long count = std::min<long>(reader->U16(), reader->Fitting(8));
  mapping.clear();
  mapping.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const float u = reader->Float(), v = reader->Float();
    mapping.emplace_back(u, v);
  }
  // Set even for an empty list; vertices beyond the list keep (0, 0).
  hasMapping = true;
}

void T3dsLoader::ReadMaterialAssign(long) {
  const std::string name = reader->Name();
  const auto found = materialsByName.find(name);
  // An unknown material name skips the whole face list, and those faces keep the default material.
  if (found == materialsByName.end()) return;
  const long count = std::min<long>(reader->U16(), reader->Fitting(2));
  for (long i = 0; i < count; ++i) {
    const uint16_t face = reader->U16();
    // Face numbers beyond the faces read are not followed.
    if (face < faces.size()) faces[face].material = found->second;
  }
}

void T3dsLoader::ReadMatrix(long) {
  float m[3][3];
  for (auto& row : m) {
    for (float& element : row) element = reader->Float();
  }
  const TVector3 origin = reader->Point();
  // The axes in engine space, S^T M S with S the axis swap.
  TMatrix4 axes = IdentityMatrix();
  axes[0] = TVector3(m[0][0], -m[0][2], m[0][1]);
  axes[1] = TVector3(-m[2][0], m[2][2], -m[2][1]);
  axes[2] = TVector3(m[1][0], -m[1][2], m[1][1]);
  // Moves only the vertices read so far into the object's own frame, so this chunk has effect only
  // after the vertex chunk.
  axes.Transpose3x3();
  axes.Orthonormalize();
  for (TVector3& v : vertices) v = RotateByMatrix(v - origin, axes);
}

void T3dsLoader::ReadTime(long) {
  reader->U32();  // the start frame
  // Becomes keyframeEnd once the file is read.
  endFrame = reader->U32();
}

void T3dsLoader::ReadTargetTrack(long end) {
  // Each target track makes a listed record and a helper node under the scene; the node header
  // inside names the node, because target mode is on.
  T3dsNodeRecord* record = NewRecord(k3dsRecordTarget, "", true);
  record->nodeId = currentNodeId;
  record->parentId = currentParentId;
  auto* node = new TSceneNode;
  node->name = "Target";
  node->Attach(scene);
  helpers.push_back(node);
  record->node = node;
  currentRecord = record;
  // Saved and restored so target mode ends with this chunk.
  const bool outerTargetMode = targetMode;
  targetMode = true;
  Read3dsChunks(end);
  targetMode = outerTargetMode;
}

// Kept until the next node header, target track or dummy chunk takes it, so the id chunk must come
// before those.
void T3dsLoader::ReadNodeId(long) { currentNodeId = reader->U16(); }

void T3dsLoader::ReadNodeHeader(long) {
  const std::string name = reader->Name();
  if (targetMode) {
    if (currentRecord && currentRecord->node) currentRecord->node->name = name.c_str();
  } else {
    // Outside target mode, the header names the object record to use. A name with no object gets
    // an unlisted record, so its tracks still have somewhere to go.
    currentRecord = FindRecord(name.c_str());
    if (!currentRecord) currentRecord = NewRecord(k3dsRecordObject, name.c_str(), false);
  }
  // A 32-bit field is read and dropped before the parent id.
  reader->U32();
  currentParentId = reader->U16();
  if (!currentRecord) return;
  currentRecord->nodeId = currentNodeId;
  currentRecord->parentId = currentParentId;
  // Any earlier pivot is cleared until a pivot chunk follows.
  currentRecord->pivot.Zero();
  currentPivot.Zero();
}

void T3dsLoader::ReadDummy(long) {
  const std::string name = reader->Name();
  // Each dummy gets its own listed record and an unattached helper node; AttachRecords places it
  // later.
  T3dsNodeRecord* record = NewRecord(k3dsRecordDummy, name.c_str(), true);
  record->nodeId = currentNodeId;
  record->parentId = currentParentId;
  auto* node = new TSceneNode;
  node->name = name.c_str();
  helpers.push_back(node);
  record->node = node;
  currentRecord = record;
}

void T3dsLoader::ReadNothing(long) {}

void T3dsLoader::ReadPivot(long) {
  currentPivot = reader->Point();
  if (!currentRecord) return;
  currentRecord->pivot = currentPivot;
  // Only a mesh's vertices are shifted by the pivot, and then its normals and preparation are
  // redone.
  if (currentRecord->type != k3dsRecordMesh || !currentRecord->node) return;
  auto* node = static_cast<TMeshNode*>(currentRecord->node);
  TMesh& mesh = *node->mesh;
  for (int i = 0; i < mesh.vertexCount; ++i) mesh.vertices[i].position -= currentPivot;
  mesh.ComputeNormals();
  node->Prepare();
}

TKeyTrack* T3dsLoader::BeginTrack(std::unique_ptr<TKeyTrack> T3dsNodeRecord::*slot, TKey* resultKey,
                                  bool needsNode, bool shortCount, uint32_t& count) {
  // The result key is owned from the start, so it is freed when there is no record to take it.
  std::unique_ptr<TKey> result(resultKey);
  if (!currentRecord || (needsNode && !currentRecord->node)) return nullptr;
  auto& track = currentRecord->*slot;
  // A second track chunk of the same kind for a record replaces the first track.
  track = std::make_unique<TKeyTrack>(result.release());
  // Track flags and two unused words.
  reader->Skip(10);
  // Roll tracks give the count as 16 bits followed by two skipped bytes; the other tracks give 32
  // bits.
  if (shortCount) {
    count = reader->U16();
    reader->Skip(2);
  } else {
    count = reader->U32();
  }
  return track.get();
}

void T3dsLoader::ReadKeyHeader(TKey& key) {
  // A key header is a 32-bit frame number and 16 bits of flags. The frame's
  // low half is taken as the frame; its high half and the flags then read
  // as one 32-bit mask, so the flags land in bits 16 and up, and every set
  // bit brings one float.
  key.frame = reader->U16();
  // For example, a frame of 10 whose high half is 0, with flags 9, gives the mask (9 << 16): bits
  // 16 and 19, so tension and then ease to are read. Set bits below 16 still use up one float
  // each, but SetParameter ignores them.
  const uint32_t mask = reader->U32();
  for (int bit = 0; bit < 32; ++bit) {
    if (mask & (uint32_t{1} << bit)) key.SetParameter(bit, reader->Float());
  }
}

namespace {

// Keys go into the track in frame order, those of one frame in file order,
// which is the order AddKey gives them one by one, without its cost for a
// file whose keys run backwards.
template <typename K>
void AddKeys(TKeyTrack& track, std::vector<std::unique_ptr<K>>& keys) {
  // Stable, so keys on the same frame keep their file order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a->frame < b->frame; });
  for (auto& key : keys) {
    // A key that AddKey refuses stays in the vector and is freed with it.
    if (track.AddKey(key.get(), key->frame)) key.release();
  }
}

}  // namespace

void T3dsLoader::ReadPositionKeys(long end) {
  uint32_t count = 0;
  TKeyTrack* track = BeginTrack(&T3dsNodeRecord::positionTrack, new TPositionKey, false, false, count);
  if (!track) return;
  std::vector<std::unique_ptr<TPositionKey>> keys;
  // Stops at the chunk's end as well as at the count, so an oversized count does not read zeros
  // until it runs out.
  for (uint32_t i = 0; i < count && reader->Tell() < end; ++i) {
    auto key = std::make_unique<TPositionKey>();
    ReadKeyHeader(*key);
    key->value = reader->Point();
    keys.push_back(std::move(key));
  }
  AddKeys(*track, keys);
}

void T3dsLoader::ReadRotationKeys(long end) {
  uint32_t count = 0;
  // Rotation, fov and roll tracks need a record with a node; position tracks only need a record.
  TKeyTrack* track = BeginTrack(&T3dsNodeRecord::rotationTrack, new TRotationKey, true, false, count);
  if (!track) return;
  std::vector<std::unique_ptr<TRotationKey>> keys;
  // The file's keys turn on from the previous key; the track holds absolute
  // rotations.
  TQuaternion previous(0.0f, 0.0f, 0.0f, 1.0f);
  for (uint32_t i = 0; i < count && reader->Tell() < end; ++i) {
    auto key = std::make_unique<TRotationKey>();
    ReadKeyHeader(*key);
    const float angle = reader->Float();
    const float x = reader->Float(), y = reader->Float(), z = reader->Float();
    // The turn's axis is given in file axes and is swapped to engine axes the way Point swaps
    // points, then composed with the rotation so far.
    const TQuaternion turn = FromAxisAngle(TVector3(x, y, z), angle);
    key->value = Product(TQuaternion(-turn.x, turn.z, -turn.y, turn.w), previous);
    // previous follows the file's order of keys, not the sorted order AddKeys makes later.
    previous = key->value;
    keys.push_back(std::move(key));
  }
  AddKeys(*track, keys);
}

void T3dsLoader::ReadFovKeys(long end) {
  uint32_t count = 0;
  TKeyTrack* track = BeginTrack(&T3dsNodeRecord::fovTrack, new TScalarKey, true, false, count);
  if (!track) return;
  std::vector<std::unique_ptr<TScalarKey>> keys;
  for (uint32_t i = 0; i < count && reader->Tell() < end; ++i) {
    auto key = std::make_unique<TScalarKey>();
    ReadKeyHeader(*key);
    // Kept in degrees; Pose3dsScene turns it into a focal.
    key->value = reader->Float();
    keys.push_back(std::move(key));
  }
  AddKeys(*track, keys);
}

void T3dsLoader::ReadRollKeys(long end) {
  uint32_t count = 0;
  TKeyTrack* track = BeginTrack(&T3dsNodeRecord::rollTrack, new TScalarKey, true, true, count);
  if (!track) return;
  std::vector<std::unique_ptr<TScalarKey>> keys;
  for (uint32_t i = 0; i < count && reader->Tell() < end; ++i) {
    auto key = std::make_unique<TScalarKey>();
    ReadKeyHeader(*key);
    // Degrees to radians, turned the engine's way.
    key->value = reader->Float() * -0.017453294f;
    keys.push_back(std::move(key));
  }
  AddKeys(*track, keys);
}
