#pragma once
// A part type of a car model: what a part of that kind is called, costs and
// needs, where it sits on the car and which mesh draws it.

#include <memory>

#include "base/ptrarray.h"
#include "base/tstring.h"
#include "engine/records.h"
#include "engine/vector.h"

class TMeshNode;
class TPolygon;
class TTagReader;
struct TMaterial;

// Dependency lists hold at most this many ids; a shorter list ends with a
// negative id.
inline constexpr int kMaxPartDependencies = 16;

// Values of a part type's special field.
enum : int {
  kPartSpecialNone = 0,
  kPartSpecialStarter = 2,
  // Turns while the engine cranks.
  kPartSpecialSpinner = 3,
  // Always perfect; yard seeding and job conditions pass it over.
  kPartSpecialAlwaysPerfect = 4,
};

class TPartData {
 public:
  TPartData();
  TPartData(const TPartData&) = delete;
  TPartData& operator=(const TPartData&) = delete;
  ~TPartData();

  // Reads the PD_* children of the current chunk until its level ends;
  // multimaterials are resolved against the file's materials.
  void Load(TTagReader& reader, const TPtrArray<TMaterial>& materials);
  // Region-2 parts only: the polygons of the mesh whose material is
  // repaintable.
  void CollectPaintablePolygons();

  // Number of ids in a dependency list: up to the first negative one, at
  // most kMaxPartDependencies.
  static int DependencyCount(const int (&deps)[kMaxPartDependencies]) {
    int n = 0;
    while (n < kMaxPartDependencies && deps[n] >= 0) ++n;
    return n;
  }

  TString name;
  int id = -1;
  int modelNumber = 0;
  int removeDeps[kMaxPartDependencies];
  int attachDeps[kMaxPartDependencies];
  float costMax = 0.0f;
  float costMin = 0.0f;
  bool custom = false;
  bool inCarView = true;
  int special = kPartSpecialNone;
  int mutexBits = 0;
  int region = -1;
  // Any part that conflicts with a missing attach dependency stands in for it.
  bool amea = false;
  TString meshName;
  int meshIndex = 0;
  TMeshNode* meshNode = nullptr;
  // Borrowed from the part's mesh.
  TPtrArray<TPolygon> paintablePolygons;
  std::unique_ptr<TMultiMaterial> multiMaterial;
  TPtrArray<TVector3> bolts{0, TPtrArray<TVector3>::DeleteItem, 16};
};
