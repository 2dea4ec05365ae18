/*
 * Draws a mesh node. Render sets the world matrix and, in solid mode, rebuilds the device's light
 * set from the scene's lights. It then picks a level of detail by camera distance, culls by the
 * node's bounds, and draws the mesh solid or as a white wireframe, adding the debug drawings the
 * flags allow. Prepare copies the mesh's bounds to the node, so culling and light selection only
 * see vertex changes after it runs.
 */
#include "engine/meshnode.h"

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/renderdevice.h"
#include "engine/scene.h"

namespace {

TMaterial& WireframeMaterial() {
  static TMaterial material;
  return material;
}

TDeviceVertex WhitePoint(const TVector3& p) {
  TDeviceVertex v{};
  v.x = p.x, v.y = p.y, v.z = p.z;
  v.r = v.g = v.b = v.a = 1.0f;
  return v;
}

}  // namespace

TMeshNode::TMeshNode() : mesh(std::make_unique<TMesh>()), lodList(std::make_unique<TLodList>()) {
  kind = kNodeMesh;
}

TMeshNode::TMeshNode(int vertexCount, int polygonCount)
    : mesh(std::make_unique<TMesh>(vertexCount, polygonCount)), lodList(std::make_unique<TLodList>()) {
  kind = kNodeMesh;
}

int TMeshNode::Prepare() {
  mesh->ComputeMeshBounds();
  bounds = mesh->bounds;
  return 1;
}

void TMeshNode::AddLights(TRenderDevice* device) const {
  if (!scene) return;
  const TVector3& here = worldMatrix[3];
  for (TSceneNode* node = scene->lightList; node; node = node->listLink) {
    if (node->kind != kNodeLight || (node->lightGroupMask & lightGroupMask) == 0) continue;
    // A light with finite bounds counts only when the centres are closer than the two radii
    // together: radii 10 and 2 at distance 12 are skipped.
    if (node->bounds.IsFinite() &&
        !(node->worldMatrix[3].DistanceTo(here) < node->bounds.radius + bounds.radius)) {
      continue;
    }
    device->AddLight(static_cast<TLight*>(node));
  }
}

void TMeshNode::DrawWireframe(TRenderDevice* device, const TMesh& drawn) const {
  device->SetMaterial(&WireframeMaterial());
  for (int p = 0; p < drawn.polygonCount; ++p) {
    const TPolygon& polygon = drawn.polygons[p];
    if (polygon.cornerCount == 0 || !polygon.corners[0]) continue;
    // Each polygon is a line strip, closed by repeating its first corner and ended by a null
    // vertex.
    device->Begin(kPrimitiveLineStrip);
    for (int c = 0; c < polygon.cornerCount; ++c) {
      if (!polygon.corners[c]) continue;
      const TDeviceVertex v = WhitePoint(polygon.corners[c]->position);
      device->Add(&v);
    }
    const TDeviceVertex first = WhitePoint(polygon.corners[0]->position);
    device->Add(&first);
    device->Add(nullptr);
  }
}

int TMeshNode::Render(TRenderDevice* device, TCamera* camera) {
  if (!device || !camera) return 0;
  // Only wireframe and solid are drawn; any other mode is taken as "not
  // drawn", as mode 0.
  if (renderMode != kRenderWireframe && renderMode != kRenderSolid) return 1;
  device->SetWorldMatrix(&worldMatrix);
  if (renderMode == kRenderSolid) {
    device->ClearLights();
    AddLights(device);
  }
  // When Find gives null (no level near enough, or a distance of 0 or not a number), the base mesh
  // is drawn.
  TMesh* drawn = lodList ? lodList->Find(worldMatrix[3].DistanceTo(camera->worldMatrix[3])) : nullptr;
  if (!drawn) drawn = mesh.get();
  // The world matrix and lights are already set when a node off screen returns 0; only drawn nodes
  // are counted.
  if (!bounds.IsOnScreen(device, camera)) return 0;
  if (scene) ++scene->renderedMeshes;
  if (renderMode == kRenderSolid) {
    device->DrawMesh(drawn);
  } else {
    DrawWireframe(device, *drawn);
  }
  // Without a scene there is no scene mask to narrow the node's own flags.
  const uint32_t debug = debugDrawFlags & (scene ? scene->debugMask : 0xFFFFFFFFu);
  if (debug & kDebugDrawBox) bounds.DrawBox(device);
  if (debug & kDebugDrawCircles) bounds.DrawCircles(device);
  if (debug & kDebugDrawAxes) DrawAxes(device, 2.0f);
  if (debug & kDebugDrawPivotAxes) DrawPivotAxes(device, 2.0f);
  // The normals shown are those of the mesh actually drawn, which may be a level of detail.
  if (debug & kDebugDrawVertexNormals) drawn->DrawVertexNormals(device, TVector3(1.0f, 0.4f, 0.4f), 1.0f);
  if (debug & kDebugDrawFaceNormals) drawn->DrawFaceNormals(device, TVector3(0.5f, 0.5f, 0.9f), 1.0f);
  return 1;
}
