/*
 * Renders the current car in two scenes, a main one and a spec one, each with its own camera. It
 * steers the main camera towards target angles, a look-at point and a distance. FitCamera and
 * FocusOnPart set targets and take a first step. Each later Draw takes one more easing step until
 * CameraArrived, so the motion spans several frames. Orbit, the arrow keys and the right drag
 * change the target angles and refit, while the left button and right presses go on to the
 * workshop's current tool.
 */
#include "Src/WorkShop/carview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/shine.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/mouse.h"

// Scratch points for FitCamera, refilled on each fit.
TVector3 FitRing[40];

const char* const EmptyWorkShopText =
    "Your Workshop is empty. Get a car from the Car Lot or buy one from the Auction.";

namespace {

constexpr float kPi = 3.14159265f;
// Each easing step closes three quarters of the gap: a distance of 18 with a target of 10 goes 12,
// 10.5, 10.125, and is within 0.01 after five steps.
constexpr float kEase = 0.75f;
// Compared directly with the distance gap, but with squared lengths for look-at and angles, so
// those two must come within 0.1.
constexpr float kArrivedThreshold = 0.01f;
constexpr float kOrbitPerPixel = 0.03f;
constexpr float kOrbitPerSecond = 5.0f;

TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

TTool* CurrentTool() { return WorkShop ? WorkShop->currentTool : nullptr; }

float ClampPitch(float pitch) {
  if (pitch <= CarViewMinPitch) return CarViewMinPitch;
  if (pitch >= CarViewMaxPitch) return CarViewMaxPitch;
  return pitch;
}

void SetOverlayMaterial(TMaterial& material, TTexture* texture) {
  material.texture = texture;
  material.SetShadeColor(1);
  material.SetShadeAlpha(1);
  material.SetBlend(1, 1);
}

// Both corners are zeroed first so no field keeps an old value; the texture spans 0 to just under
// 1 across the quad, at depth 100.
void SetCorners(TSpriteQuad& sprite, float x0, float y0, float x1, float y1) {
  sprite.corner0 = TDeviceVertex{};
  sprite.corner1 = TDeviceVertex{};
  sprite.corner0.x = x0;
  sprite.corner0.y = y0;
  sprite.corner0.z = 100.0f;
  sprite.corner1.x = x1;
  sprite.corner1.y = y1;
  sprite.corner1.z = 100.0f;
  sprite.corner1.u = 0.9999f;
  sprite.corner1.v = 0.9999f;
}

// A loaded overlay picture, scaled to size x size, as a texture of the
// pixel type; width and height receive the picture's own size.
TTexture* MakeOverlayTexture(const char* path, const char* name, int size, int pixelType, int& width,
                             int& height) {
  TKitImage* picture = Resourcer.LoadBitmap(path, true);
  width = picture->Width();
  height = picture->Height();
  // The size reported is the picture's before scaling, so each sprite keeps the picture's
  // proportions while its texture is square.
  TKitImage scaled(*picture);
  Resourcer.Unref(picture);
  scaled.Resize(size, size);
  return new TTexture(scaled, name, pixelType, kTextureFromList);
}

void DrawOverlay(TRenderDevice* device, TSpriteQuad& sprite) {
  device->SetMaterial(sprite.material);
  device->DrawSprite(&sprite);
}

// Rows right, up, forward of a view along forward.
TMatrix4 ViewRotation(const TVector3& forward) {
  // Right is world up crossed with forward, and up is rebuilt from forward and right so the three
  // rows are at right angles; the pitch clamp keeps forward from pointing straight up or down,
  // where right would vanish.
  TVector3 right = Cross(TVector3(0.0f, 1.0f, 0.0f), forward);
  right.Normalize();
  TMatrix4 rotation = IdentityMatrix();
  rotation[0] = right;
  rotation[1] = Cross(forward, right);
  rotation[2] = forward;
  return rotation;
}

}  // namespace

