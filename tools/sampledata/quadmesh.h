#pragma once
// Room scenes for the walking camera, built of four-cornered faces: the
// meshes, their materials and the camera, as the ".3ds" writer takes them.

#include <cstdint>
#include <string>

#include "tools/max3ds/writer3ds.h"
#include "tools/sampledata/palette.h"

namespace sampledata {

// A two-sided material of the colour, with a texture map when one is named.
max3ds::TMaterialDesc RoomMaterial(const char* name, Rgb colour, const char* map = "");

// A mesh of four-cornered faces, one material per face, each face mapped
// over the rows of its texture it is given.
class QuadMesh {
 public:
  explicit QuadMesh(std::string name) { mesh_.name = std::move(name); }

  void Add(const char* material, const TVector3 (&corners)[4], float vTop = 0.0f, float vBottom = 1.0f);
  // A level rectangle at height y.
  void Level(const char* material, float x0, float z0, float x1, float z1, float y = 0);
  // An upright rectangle from (x0, z0) to (x1, z1), y0 to y1 high, showing
  // the texture's rows vTop to vBottom.
  void Upright(const char* material, float x0, float z0, float x1, float z1, float y0, float y1,
               float vTop = 0.0f, float vBottom = 1.0f);
  // A box's top and four sides.
  void Box(const char* material, const TVector3& low, const TVector3& high);

  // Adds the mesh and its node, placed at position (and turned), to the
  // scene.
  void AddTo(max3ds::TSceneDesc& scene, const TVector3& position, const TQuaternion* turn = nullptr) const;

 private:
  void Face(const char* material, max3ds::TFaceDesc face);

  max3ds::TMeshDesc mesh_;
};

// "Camera01" at the position looking at the target, each with its track.
void AddRoomCamera(max3ds::TSceneDesc& scene, const TVector3& position, const TVector3& target);

}  // namespace sampledata
