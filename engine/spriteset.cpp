/*
 * Construction and drawing of the two sprite nodes. Both mark themselves as sprite kind and clear
 * their light-group mask. Each Render turns world sizes into pixels from the viewport height and
 * the camera's focal factor, projects every position through the node's world matrix, and skips
 * points behind the eye or at or beyond the far distance. A sprite set fills records with a screen
 * square and hands them to the device; a flare set turns the device's transform state off for its
 * loop, draws each flare as a four-corner polygon, then restores that state.
 */
#include "engine/spriteset.h"

#include "engine/camera.h"
#include "engine/material.h"

namespace {

// Pixels per unit of size at depth 1: half the viewport height times the
// focal factor.
float PerspectiveScale(TRenderDevice* device, const TCamera* camera) {
  int vp[4];
  device->GetViewport(vp);
  return static_cast<float>(vp[3]) * camera->GetFocal() * 0.5f;
}

}  // namespace

TSpriteSet::TSpriteSet(int aCount)
    : count(aCount > 0 ? aCount : 0),
      records(new TSpriteQuad*[count]()),
      sizes(new float[count]),
      positions(new TVector3[count]) {
  kind = kNodeSprites;
  lightGroupMask = 0;
  for (int i = 0; i < count; ++i) {
    sizes[i] = 1.0f;
    positions[i].Zero();
  }
}

TSpriteSet::TSpriteSet(int aCount, TSpriteQuad* record) : TSpriteSet(aCount) {
  // Every slot holds the same pointer, which the destructor does not delete.
  for (int i = 0; i < count; ++i) records[i] = record;
}

TSpriteSet::TSpriteSet(int aCount, TMaterial* material) : TSpriteSet(aCount, new TSpriteQuad(material)) {}

TSpriteSet::~TSpriteSet() {
  delete[] records;
  delete[] sizes;
  delete[] positions;
}

void TSpriteSet::SetReservedAll(int value) {
  for (int i = 0; i < count; ++i)
    if (records[i]) records[i]->reserved = value;
}

int TSpriteSet::Render(TRenderDevice* device, TCamera* camera) {
  // The sizes and the depth range come from the camera: without one there is
  // nothing to draw by.
  if (!device || !camera) return 0;
  device->SetWorldMatrix(&worldMatrix);
  const float k = PerspectiveScale(device, camera);
  for (int i = 0; i < count; ++i) {
    TSpriteQuad* record = records[i];
    TVector3 p;
    device->ProjectPoint(&p, &positions[i]);
    const float z = p.z;
    // Written as a negated test so that a NaN depth is skipped too.
    if (!record || !(z > 0.0f && z < camera->GetFar())) continue;
    // With a viewport height of 480 and focal factor 1, k is 240; a sprite of size 2 at depth 10
    // gets e = 48, a square 96 pixels wide.
    const float e = sizes[i] / z * k;
    // A record shared by several sprites is rewritten for each one and drawn at once, so after the
    // loop it holds the last drawn sprite's square.
    record->depth = z;
    record->corner0.x = p.x - e, record->corner0.y = p.y - e, record->corner0.z = z;
    record->corner0.u = 0.0f, record->corner0.v = 0.0f;
    record->corner1.x = p.x + e, record->corner1.y = p.y + e, record->corner1.z = z;
    record->corner1.u = 1.0f, record->corner1.v = 1.0f;
    device->SetMaterial(record->material);
    device->DrawSprite(record);
  }
  return 1;
}

TFlare::TFlare(TTexture* texture) : TFlare(new TMaterial) { material->texture = texture; }

TFlare::TFlare(TMaterial* aMaterial) : material(aMaterial) {
  material->flags |= kMaterialTwoSided;
  material->SetShadeColor(0);
}

TFlareSet::TFlareSet(int aCount) : count(aCount > 0 ? aCount : 0), flares(new TFlare[count]) {
  kind = kNodeSprites;
  lightGroupMask = 0;
}

TFlareSet::TFlareSet(int aCount, const TFlare& flareTemplate) : TFlareSet(aCount) {
  for (int i = 0; i < count; ++i) flares[i] = flareTemplate;
}

TFlareSet::~TFlareSet() { delete[] flares; }

void TFlareSet::SetDepthBias(float bias) {
  for (int i = 0; i < count; ++i) flares[i].depthBias = bias;
}

int TFlareSet::Render(TRenderDevice* device, TCamera* camera) {
  if (!device || !camera) return 0;
  const float k = PerspectiveScale(device, camera);
  // The former state is read before being switched off, so the call leaves it as it found it.
  const bool transformed = device->IsStateOn(kStateTransform) != 0;
  device->SetRenderState(kStateTransform, 0);
  device->SetWorldMatrix(&worldMatrix);
  for (int i = 0; i < count; ++i) {
    TVector3 p;
    device->ProjectPoint(&p, &flares[i].position);
    if (!(p.z > 0.0f)) continue;
    // Depths between 0 and 1 are raised to 1, so the scale never exceeds k: with k = 240, a flare
    // at depth 0.5 is drawn at scale 240.
    if (p.z < 1.0f) p.z = 1.0f;
    if (!(p.z < camera->GetFar())) continue;
    device->SetMaterial(flares[i].material);
    DrawFlare(flares[i], device, p, k / p.z);
  }
  device->SetRenderState(kStateTransform, transformed ? 1 : 0);
  return 1;
}

void DrawFlare(const TFlare& flare, TRenderDevice* device, const TVector3& p, float scale) {
  const float s = scale * flare.size;
  // Only x and y are scaled, so every corner keeps the projected depth: axisU (1,0), size 1 and
  // scale 24 give u = (24,0,0).
  const TVector3 u(flare.axisU.x * s, flare.axisU.y * s, 0.0f);
  const TVector3 v(flare.axisV.x * s, flare.axisV.y * s, 0.0f);
  // The corners are matched in order to texture coordinates (0,0), (1,0), (1,1) and (0,1).
  const TVector3 corners[4] = {p - v + u, p - v - u, p + v - u, p + v + u};
  static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  float biased = p.z - flare.depthBias;
  // The bias never pulls the depth below 1.
  if (biased < 1.0f) biased = 1.0f;
  device->Begin(kPrimitivePolygon);
  for (int i = 0; i < 4; ++i) {
    TDeviceVertex vertex{};
    vertex.x = corners[i].x, vertex.y = corners[i].y, vertex.z = corners[i].z;
    vertex.r = vertex.g = vertex.b = vertex.a = 1.0f;
    vertex.u = uv[i][0], vertex.v = uv[i][1];
    // The first corner takes the bias from any depth in front of the eye,
    // the others only beyond depth 1.
    if (i == 0 ? p.z > 0.0f : p.z > 1.0f) vertex.z = biased;
    device->Add(&vertex);
  }
  device->Add(nullptr);
}