TCarView::TCarView() : camera(new TCamera), specCamera(new TCamera), headLight(new TLight) {
  rect = TRect(5, 85, 385, 342);
  scene.ambient.Set(0.3f, 0.3f, 0.3f);
  specScene.ambient.Set(0.0f, 0.0f, 0.0f);
  for (TCamera* each : {camera, specCamera}) {
    each->SetFocal(CarViewFocal);
    each->SetNear(1.0f);
    each->SetFar(1000.0f);
  }
  camera->position.Set(0.0f, 0.0f, -40.0f);
  headLight->SetRange(3000.0f);
  headLight->SetReserved(0.0f);
  headLight->SetIntensity(2.0f);
  headLight->position.Set(-400.0f, 1000.0f, -600.0f);
  camera->Attach(&scene);
  // The head light hangs under the camera, so it moves and turns with it.
  headLight->Attach(camera);
  specCamera->Attach(&specScene);
  specCamera->position = camera->position;
  specCamera->localRotation = camera->localRotation;
}

TCarView::~TCarView() {
  delete headLight;
  delete camera;
  delete specCamera;
  delete zoomSound;
}

void TCarView::Load() {
  int w = 0;
  int h = 0;
  keyHelpTexture.reset(MakeOverlayTexture("Overlays\\UseKeys.tga", "UseKeys", 256, plat::kPixelGrey9, w, h));
  textures.Add(keyHelpTexture.get());
  SetOverlayMaterial(keyHelpMaterial, keyHelpTexture.get());
  keyHelpSprite.depth = 100.0f;
  // The key help sits at the rect's top-left corner at the picture's own size.
  SetCorners(keyHelpSprite, float(rect.left), float(rect.top), float(rect.left + w), float(rect.top + h));

  static const char* const kAssembly[3][2] = {{"Overlays\\AssemR.tga", "AssemR"},
                                              {"Overlays\\AssemY.tga", "AssemY"},
                                              {"Overlays\\AssemG.tga", "AssemG"}};
  int assemblyW = 0;
  int assemblyH = 0;
  for (int i = 0; i < 3; ++i) {
    TTexture* texture = MakeOverlayTexture(kAssembly[i][0], kAssembly[i][1], 128, plat::kPixelPalette8, w, h);
    // The first picture's size places the assembly sprite at the rect's top-right corner;
    // UpdateAssemblyOverlay later swaps which of the three textures it shows.
    if (i == 0) {
      assemblyW = w;
      assemblyH = h;
    }
    assemblyTextures.Add(texture);
    textures.Add(texture);
  }
  SetOverlayMaterial(assemblyMaterial, assemblyTextures[0]);
  assemblySprite.depth = 0.0f;
  SetCorners(assemblySprite, float(rect.right - assemblyW), float(rect.top), float(rect.right),
             float(rect.top + assemblyH));
  assemblyVisible = false;
  zoomSound = Resourcer.LoadSound("misc\\zoom1.wav", true, false);
}

void TCarView::ClearViewport() {
  TRenderDevice* device = VideoSystem->GetDevice();
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  const TVector3 clear(0.3f, 0.29f, 0.3f);
  device->SetClearColour(&clear);
  device->ClearAll();
}

void TCarView::Draw() {
  ClearViewport();
  if (!CurrentCar()) {
    // While the mechanic expects a job offer the view stays cleared, without the empty-workshop
    // text.
    if (CurrentMechanic && CurrentMechanic->ExpectsJobOffer()) return;
    TRect area = rect;
    // The text box lies 16 pixels in from each side and a further 64 in from top and bottom.
    area.Inflate(-16);
    area.top += 64;
    area.bottom -= 64;
    FillScreenRect(kBackBuffer, area, TVector3(0.0f, 0.0f, 0.0f));
    StandardFont->DrawText(EmptyWorkShopText, area, kAlignCentre, kAlignMiddle, kGlyphFontDefault, kDrawBoth);
    return;
  }
  RenderScenes();
  TRenderDevice* device = VideoSystem->GetDevice();
  DrawOverlay(device, keyHelpSprite);
  if (assemblyVisible) DrawOverlay(device, assemblySprite);
  // The view stays dirty, and eases one more step, until the camera has arrived; the step taken
  // now shows on the next drawn frame.
  SetDirty(!CameraArrived());
  if (IsDirty()) UpdateCamera();
}

