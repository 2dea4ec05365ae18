/*
 * Drives a camera along a straight walk line taken from a loaded 3DS scene. Setup pulls the floor,
 * camera and three marker meshes out of the loader, deletes the markers and the file's lights, and
 * adds one light of its own; from then on this object owns the scene tree. Each frame, Move
 * (through HandleKey) sets walking. UpdateHeadBob then reads and clears that flag, and Render
 * draws. The bob phase lives in the global HeadBob, so every TWalkAbout shares it.
 */
#include "Src/walkabout.h"

#include <cmath>
#include <numbers>

#include "Src/frameclock.h"
#include "Src/picking.h"
#include "Src/resourcer.h"
#include "Src/uielement.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/scene3ds.h"

THeadBob HeadBob;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// With FrameTime in seconds, a 0.02 s frame moves the camera 10 units. One bob cycle of 2π takes
// about 0.42 s.
constexpr float kWalkSpeed = 500.0f;  // units per second
constexpr float kBobSpeed = 15.0f;    // radians per second

constexpr const char* SourceName = "Src\\walkabout";

void Fatal(int line, const char* text, const char* path) {
  // Before the log objects exist a stand-in still ends the program.
  static TDebugger standIn(1, true);
  TDebugger* log = FatalLog ? FatalLog : &standIn;
  log->Begin(SourceName, line).Append(text).Append(path).End();
}

// A marker mesh, looked up while every node the loader lists still lives.
TMeshNode* FindMarker(T3dsScene* loaded, const char* name, int line, const char* missing) {
  TMeshNode* marker = loaded->FindObject(name);
  if (!marker) Fatal(line, missing, loaded->GetPath());
  return marker;
}

// The marker's position; the marker then leaves the scene for good.
TVector3 TakeMarker(TMeshNode* marker) {
  const TVector3 position = marker->position;
  marker->Detach();
  delete marker;
  return position;
}

// The loop ends only when deleting a child clears its parent's firstChild.
void DeleteTree(TSceneNode* node) {
  while (node->firstChild) DeleteTree(node->firstChild);
  delete node;
}

// Brings a resting phase one frame's step nearer the closest point where the
// bob offset is 0.
float SettlePhase(float phase, float step) {
  while (phase > kTwoPi) phase -= kTwoPi;
  while (phase < -kTwoPi) phase += kTwoPi;
  // A phase within 0.0001 of 0 or π already gives offset 0 and is left as it is.
  if (std::fabs(phase - kPi) <= 0.0001f || std::fabs(phase) <= 0.0001f) return phase;
  // Each quarter moves toward its nearer zero: below π/2 down to 0, below π up to π, below 3π/2
  // down to π, else up to 2π, which wraps to 0. For example, phase 1.0 with step 0.3 gives 0.7.
  // Negative phases take the first branch and clamp to 0.
  if (phase < kPi / 2.0f) {
    phase -= step;
    if (phase < 0.0f) phase = 0.0f;
  } else if (phase < kPi) {
    phase += step;
    if (phase > kPi) phase = kPi;
  } else if (phase < 3.0f * kPi / 2.0f) {
    phase -= step;
    if (phase < kPi) phase = kPi;
  } else {
    phase += step;
    if (phase > kTwoPi) phase = 0.0f;
  }
  return phase;
}

}  // namespace

TWalkAbout::~TWalkAbout() {
  if (scene) DeleteTree(scene);
}

