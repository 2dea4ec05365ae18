#pragma once
// A car model: one ".car" file. Its header (number, name, minimum skill) is
// read when the model is made; the rest (textures, materials, part types,
// meshes, sounds) the first time it is asked for with loading.

#include <cstdint>
#include <memory>

#include "Src/paintmargin.h"
#include "Src/partdata.h"
#include "base/ptrarray.h"
#include "base/tstring.h"
#include "engine/material.h"

class TMeshNode;
class TSceneNode;
class TTexture;
class TVSound;

// The sound a part type plays when the car starts with it installed.
struct TIgnitionSound {
  int partDataId = 0;
  TVSound* sound = nullptr;
  // The sound the model file carried for this entry, when it had one.
  std::unique_ptr<TVSound> ownSound;
};

struct TAutoSounds {
  TVSound* noStarter = nullptr;
  TVSound* falseStart = nullptr;
  TVSound* ignition = nullptr;
  // Owned by the model that loaded them.
  TPtrArray<TIgnitionSound> partSounds;
};

class TAutoData {
 public:
  explicit TAutoData(TString aPath);
  TAutoData(const TAutoData&) = delete;
  TAutoData& operator=(const TAutoData&) = delete;
  // Frees the part types, and the meshes, materials, textures and sounds the
  // full load made.
  ~TAutoData();

  // CD_ID, CD_NAME and CD_MINSKILL only. A file that cannot be read, or
  // has no CD_ID, leaves the model unusable and is named in the log.
  void ReadHeader();
  // A file that can no longer be read, or part types that are refused,
  // leave the model unusable.
  void LoadFull();
  // The part type with that id; an unknown id is fatal.
  TPartData* FindPartData(int id) const;
  // The part type with that id, or null.
  TPartData* LookupPartData(int id) const;
  void FillDefaultSounds(const TAutoSounds& defaults);
  TMeshNode* FindModelMesh();
  void ShowModelMesh();
  void HideModelMesh();
  void BakeVertexShading();
  // A fingerprint of the paint map: what decides which texel each paint face
  // reads, the texture coordinates of the corners of every repaintable
  // polygon of the main meshes, face after face. Where the faces stand among
  // the meshes and among their polygons does not count, so meshes and faces
  // without paint may come and go. Paint saved with a car keeps it, so paint
  // laid out for another map is known for what it is.
  std::uint32_t MeasurePaintLayout() const;
  // The fingerprint earlier builds saved: the same with each paint face's
  // mesh and polygon index before its coordinates.
  std::uint32_t MeasureIndexedPaintLayout() const;
  // Whether paint saved with the fingerprint lands on this model's paint map
  // where it was laid out.
  bool LaysOutPaintFor(std::uint32_t layout) const;

  int modelNumber = 0;
  TString name;
  bool loaded = false;
  // No car is ever made of a model whose file could not be read: it would
  // have no parts, and a profile holding it could never be loaded again.
  bool usable = false;
  TString path;
  int minSkill = 0;
  TPtrArray<TPartData> partTypes{0, TPtrArray<TPartData>::DeleteItem, 16};
  TSceneNode* mainNode = nullptr;
  TPtrArray<TMeshNode> mainMeshes;
  TSceneNode* specNode = nullptr;
  TPtrArray<TMeshNode> specMeshes;
  bool hasModelMesh = false;
  TAutoSounds sounds;
  TPtrArray<TTexture> textures;
  // The margins of the paint map, laid out for the size of paint texture
  // painted last.
  TPaintMargin paintMargin;
  // MeasurePaintLayout and MeasureIndexedPaintLayout as the full load found
  // them.
  std::uint32_t paintLayout = 0;
  std::uint32_t indexedPaintLayout = 0;
  // The file's materials; meshes and multimaterials point into them for the
  // model's life.
  TPtrArray<TMaterial> materials{0, TPtrArray<TMaterial>::DeleteItem, 16};

 private:
  // Opens the file at its car data's first child; false when it has none.
  bool OpenCarData(TTagReader& reader) const;
  void ReadChild(TTagReader& reader);
  void LogUnreadable() const;
  void LinkMeshes();
  void BuildNodes();
  // The dependency lists must name part types of this model and never lead
  // back to where they started, or adding and removing parts would never
  // end. A model that breaks this loses its part types and is unusable.
  bool CheckDependencies();
  void PrepareMaterials();
  void PrepareSoftwareMaterials();
};