bool TCarView::CameraArrived() const {
  return std::fabs(distance - targetDistance) <= kArrivedThreshold &&
         (lookAt - targetLookAt).LengthSquared() <= kArrivedThreshold &&
         (angles - targetAngles).LengthSquared() <= kArrivedThreshold;
}

void TCarView::RenderScenes() {
  TAutoData* model = CurrentCar()->model;
  TRenderDevice* device = VideoSystem->GetDevice();
  // The camera's world matrix as it is this frame, its position included:
  // the highlight's light hangs at an offset from the camera, as the head
  // light does.
  TMatrix4 cameraWorld = camera->localRotation;
  cameraWorld[3] = camera->position;
  if (SoftwareMode) ApplyShineToDollarMeshes(model->mainMeshes, cameraWorld);
  // When nothing in the scene changed, only the camera's and head light's world matrices are
  // rebuilt, the light's as its offset under the camera, instead of updating the whole scene.
  if (sceneChanged) {
    scene.Update();
  } else {
    camera->worldMatrix = cameraWorld;
    headLight->worldMatrix =
        TranslationMatrix(headLight->position) * headLight->localRotation * camera->worldMatrix;
  }
  scene.Cull(camera);
  // What the camera sees of the bolts is known only now, for this frame.
  if (WorkShop) WorkShop->airRatchet.MarkBoltsInSight();
  scene.Render(device, camera);
  // Software mode draws no spec scene and clears sceneChanged here; otherwise sceneChanged is
  // cleared only after both scenes have been updated.
  if (SoftwareMode) {
    sceneChanged = false;
    return;
  }
  device->Frame(1);
  if (model->specNode) ApplyShineToTree(model->specNode, cameraWorld);
  if (sceneChanged) {
    specScene.Update();
    sceneChanged = false;
  } else {
    // The spec camera hangs directly under its scene, so its world matrix is its own rotation with
    // its position as the last row.
    specCamera->worldMatrix = specCamera->localRotation;
    specCamera->worldMatrix[3] = specCamera->position;
  }
  specScene.Cull(specCamera);
  specScene.Render(device, specCamera);
}

void TCarView::UpdateCamera() {
  TAuto* car = CurrentCar();
  if (!car) return;
  // Position follows from the eased values, not the targets, so the camera moves one step at a
  // time.
  distance += (targetDistance - distance) * kEase;
  lookAt += (targetLookAt - lookAt) * kEase;
  angles += (targetAngles - angles) * kEase;
  const float p = angles.x;
  const float y = angles.y;
  // A sphere about lookAt: pitch 0 puts the camera straight above it, and pitch pi/2 with yaw 0
  // puts it distance units along -x from it.
  camera->position.Set(lookAt.x - distance * std::sin(p) * std::cos(y), lookAt.y + distance * std::cos(p),
                       lookAt.z - distance * std::sin(p) * std::sin(y));
  TVector3 forward = lookAt - camera->position;
  forward.Normalize();
  camera->localRotation = ViewRotation(forward);
  // The spec camera stands one unit ahead along the same view.
  specCamera->position = camera->position + forward;
  specCamera->localRotation = camera->localRotation;
  if (car->model->mainNode) {
    // Each update hangs the model's main node under this view's scene and its spec node under the
    // spec scene.
    car->model->mainNode->Detach();
    car->model->mainNode->Attach(&scene);
  }
  if (car->model->specNode) {
    car->model->specNode->Detach();
    car->model->specNode->Attach(&specScene);
  }
}

