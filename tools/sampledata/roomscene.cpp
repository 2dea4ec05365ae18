#include "tools/sampledata/roomscene.h"

#include <cstdio>
#include <filesystem>

#include "tools/sampledata/palette.h"

namespace sampledata {
namespace {

max3ds::TMaterialDesc Material(const char* name, Rgb colour) {
  max3ds::TMaterialDesc m;
  m.name = name;
  m.diffuse[0] = colour.r;
  m.diffuse[1] = colour.g;
  m.diffuse[2] = colour.b;
  // Seen from both sides: the walking camera never needs to know which way
  // a wall faces.
  m.twoSided = true;
  return m;
}

// A flat four-cornered mesh of one material, its corners given about the
// node's position, which places it.
void AddQuad(max3ds::TSceneDesc& scene, const std::string& name, const char* material,
             const TVector3& position, const TVector3 (&corners)[4]) {
  max3ds::TMeshDesc mesh;
  mesh.name = name;
  mesh.vertices.assign(std::begin(corners), std::end(corners));
  mesh.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.faces = {{0, 1, 2, 7}, {0, 2, 3, 7}};
  mesh.smoothing = {1, 1};
  mesh.materials = {{material, {0, 1}}};
  scene.meshes.push_back(mesh);
  max3ds::TNodeDesc node;
  node.kind = max3ds::TNodeKind::Object;
  node.name = name;
  node.position = {{0, position, {}}};
  scene.nodes.push_back(node);
}

// A level rectangle on the floor plane, halfX and halfZ from its centre.
void AddLevel(max3ds::TSceneDesc& scene, const std::string& name, const char* material,
              const TVector3& position, float halfX, float halfZ) {
  AddQuad(scene, name, material, position,
          {{-halfX, 0, -halfZ}, {halfX, 0, -halfZ}, {halfX, 0, halfZ}, {-halfX, 0, halfZ}});
}

// A marker: a small square the game reads only for its position.
void AddMarker(max3ds::TSceneDesc& scene, const std::string& name, const TVector3& position) {
  AddLevel(scene, name, "Marker", position, 5.0f, 5.0f);
}

// The game numbers its places with at least two digits: "car_01".
std::string TwoDigits(const char* stem, int n) {
  return stem + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

max3ds::TSceneDesc RoomScene() {
  constexpr float kLeft = -1500, kRight = 1500, kFront = -800, kBack = 1400, kWall = 500;
  max3ds::TSceneDesc scene;
  scene.materials = {Material("Concrete", {150, 146, 138}), Material("Steel", {112, 126, 142}),
                     Material("Amber", kAmber), Material("Marker", {255, 0, 255})};

  AddLevel(scene, "Floor", "Concrete", {0, 0, (kFront + kBack) / 2}, (kRight - kLeft) / 2,
           (kBack - kFront) / 2);
  // The back wall in three bands, so that its amber stripe at bumper height
  // never fights the wall for depth.
  const float bands[4] = {0, 120, 150, kWall};
  const char* const bandMaterials[3] = {"Steel", "Amber", "Steel"};
  for (int k = 0; k < 3; ++k)
    AddQuad(scene, TwoDigits("WallBack", k + 1), bandMaterials[k], {0, bands[k], kBack},
            {{kLeft, 0, 0},
             {kRight, 0, 0},
             {kRight, bands[k + 1] - bands[k], 0},
             {kLeft, bands[k + 1] - bands[k], 0}});
  AddQuad(scene, "WallLeft", "Steel", {kLeft, 0, 0},
          {{0, 0, kFront}, {0, 0, kBack}, {0, kWall, kBack}, {0, kWall, kFront}});
  AddQuad(scene, "WallRight", "Steel", {kRight, 0, 0},
          {{0, 0, kBack}, {0, 0, kFront}, {0, kWall, kFront}, {0, kWall, kBack}});

  // Parking places 400 apart, each with an amber wheel stop behind it.
  for (int k = 0; k < kParkingPlaces; ++k) {
    const float x = -1000.0f + 400.0f * k;
    AddMarker(scene, TwoDigits("car_", k + 1), {x, 0, 700});
    AddQuad(scene, TwoDigits("Stop", k + 1), "Amber", {x, 0, 1050},
            {{-90, 0, 0}, {90, 0, 0}, {90, 18, 0}, {-90, 18, 0}});
  }

  // The walk line runs across the front of the lot; the camera looks at the
  // middle of the row of cars.
  AddMarker(scene, "play_01", {-900, 100, -350});
  AddMarker(scene, "play_02", {900, 100, -350});
  AddMarker(scene, "CamFocus", {0, 60, 700});

  max3ds::TCameraDesc camera;
  camera.name = "Camera01";
  camera.position = TVector3(0, 100, -350);
  camera.target = TVector3(0, 60, 700);
  camera.fov = 60.0f;
  scene.cameras.push_back(camera);
  max3ds::TNodeDesc cameraNode;
  cameraNode.kind = max3ds::TNodeKind::Camera;
  cameraNode.name = camera.name;
  cameraNode.position = {{0, camera.position, {}}};
  cameraNode.fov = {{0, camera.fov, {}}};
  scene.nodes.push_back(cameraNode);
  max3ds::TNodeDesc target;
  target.kind = max3ds::TNodeKind::Target;
  target.name = camera.name;
  target.position = {{0, camera.target, {}}};
  scene.nodes.push_back(target);

  max3ds::TLightDesc lamp;
  lamp.name = "Lamp01";
  lamp.position = TVector3(0, 450, 300);
  lamp.colour = TVector3(1.0f, 0.92f, 0.75f);
  scene.lights.push_back(lamp);
  max3ds::TNodeDesc lampNode;
  lampNode.kind = max3ds::TNodeKind::Light;
  lampNode.name = lamp.name;
  lampNode.position = {{0, lamp.position, {}}};
  scene.nodes.push_back(lampNode);
  return scene;
}

bool MakeRoomScene(const std::string& dataFolder) {
  const std::string path = dataFolder + "/Scenes/CarLot.3ds";
  std::error_code ignored;
  std::filesystem::create_directories(dataFolder + "/Scenes", ignored);
  if (!max3ds::Save3ds(RoomScene(), path)) {
    std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace sampledata