void TWalkAbout::Setup(T3dsScene* loaded) {
  const char* path = loaded->GetPath();
  TMeshNode* floor = loaded->FindObject("Floor");
  if (!loaded->GetScene() || !floor) Fatal(55, "No floor mesh found in ", path);
  if (!loaded->GetCamera(0)) Fatal(__LINE__, "No camera found in ", path);
  TMeshNode* end1 = FindMarker(loaded, "play_01", __LINE__, "No play_01 mesh found in ");
  TMeshNode* end2 = FindMarker(loaded, "play_02", __LINE__, "No play_02 mesh found in ");
  TMeshNode* focus = FindMarker(loaded, "CamFocus", 82, "Couldn't find CamFocus Mesh in ");

  scene = loaded->GetScene();
  scene->ambient.Set(0.6f, 0.6f, 0.6f);
  camera = loaded->GetCamera(0);
  camera->SetTarget(nullptr);
  camera->SetFar(10000.0f);
  floorPosition = floor->position;

  for (int i = 0; TLight* old = loaded->GetLight(i); ++i) {
    old->Detach();
    delete old;
  }

  // Both ends are read before their meshes are deleted. The world translation is kept in step with
  // position before LookAt.
  walkEnd1 = TakeMarker(end1);
  walkEnd2 = TakeMarker(end2);
  camera->position = walkEnd1;
  camera->worldMatrix[3] = walkEnd1;

  camera->LookAt(focus->position);
  TakeMarker(focus);

  light = new TDirectionalLight;
  light->Attach(scene);
  light->colour.Set(1.0f, 1.0f, 0.8f);
  TMatrix4 turn;
  turn.SetEulerRotation(0.0f, -kPi / 4.0f, 0.0f);
  light->localRotation.RotateLocal(turn);
  turn.SetEulerRotation(0.0f, 0.0f, kPi / 4.0f);
  light->localRotation.RotateLocal(turn);
}

void TWalkAbout::Move(const TVector3& direction) {
  if (!view) return;
  walking = true;
  // Keeps only direction's component along the line. With line (200,0,0), direction (1,1,0) gives
  // step (1,0,0) after normalizing, and (−1,1,0) gives (−1,0,0).
  const TVector3 line = walkEnd1 - walkEnd2;
  TVector3 step = line * (Dot(direction, line) / Dot(line, line));
  step.Normalize();
  camera->position += step * (kWalkSpeed * FrameTime);
  view->SetDirty(true);

  const float length = walkEnd1.DistanceTo(walkEnd2);
  bool atEnd = false;
  // Passing an end puts the camera's distance from the other end at or above the line's length.
  // The camera then snaps onto the end it crossed and stops walking.
  if (camera->position.DistanceTo(walkEnd1) >= length) {
    camera->position = walkEnd2;
    atEnd = true;
  } else if (camera->position.DistanceTo(walkEnd2) >= length) {
    camera->position = walkEnd1;
    atEnd = true;
  }
  if (atEnd) {
    walking = false;
    view->SetDirty(false);
  }
}

void TWalkAbout::LoadSounds() { footstep = Resourcer.LoadSound("misc\\footstep1.wav", true, true); }

void TWalkAbout::UpdateHeadBob() {
  if (!view) return;
  const float step = kBobSpeed * FrameTime;
  if (walking)
    HeadBob.phase += step;
  else
    HeadBob.phase = SettlePhase(HeadBob.phase, step);

  HeadBob.previousCameraHeight = camera->position.y;
  float offset = std::sin(HeadBob.phase) * bobAmplitude;
  // The downward half is halved: amplitude 8 gives offsets from −4 to 8.
  if (offset < 0.0f) offset *= 0.5f;
  // A footstep sounds when the offset goes from positive to negative, near phase π, once per bob
  // cycle.
  if (HeadBob.previousOffset > 0.0f && HeadBob.previousOffset * offset < 0.0f && footstep) footstep->Play();
  HeadBob.previousOffset = offset;
  camera->position.y = floorPosition.y + eyeHeight + offset;
  if (std::fabs(HeadBob.previousCameraHeight - camera->position.y) > 0.1f) view->SetDirty(true);
  // Cleared each frame, so walking continues only while Move runs every frame.
  walking = false;
}

void TWalkAbout::Render() {
  if (fullUpdate) {
    scene->Update();
    fullUpdate = false;
  } else {
    camera->worldMatrix = camera->localRotation;
    camera->worldMatrix[3] = camera->position;
  }
  scene->Cull(camera);
  scene->Render(VideoSystem->GetDevice(), camera);
}

void TWalkAbout::HandleKey(int scanCode) {
  // The camera's third axis walks forward and back, its first axis sideways.
  const TMatrix4& axes = camera->localRotation;
  switch (scanCode) {
    case 0x48:
      Move(axes[2]);
      break;
    case 0x50:
      Move(-axes[2]);
      break;
    case 0x4D:
      Move(axes[0]);
      break;
    case 0x4B:
      Move(-axes[0]);
      break;
    default:
      break;
  }
}