void TCarView::FitCamera() {
  TAuto* car = CurrentCar();
  if (!car) return;
  UpdateAssemblyOverlay();
  // While a part is focused its targets stay those set by FocusOnPart; only the overlay and one
  // easing step are refreshed.
  if (focusNode) {
    UpdateCamera();
    SetDirty(true);
    return;
  }
  TAutoData* model = car->model;
  bool anyVisible = false;
  for (TMeshNode* node : model->mainMeshes)
    if (node && node->IsVisible()) anyVisible = true;
  // With no mesh visible, or no main node, the targets are left as they were.
  if (!anyVisible || !model->mainNode) return;

  const float p = targetAngles.x;
  const float yaw = targetAngles.y;
  // dir is the view direction for the target angles, the same one UpdateCamera places the camera
  // along.
  TVector3 dir(std::sin(p) * std::cos(yaw), -std::cos(p), std::sin(p) * std::sin(yaw));
  dir.Normalize();
  TVector3 right = Cross(TVector3(0.0f, 1.0f, 0.0f), dir);
  right.Normalize();
  TVector3 up = Cross(dir, right);
  up.Normalize();
  TMatrix4 g = IdentityMatrix();
  g[0] = right;
  g[1] = up;
  g[2] = dir;
  const TMatrix4 f = Inverse3x3(g);

  TBounds bounds;
  ComputeTreeBounds(bounds, model->mainNode);
  const TVector3 m = bounds.min;
  const TVector3 big = bounds.max;
  const TVector3 c = (m + big) * 0.5f;
  // Each ring's radius is 0.85 of the bounds' horizontal half-diagonal about the centre, one ring
  // at the bottom of the bounds and one at the top.
  const float ring = 0.85f * TVector3(c.x - m.x, 0.0f, c.z - m.z).Length();
  for (int k = 0; k < 20; ++k) {
    const float a = float(k) * 2.0f * kPi / 20.0f;
    FitRing[k].Set(c.x + ring * std::cos(a), m.y, c.z + ring * std::sin(a));
    FitRing[k + 20].Set(c.x + ring * std::cos(a), big.y, c.z + ring * std::sin(a));
  }
  // The ring point least far along dir is nearest the camera; s, 100 units behind it, is a start
  // from which every ring point lies at least 100 ahead.
  float nearest = 999999.0f;
  TVector3 reference = FitRing[0];
  for (const TVector3& point : FitRing) {
    const float d = point.Dot(dir);
    if (d < nearest) {
      nearest = d;
      reference = point;
    }
  }
  const TVector3 s = reference - dir * 100.0f;

  const float fh = CarViewFocal;
  // The vertical factor is the horizontal one scaled by the rect's width over its height and by
  // 0.8.
  const float fv = fh * (float(rect.Width()) / float(rect.Height())) * 0.8f;
  float maxH = -999999.0f, minH = 999999.0f, maxV = -999999.0f, minV = 999999.0f;
  float j = 0.0f, k = 0.0f, jv = 0.0f, kv = 0.0f;
  // For each side of the view the point that reaches out most is kept, with j, k, jv and kv the z
  // at which the view edge through that point crosses the centre line.
  for (const TVector3& point : FitRing) {
    const TVector3 v = RotateByMatrix(point - s, f);
    if (v.x - v.z / fh > maxH) {
      maxH = v.x - v.z / fh;
      j = v.z - fh * v.x;
    }
    if (v.x + v.z / fh < minH) {
      minH = v.x + v.z / fh;
      k = v.z + fh * v.x;
    }
    if (v.y - v.z / fv > maxV) {
      maxV = v.y - v.z / fv;
      jv = v.z - fv * v.y;
    }
    if (v.y + v.z / fv < minV) {
      minV = v.y + v.z / fv;
      kv = v.z + fv * v.y;
    }
  }
  // The horizontal edges z = j + fh·x and z = k − fh·x meet at x = (k − j)/(2·fh), with zh their z
  // there; the vertical pair gives ey and zv the same way. The smaller z puts the eye far enough
  // back for both pairs to hold every ring point.
  const float ex = (j - k) * -0.5f / fh;
  const float zh = j + fh * ex;
  const float ey = (jv - kv) * -0.5f / fv;
  const float zv = jv + fv * ey;
  const TVector3 eye(ex, ey, zh < zv ? zh : zv);
  // The eye goes back into world space about s; with targetDistance 1 the look-at is one unit
  // ahead of it, so the camera settles on the eye itself.
  const TVector3 q = RotateByMatrix(eye, g) + s;
  targetLookAt = q + dir;
  targetDistance = 1.0f;
  UpdateCamera();
  SetDirty(true);
}

