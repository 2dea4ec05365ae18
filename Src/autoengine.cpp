// Starting a car's engine: the checks, the sounds, and the shaking of the
// engine bay while it cranks.
#include <vector>

#include "Src/auto.h"
#include "Src/vsound.h"
#include "base/random.h"
#include "engine/matrix.h"
#include "engine/meshnode.h"

namespace {

// The angle each spinner part of region 1 turns, about the third axis, on every update while the
// engine shakes.
constexpr float kSpinStep = 0.6283185f;
// Squared length below which the shake counts as at rest, so UpdateEngine draws a new random
// offset instead of undoing the last one.
constexpr float kShakeRest = 0.00001f;

void PlaySound(TVSound* sound) {
  if (sound) sound->Play();
}

void StopSound(TVSound* sound) {
  if (sound) sound->Stop();
}

bool IsSoundPlaying(const TVSound* sound) { return sound && sound->IsPlaying(); }

// 0.4 minus a random amount up to 0.8, so each axis of the shake can swing either way around zero.
float ShakeComponent() { return 0.4f - RandomFloat(0.8f); }

}  // namespace

// The shake and both flags are cleared first, so nothing from an earlier attempt carries over. The
// checks run in order: a starter must be fitted, then region 1 must be complete with its worst
// part above kConditionBarely.
void TAuto::StartEngine() {
  shake.Zero();
  running = false;
  falseStart = false;
  bool hasStarter = false;
  for (const TPart* part : parts) {
    if (part && part->partData->special == kPartSpecialStarter) hasStarter = true;
  }
  if (!hasStarter) {
    PlaySound(model->sounds.noStarter);
    return;
  }
  // A false start sets falseStart, so UpdateEngine keeps shaking the bay until the false-start
  // sound ends.
  if (!IsRegionComplete(1) || GetWorstCondition(1) <= kConditionBarely) {
    PlaySound(model->sounds.falseStart);
    falseStart = true;
    return;
  }
  running = true;
  bool played = false;
  // Every entry whose part type is on the car plays its sound; the model's general ignition sound
  // plays only when none did.
  for (TIgnitionSound* entry : model->sounds.partSounds) {
    if (!entry || !FindPart(entry->partDataId)) continue;
    PlaySound(entry->sound);
    played = true;
  }
  if (!played) PlaySound(model->sounds.ignition);
}

// Returns false once cranking is over: when running and no ignition sound still plays, or when a
// false start's sound has ended.
bool TAuto::UpdateEngine() {
  if (running) {
    bool playing = IsSoundPlaying(model->sounds.ignition);
    for (const TIgnitionSound* entry : model->sounds.partSounds) {
      if (entry && IsSoundPlaying(entry->sound)) playing = true;
    }
    if (!playing) return false;
  }
  if (falseStart && !IsSoundPlaying(model->sounds.falseStart)) return false;
  bool clearAfter = false;
  // The shake alternates between two updates. An offset such as (0.1, -0.2, 0.3) is moved back by
  // (-0.1, 0.2, -0.3) and then cleared, and the next update draws a fresh one.
  if (shake.LengthSquared() >= kShakeRest) {
    shake = -shake;
    clearAfter = true;
  } else {
    shake.Set(ShakeComponent(), ShakeComponent(), ShakeComponent());
  }
  MoveRegionMeshes(shake);
  const TMatrix4 spin = EulerRotationMatrix(0.0f, 0.0f, kSpinStep);
  for (const TPartData* type : model->partTypes) {
    if (!type || type->region != 1 || !type->meshNode || type->special != kPartSpecialSpinner) continue;
    TMeshNode& node = *type->meshNode;
    node.localRotation.RotateLocal(spin);
    // Only the three rotation rows are copied, so the translation row that MoveRegionMeshes sets
    // is kept.
    for (int row = 0; row < 3; ++row) node.worldMatrix[row] = node.localRotation[row];
  }
  if (clearAfter) shake.Zero();
  return true;
}

void TAuto::StopEngine() {
  running = false;
  falseStart = false;
  StopSound(model->sounds.falseStart);
  StopSound(model->sounds.ignition);
  for (const TIgnitionSound* entry : model->sounds.partSounds) {
    if (entry) StopSound(entry->sound);
  }
  // An offset still applied is undone, so the meshes go back to where they rest.
  if (shake.LengthSquared() != 0.0f) {
    shake = -shake;
    MoveRegionMeshes(shake);
    shake.Zero();
  }
}

// Moves the model's meshes, not copies, so every car shown with this model moves too; the fourth
// matrix row is kept equal to the position.
void TAuto::MoveRegionMeshes(const TVector3& offset) {
  for (const TPartData* type : model->partTypes) {
    if (!type || type->region != 1 || !type->meshNode) continue;
    TMeshNode& node = *type->meshNode;
    node.position += offset;
    node.worldMatrix[3] = node.position;
  }
}
