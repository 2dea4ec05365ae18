#include "tools/sampledata/roomscene.h"

#include <string>

#include "tools/sampledata/carlotart.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/quadmesh.h"

namespace sampledata {
namespace {

// The lot, inside its fence, and the bays' row.
constexpr float kLeft = -2100, kRight = 2100, kFront = -1050, kFence = 1150;
constexpr float kBayWidth = 300, kBayNear = 450, kBayFar = 950;
constexpr float kFenceHeight = 150;
// The country beyond: grass out to the tree line.
constexpr float kGrassEdge = 3900, kTreeLine = 2650, kTreeHeight = 740;

float BayX(int k) { return (float(k) - (kParkingPlaces - 1) / 2.0f) * kBayWidth; }

// The ground: asphalt inside the fence, bays along the row, grass around.
QuadMesh Floor() {
  QuadMesh floor("Floor");
  const float rows[] = {kFront, -550, -50, kBayNear, kBayFar, kFence};
  for (int r = 0; r + 1 < 6; ++r)
    for (float x = kLeft; x < kRight; x += kBayWidth) {
      const bool bay =
          rows[r] == kBayNear && x >= BayX(0) - kBayWidth / 2 && x < BayX(kParkingPlaces - 1) + kBayWidth / 2;
      floor.Level(bay ? "Bay" : "Asphalt", x, rows[r], x + kBayWidth, rows[r + 1]);
    }
  for (float x = -kGrassEdge; x < kGrassEdge; x += 600)
    for (float z = kFence; z < kTreeLine; z += 500)
      floor.Level("Grass", x, z, x + 600, std::min(z + 500, kTreeLine));
  for (float side : {-1.0f, 1.0f})
    for (float z = kFront; z < kFence; z += 440)
      for (float x = kRight; x < kGrassEdge; x += 600)
        floor.Level("Grass", side * x, z, side * (x + 600), z + 440);
  return floor;
}

}  // namespace

max3ds::TSceneDesc RoomScene() {
  max3ds::TSceneDesc scene;
  scene.materials = {RoomMaterial("Asphalt", {255, 255, 255}, kLotAsphalt),
                     RoomMaterial("Bay", {255, 255, 255}, kLotBay),
                     RoomMaterial("Grass", {255, 255, 255}, kLotGrass),
                     RoomMaterial("Fence", {255, 255, 255}, kLotFence),
                     RoomMaterial("Trees", {255, 255, 255}, kLotTrees),
                     RoomMaterial("Sign", {255, 255, 255}, kLotSign),
                     RoomMaterial("Concrete", {168, 164, 154}),
                     RoomMaterial("Post", {60, 66, 74}),
                     RoomMaterial("Marker", {255, 0, 255})};

  Floor().AddTo(scene, {0, 0, 0});

  // The board fence round the back and the sides, the upper half of its
  // texture on each panel.
  QuadMesh fence("Fence");
  for (float x = kLeft; x < kRight; x += kBayWidth)
    fence.Upright("Fence", x, kFence, x + kBayWidth, kFence, 0, kFenceHeight, 0.0f, 0.5f);
  for (float side : {kLeft, kRight})
    for (float z = kFront; z < kFence; z += 275)
      fence.Upright("Fence", side, z, side, z + 275, 0, kFenceHeight, 0.0f, 0.5f);
  fence.AddTo(scene, {0, 0, 0});

  // The trees beyond the field, the upper half of their texture.
  QuadMesh trees("TreeLine");
  for (float x = -4800; x < 4800; x += 800)
    trees.Upright("Trees", x, kTreeLine, x + 800, kTreeLine, 0, kTreeHeight, 0.0f, 0.5f);
  trees.AddTo(scene, {0, 0, 0});

  // The lot's sign on two posts behind the fence: the top quarter of its
  // texture.
  QuadMesh sign("Sign");
  sign.Upright("Sign", -320, 0, 320, 0, 0, 160, 0.0f, 0.25f);
  for (float x : {-240.0f, 240.0f}) sign.Box("Post", {x - 8, -170, 10}, {x + 8, 0, 26});
  sign.AddTo(scene, {0, 180, kFence + 120});

  // A concrete wheel stop at the far end of every bay.
  QuadMesh stops("Stops");
  for (int k = 0; k < kParkingPlaces; ++k)
    stops.Box("Concrete", {BayX(k) - 80, 0, kBayFar - 40}, {BayX(k) + 80, 14, kBayFar - 26});
  stops.AddTo(scene, {0, 0, 0});

  // The bays, each as big as a parked car.
  for (int k = 0; k < kParkingPlaces; ++k) {
    QuadMesh bay(TwoDigits("car_", k + 1));
    bay.Level("Marker", -110, -240, 110, 240);
    bay.AddTo(scene, {BayX(k), 0, (kBayNear + kBayFar) / 2});
  }

  // The walk line runs along the front of the row, from in front of the
  // first bay to in front of the last; the camera looks straight at the row,
  // a little down.
  const TVector3 walkStart(BayX(0), 100, -80), walkEnd(BayX(kParkingPlaces - 1), 100, -80);
  const TVector3 focus(BayX(0), 60, 700);
  AddWalk(scene, walkStart, walkEnd, focus);
  AddLamp(scene, RoomLamp({0, 900, -200}));
  return scene;
}

bool MakeRoomScene(const std::string& dataFolder) {
  return SaveRoomScene(RoomScene(), dataFolder + "/Scenes/CarLot.3ds");
}

}  // namespace sampledata