void TCarView::FocusOnPart(TPart* part) {
  if (!part || !part->partData) return;
  if (zoomSound) zoomSound->Play();
  // The part's own mesh node is preferred; its part type's node serves when the part has none.
  focusNode = part->meshNode ? part->meshNode : part->partData->meshNode;
  if (!focusNode) return;
  std::vector<TVector3> bolts;
  for (const TVector3* bolt : part->partData->bolts)
    if (bolt) bolts.push_back(BoltInModel(focusNode, *bolt));
  TVector3 sum = focusNode->position;
  for (const TVector3& bolt : bolts) sum += bolt;
  // The look-at is the mean of the node position and every bolt: with two bolts the sum is divided
  // by 3.
  targetLookAt = sum / float(1 + bolts.size());
  float farthest = 0.0f;
  if (focusNode->mesh) {
    const TMesh& mesh = *focusNode->mesh;
    // The farthest mesh vertex, placed by the node's rotation and position, sets the sphere's
    // radius.
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const TVector3 corner =
          RotateByMatrix(mesh.vertices[i].position, focusNode->localRotation) + focusNode->position;
      farthest = std::max(farthest, corner.DistanceTo(targetLookAt));
    }
  }
  for (const TVector3& bolt : bolts)
    farthest = std::max(farthest, bolt.DistanceTo(targetLookAt) + BoltArrowSize);
  // The part and its bolts' rings lie within that sphere about the look-at.
  // From this distance the sphere fits the view's narrower, vertical, angle
  // whichever way the camera is turned, so every ring is on screen, also
  // while the player orbits the part.
  targetDistance = farthest / std::sin(kPi / 8.0f);
  // sin(pi/8) is about 0.383, so a sphere of radius 10 puts the camera about 26.1 away.
  UpdateCamera();
  SetDirty(true);
}

TVector3 BoltInModel(const TMeshNode* node, const TVector3& bolt) {
  return RotateByMatrix(bolt, node->localRotation) + node->position;
}

void TCarView::UpdateAssemblyOverlay() {
  TAuto* car = CurrentCar();
  if (!car || !WorkShop) return;
  assemblyVisible = false;
  const int region = WorkShop->currentRegion;
  // The overlay shows only for a region complete on the car. Worst condition 1 picks texture 0, 2
  // picks 1 and 3 picks 2; any value that truncates below 0 is held at 0.
  if (car->IsRegionComplete(region)) {
    assemblyVisible = true;
    const int worst = car->GetWorstCondition(region);
    const int index = int(float(worst) - 0.5f);
    assemblyMaterial.texture = assemblyTextures[unsigned(index < 0 ? 0 : index)];
  }
  // finished makes this fire once per car: the message shows on the first fit that sees region 0
  // complete with worst condition 3.
  if (!car->finished && car->IsRegionComplete(0) && car->GetWorstCondition(0) == 3) {
    car->finished = true;
    CurrentMechanic->ShowCarCompleteMessage();
  }
}

