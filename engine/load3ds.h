#pragma once
// Reads a 3D Studio ".3ds" scene file (through the archive stream, so from
// disk or a pack) into a T3dsScene: meshes with their materials and
// textures, cameras, point lights, fog, and the keyframer's hierarchy and
// tracks, posed at frame 0.
//
// Every point and direction of the file, (x, y, z), is stored as
// (-x, z, -y) in the engine's axes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/enginestring.h"
#include "engine/keyframe.h"
#include "engine/scene3ds.h"
#include "engine/vector.h"

class lstream;
class TTexture;
struct TMaterial;

// Kinds of node record.
enum : int {
  k3dsRecordMesh = 0,
  k3dsRecordLight = 1,
  k3dsRecordCamera = 3,
  k3dsRecordDummy = 4,   // a keyframer node without an object
  k3dsRecordTarget = 5,  // a camera target
  k3dsRecordObject = 6,  // an object whose kind is not known yet
};

// One object, camera, light, target or dummy of the file.
struct T3dsNodeRecord {
  TSceneNode* node = nullptr;  // not owned: it belongs to the scene tree
  TEngineString name;
  int type = k3dsRecordObject;
  uint16_t nodeId = 0xFFFE;
  uint16_t parentId = 0xFFFF;  // 0xFFFF: under the scene root
  TVector3 pivot{0.0f, 0.0f, 0.0f};
  std::unique_ptr<TKeyTrack> positionTrack;
  std::unique_ptr<TKeyTrack> rotationTrack;
  std::unique_ptr<TKeyTrack> rollTrack;
  std::unique_ptr<TKeyTrack> fovTrack;
};

// The path of a texture map: the texture folder (which carries its own
// trailing separator) followed by the map name. False, and path untouched,
// for a map name that could reach outside the folder (a path separator, a
// drive, "." or "..") or is empty, and for a joined path longer than 255
// characters.
bool Join3dsTexturePath(const std::string& folder, const std::string& mapName, std::string& path);

class T3dsLoader : public T3dsScene {
 public:
  // Reads the file at construction. The textures go into the given list,
  // or into one of the loader's own when it is null. A file that cannot be
  // opened leaves the database empty and failed; a texture map whose file
  // is missing ends the program (as every missing texture does).
  T3dsLoader(const char* path, const char* textureFolder);
  T3dsLoader(const char* path, const char* textureFolder, TTextureList* textures);
  ~T3dsLoader() override;

  // Records from the one read last.
  int GetRecordCount() const { return static_cast<int>(records.size()); }
  const T3dsNodeRecord* GetRecord(int index) const;

  // Poses every node at the frame from its tracks.
  void Pose3dsScene(float frame);

 private:
  class TReader;
  struct TFace {
    uint16_t a, b, c, flags;
    TMaterial* material;
  };
  using THandler = void (T3dsLoader::*)(long end);
  struct TChunkRow {
    uint32_t id;
    THandler handler;  // null: a container of sub-chunks
    const char* name;
  };
  static const TChunkRow kChunkTable[];

  void Load(const char* aPath, const char* aTextureFolder);
  void Read3dsChunks(long end);
  void AttachRecords();
  void AddMaterial(TMaterial* material);
  T3dsNodeRecord* NewRecord(int type, const char* recordName, bool listed);
  T3dsNodeRecord* FindRecord(const char* recordName) const;
  void SetRecordNode(T3dsNodeRecord* record, TSceneNode* node, int type);
  // The texture of a map whose name was just read, or null (with a log
  // line) when the name is refused.
  TTexture* LoadMapTexture();

  void ReadVersion(long end);
  void ReadColor(long end);
  void ReadOuterRange(long end);
  void ReadInnerRange(long end);
  void ReadIntensity(long end);
  void ReadFog(long end);
  void ReadFogEnabled(long end);
  void ReadMaterial(long end);
  void ReadMaterialName(long end);
  void ReadDiffuse(long end);
  void ReadMapName(long end);
  void ReadTextureMap0(long end);
  void ReadTextureMap1(long end);
  void ReadOpacityMap(long end);
  void ReadTwoSided(long end);
  void ReadShading(long end);
  void ReadTransparency(long end);
  void ReadAdditive(long end);
  void ReadObject(long end);
  void ReadCamera(long end);
  void ReadRanges(long end);
  void ReadLight(long end);
  void ReadTrimesh(long end);
  void ReadVertices(long end);
  void ReadPolygons(long end);
  void ReadMapping(long end);
  void ReadMaterialAssign(long end);
  void ReadMatrix(long end);
  void ReadTime(long end);
  void ReadTargetTrack(long end);
  void ReadNodeId(long end);
  void ReadNodeHeader(long end);
  void ReadDummy(long end);
  void ReadNothing(long end);
  void ReadPositionKeys(long end);
  void ReadRotationKeys(long end);
  void ReadFovKeys(long end);
  void ReadRollKeys(long end);
  void ReadPivot(long end);
  // A new track of the result key's kind in the current record, with its
  // key count; null when the current record cannot take it.
  TKeyTrack* BeginTrack(std::unique_ptr<TKeyTrack> T3dsNodeRecord::*slot, TKey* resultKey, bool needsNode,
                        bool shortCount, uint32_t& count);
  // Reads a key's frame and spline parameters into the key.
  void ReadKeyHeader(TKey& key);

  // Read from the one read last; records own their tracks.
  std::vector<std::unique_ptr<T3dsNodeRecord>> records;
  // Records a keyframer node header made for a name no record had: they
  // take that node's tracks but are never posed or attached.
  std::vector<std::unique_ptr<T3dsNodeRecord>> strays;
  // Look-ups by exact name, the item read last winning, as a search from the
  // head of the lists would find.
  std::unordered_map<std::string, T3dsNodeRecord*> recordsByName;
  std::unordered_map<std::string, TMaterial*> materialsByName;

  // What the reader is in the middle of; all reset for each file.
  std::unique_ptr<TReader> reader;
  int depth = 0;
  TMaterial* currentMaterial = nullptr;
  bool transparent = false;
  bool additive = false;
  T3dsNodeRecord* currentRecord = nullptr;
  TVector3 currentColour{1.0f, 1.0f, 1.0f};
  float innerRange = 0.0f;
  float outerRange = 0.0f;
  float multiplier = 1.0f;
  std::string mapName;
  std::vector<TVector3> vertices;
  std::vector<TFace> faces;
  std::vector<TVector2> mapping;
  bool hasMapping = false;
  uint16_t currentNodeId = 0xFFFE;
  uint16_t currentParentId = 0xFFFF;
  TVector3 currentPivot{0.0f, 0.0f, 0.0f};
  bool targetMode = false;
  uint32_t endFrame = 0;
};
