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
  // A level grid of cells sharing their corners, x from left to right and z
  // from front to back: lit per vertex, many small cells shade evenly where
  // two long triangles would not.
  void LevelGrid(const char* material, float left, float right, float front, float back, int columns,
                 int rows);

  // Adds the mesh and its node, placed at position (and turned), to the
  // scene.
  void AddTo(max3ds::TSceneDesc& scene, const TVector3& position, const TQuaternion* turn = nullptr) const;

 private:
  void Face(const char* material, max3ds::TFaceDesc face);

  max3ds::TMeshDesc mesh_;
};

// "Camera01" at the position looking at the target, each with its track.
void AddRoomCamera(max3ds::TSceneDesc& scene, const TVector3& position, const TVector3& target);
// The walk: the markers "play_01" and "play_02" at its ends and "CamFocus"
// where the camera looks, and the camera at the walk's start.
void AddWalk(max3ds::TSceneDesc& scene, const TVector3& walkStart, const TVector3& walkEnd,
             const TVector3& focus);

// "Lamp01", a warm light at the position.
max3ds::TLightDesc RoomLamp(const TVector3& position);
// The light and its node.
void AddLamp(max3ds::TSceneDesc& scene, const max3ds::TLightDesc& lamp);

// The game numbers its places with at least two digits: "car_01".
std::string TwoDigits(const char* stem, int n);

// Writes the scene, making its folder first; false, having said why, when
// it cannot.
bool SaveRoomScene(const max3ds::TSceneDesc& scene, const std::string& path);

}  // namespace sampledata