void TCarView::OnArrowKey(int scanCode) {
  // Each handled key turns one target angle by a FrameTime-scaled step; any other scan code
  // returns without refitting.
  const float step = FrameTime * kOrbitPerSecond;
  switch (scanCode) {
    case 75:
      targetAngles.y -= step;
      break;
    case 77:
      targetAngles.y += step;
      break;
    case 72:
      targetAngles.x -= step;
      break;
    case 80:
      targetAngles.x += step;
      break;
    default:
      return;
  }
  targetAngles.x = ClampPitch(targetAngles.x);
  FitCamera();
}

void TCarView::HandleEvent(const TUIEvent& event) {
  const TPoint point(event.a, event.b);
  // The frame event reaches FollowDrag before the rect test, so a held drag is still followed
  // while the pointer is outside the view.
  if (event.code == kEventFrame) FollowDrag(point);
  if (event.Category() == kEventCategoryMouse && !rect.Contains(point)) return;
  TUIElement::HandleEvent(event);
}

// A drag starts where its press was made: the movement that brought the
// pointer there turns nothing. One that comes into the view already held
// counts from where the pointer was the frame before.
void TCarView::OnRightHeld(TPoint point) {
  const TMousePointer& pointer = EventDispatcher.pointer;
  if (pointer.Pressed(plat::MouseRight) || !dragging) {
    dragFrom = pointer.Pressed(plat::MouseRight) ? point : pointer.previousPosition;
    dragging = true;
  }
  Orbit(point);
}

// The drag turns the car by the pointer's whole movement until the release,
// wherever the pointer goes meanwhile; no event reports the release, so the
// frame that sees the button go up takes the movement up to it.
void TCarView::FollowDrag(TPoint point) {
  if (!dragging) return;
  const TMousePointer& pointer = EventDispatcher.pointer;
  const bool held = pointer.Buttons() & plat::MouseRight;
  // A release, or a release and a new press outside, made while another
  // element had the events ends the drag where the view last saw it.
  const bool missed =
      held ? pointer.Pressed(plat::MouseRight) && !rect.Contains(point) : !pointer.Released(plat::MouseRight);
  if (!missed) Orbit(point);
  dragging = held && !missed;
}

void TCarView::Orbit(TPoint point) {
  // dragFrom moves on even while input is blocked, so unblocking does not turn the car by movement
  // made in the meantime.
  const TPoint from = dragFrom;
  dragFrom = point;
  if (inputBlocked || point == from) return;
  // Moving 10 pixels right lowers the yaw target by 0.3; vertical movement changes the pitch
  // target, clamped to the orbit range.
  targetAngles.y -= float(point.x - from.x) * kOrbitPerPixel;
  targetAngles.x = ClampPitch(targetAngles.x - float(point.y - from.y) * kOrbitPerPixel);
  FitCamera();
  SetDirty(true);
}

void TCarView::OnFrame(TPoint point) {
  // With no car, or while input is blocked, the pointer is not taken for the tool.
  if (!CurrentCar() || inputBlocked) return;
  pointerInside = true;
  EventDispatcher.pointer.TakeForTool();
  if (TTool* tool = CurrentTool()) tool->OnFrame(point);
}

void TCarView::OnLeftDown(TPoint point) {
  // Every tool event is dropped while input is blocked.
  if (TTool* tool = CurrentTool(); tool && !inputBlocked) tool->OnLeftDown(point);
}

void TCarView::OnLeftUp(TPoint point) {
  if (TTool* tool = CurrentTool(); tool && !inputBlocked) tool->OnLeftUp(point);
}

void TCarView::OnLeftHeld(TPoint point) {
  if (TTool* tool = CurrentTool(); tool && !inputBlocked) tool->OnLeftHeld(point);
}

void TCarView::OnRightDown(TPoint point) {
  if (TTool* tool = CurrentTool(); tool && !inputBlocked) tool->OnRightDown(point);
}

void TCarView::OnRefresh() { SetDirty(true); }
