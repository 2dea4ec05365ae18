#pragma once
// A car model as the game's ".car" file holds it, assembled in memory from
// meshes built by code, then written with the game's own record writers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Src/partdata.h"
#include "base/ptrarray.h"
#include "tools/sampledata/carmesh.h"

class TMeshNode;
class TTexture;
struct TMaterial;

namespace sampledata {

// One part type, as the game's rules see it.
struct PartRules {
  int id = -1;
  const char* name = "";
  int region = 1;
  std::vector<int> attach{};
  std::vector<int> remove{};
  int mutex = 0;
  bool custom = false;
  bool amea = false;
  int special = kPartSpecialNone;
  float costMin = 5.0f;
  float costMax = 50.0f;
  bool inCarView = true;
};

class CarModel {
 public:
  CarModel(int number, const char* name, int minSkill);
  ~CarModel();
  CarModel(const CarModel&) = delete;
  CarModel& operator=(const CarModel&) = delete;

  // The model owns what these give back.
  TTexture* AddTexture(std::unique_ptr<TTexture> texture);
  TMaterial* AddMaterial(const char* name, float r, float g, float b, TTexture* texture = nullptr,
                         std::uint32_t flags = 0);

  // A part type drawn by the mesh, named after it; the bolts are in the
  // car's frame and are stored relative to the mesh's pivot, turned with
  // the mesh so that its thumbnail shows it (ThumbnailTurn).
  void AddPart(const PartRules& rules, const char* meshName, const MeshBuilder& mesh, const TVector3& pivot,
               const std::vector<TVector3>& bolts);
  // A mesh that is not a part: a fixed piece ("#0", "$0", "^0") or the
  // whole-car "model".
  void AddMesh(const char* meshName, const MeshBuilder& mesh);
  // The detail overlay of the main mesh of that name.
  void AddSpecMesh(const char* meshName, const MeshBuilder& mesh);
  // A sound the car plays when it starts while the part type is on.
  void AddIgnitionSound(int partId, std::vector<std::uint8_t> wave);

  // The side of the square paint texture the game gives each car.
  static constexpr int kPaintTextureSide = 256;
  // Gives every paint face of the model texels of its own in the paint
  // texture, at the finest density that fits them all; called once every
  // mesh is added. False when they do not fit.
  bool LayOutPaint();

  const TPtrArray<TPartData>& Parts() const { return parts_; }
  bool Write(const std::string& path) const;

 private:
  int number_;
  std::string name_;
  int minSkill_;
  TPtrArray<TTexture> textures_;
  TPtrArray<TMaterial> materials_;
  TPtrArray<TPartData> parts_;
  TPtrArray<TMeshNode> meshes_;
  // Each main mesh's pivot in the building frame and its turn.
  std::vector<TVector3> pivots_;
  std::vector<TMatrix4> turns_;
  void AddPaintedMesh(TMeshNode* node, const MeshBuilder& mesh);

  std::vector<PaintedMesh> painted_;  // every mesh with paint, with its charts
  std::vector<std::pair<int, std::unique_ptr<TMeshNode>>> specMeshes_;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> sounds_;
};

}  // namespace sampledata
