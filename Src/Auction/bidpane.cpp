#include "Src/Auction/bidpane.h"

#include <cmath>
#include <cstdlib>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/eventdispatcher.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/camera.h"
#include "engine/load3ds.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace {

constexpr float kSkyDepth = 10000.0f;
constexpr float kFar = 5000.0f;
constexpr float kApproach = 0.15f;
constexpr float kStopDistance = 10.0f;
constexpr float kDriveAwayStep = 10.0f;
constexpr float kOffStage = 400.0f;
constexpr float kOutOfView = -999999.0f;
// The scene file carries no ambient light, and in the 8-bit mode a car's
// part meshes take no lamps: a worn part, drawn in its condition's lit
// material, would be all but black under the scene's default. The car view
// lights the same car this much.
constexpr float kStageAmbient = 0.3f;

[[noreturn]] void Fatal(int line, const TString& text) {
  BeginFatalLine("Src\\Auction\\bidpane", line).Append(text).End();
  std::abort();
}

// Cars are built nose to -z, their left side to +x: a quarter turn about
// the vertical puts the nose to -x, the way the car drives on, and its side
// to the camera. Model x goes to world -z, z to x.
TMatrix4 StageTurn() {
  TMatrix4 turn = IdentityMatrix();
  turn[0] = TVector3(0.0f, 0.0f, -1.0f);
  turn[2] = TVector3(1.0f, 0.0f, 0.0f);
  return turn;
}

}  // namespace

TBidPane::TBidPane() { rect = TRect(12, 95, 512, 285); }

TBidPane::~TBidPane() {
  RemoveCar();
  if (loaded) loaded->DeleteContents();
}

void TBidPane::LoadScene() {
  TTexture* clouds = textures.GetOrLoadImage((DataFolder + "Scenes\\Clouds.jpg").GetText());
  skyMaterial.texture = clouds;
  skyMaterial.SetShadeColor(1);
  skyMaterial.SetShadeAlpha(1);
  sky.depth = kSkyDepth;
  sky.corner0 = TDeviceVertex{};
  sky.corner1 = TDeviceVertex{};
  sky.corner0.x = float(rect.left);
  sky.corner0.y = float(rect.top);
  sky.corner0.u = 0.99f;
  sky.corner0.v = 0.0f;
  sky.corner1.x = float(rect.right);
  sky.corner1.y = float(rect.bottom - 10);
  sky.corner1.u = 0.0f;
  sky.corner1.v = 0.99f;

  const TString path = DataFolder + "Scenes\\Auction.3ds";
  loaded = std::make_unique<T3dsLoader>(path.GetText(), (DataFolder + "Scenes\\").GetText(), &textures);
  if (loaded->Failed() || !loaded->GetScene()) Fatal(37, "error loading Auction mesh");
  TMeshNode* floor = loaded->FindObject("Floor");
  TMeshNode* boundBox = loaded->FindObject("BoundBox");
  camera = loaded->GetCamera(0);
  if (!floor) Fatal(__LINE__, TString("No Floor mesh found in ") + path);
  if (!boundBox) Fatal(__LINE__, TString("No BoundBox mesh found in ") + path);
  if (!camera) Fatal(__LINE__, TString("No camera found in ") + path);
  scene = loaded->GetScene();
  camera->SetFar(kFar);
  scene->ambient.Set(kStageAmbient, kStageAmbient, kStageAmbient);
  // The camera aims at its target's world position, which an update works
  // out: the pane's first frame then shows the view every later one does.
  scene->Update();
  restPoint = floor->position;
  boundBox->Prepare();
  stage = boundBox->bounds;
  boundBox->Hide();
}

TSceneNode* TBidPane::CarNode() const { return car && car->model ? car->model->mainNode : nullptr; }

void TBidPane::ShowCar(TAuto* newCar) {
  // The stage's textures go to the device even without a car: the pane is
  // drawn all the same, and a texture the device was never given holds the
  // picture file's own pixels, which it would take for palette indices.
  TRenderDevice* device = VideoSystem ? VideoSystem->GetDevice() : nullptr;
  if (device && device->textureManager) device->textureManager->ReleaseAll();
  textures.UploadAll(device);
  if (!newCar) return;
  car = newCar;
  car->ApplyPaint();
  TSceneNode* node = CarNode();
  if (!node) return;
  node->Detach();
  node->Attach(scene);
  node->localRotation = StageTurn();
  car->ShowRegion(0, false);

  float lowest = 1e13f;
  bool anyVertex = false;
  for (const TPart* part : car->parts) {
    const TMeshNode* partNode = part ? part->meshNode : nullptr;
    if (!partNode || !partNode->mesh) continue;
    const TMesh& mesh = *partNode->mesh;
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const TVector3 p =
          (mesh.vertices[i].position * partNode->localRotation + partNode->position) * node->localRotation;
      if (p.y < lowest) lowest = p.y;
      anyVertex = true;
    }
  }
  // A car without parts would be sent 1e13 below the floor: its shell
  // stands on the floor at the model's origin instead.
  if (!anyVertex) lowest = 0.0f;
  node->position = restPoint;
  node->position.y = restPoint.y - lowest;
  node->position.x = kOutOfView;

  TBounds bounds;
  ComputeTreeBounds(bounds, node);
  // Its length along the stage, once turned.
  const float half = (bounds.max.z - bounds.min.z) / 2.0f;
  driveInStartX = stage.max.x + half + kOffStage;
  driveAwayEndX = stage.min.x - half - kOffStage;
  startPending = true;
}

void TBidPane::RemoveCar() {
  if (TSceneNode* node = CarNode(); node && scene && node->parent == scene) {
    node->Detach();
    node->localRotation = IdentityMatrix();
  }
  car = nullptr;
}

void TBidPane::DriveIn() {
  TSceneNode* node = CarNode();
  if (!node) return;
  float& x = node->position.x;
  const float r = restPoint.x;
  if (startPending) {
    startPending = false;
    x = driveInStartX;
  }
  if (x > r + kStopDistance) {
    x += (r - x) * kApproach;
    moving = std::fabs(x - r) >= kStopDistance;
  } else {
    x -= kDriveAwayStep;
    x += (x - r) * kApproach;
    moving = x >= driveAwayEndX;
  }
  SetDirty(true);
}

void TBidPane::DriveOut() {
  TSceneNode* node = CarNode();
  if (!node) return;
  float& x = node->position.x;
  const float r = restPoint.x;
  if (startPending) {
    startPending = false;
    x = driveAwayEndX;
  }
  if (x < r - kStopDistance) {
    x += (r - x) * kApproach;
    moving = std::fabs(x - r) >= kStopDistance;
  } else {
    x += kDriveAwayStep;
    x += (x - r) * kApproach;
    moving = x <= driveInStartX;
  }
  SetDirty(true);
}

void TBidPane::Draw() {
  TRenderDevice* device = VideoSystem->GetDevice();
  TMousePointer& pointer = EventDispatcher.pointer;
  device->Frame(0);
  const TVector3 clear(0.2f, 0.2f, 0.4f);
  device->SetClearColour(&clear);
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  device->ClearAll();
  device->SetMaterial(sky.material);
  device->DrawSprite(&sky);
  device->Frame(1);
  scene->Update();
  scene->Cull(camera);
  scene->Render(device, camera);
  device->Frame(1);
  pointer.SaveBackground(kBackBuffer);
  pointer.Draw(kBackBuffer);
  device->Frame(2);
  pointer.RestoreBackground(kBackBuffer, pointer.position);
}
