/*
 * Holds scene and mesh helpers. Pointer picking turns screen coordinates into a ray that lives at
 * file scope and is reused by every call. Tree bounds are built by stepping depth first with
 * NextInTree. TScreenProjector needs Setup before any Project: Setup stores the camera's inverse
 * rotation and a plane in front of the eye, which Project then uses to place world points on
 * screen. Welding snaps positions to a grid, merges the equal ones into a new vertex array and
 * repoints every polygon corner into it.
 */
#include "Src/meshutil.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/scene.h"

namespace {

// Kept between calls, so the function shares one ray and one result with every caller.
TPickRay CursorRay;
TPickResult CursorResult;

}  // namespace

TMeshNode* MeshUnderCursor(const TViewport& viewport, TScene* scene, TCamera* camera, TPoint mouse) {
  // The ray takes the pointer relative to the viewport's top-left corner.
  CursorRay.FromScreen(viewport, camera, static_cast<float>(mouse.x - viewport.x),
                       static_cast<float>(mouse.y - viewport.y));
  if (!CursorResult.Pick(scene, CursorRay, false)) return nullptr;
  TMeshNode* hit = CursorResult.GetNode();
  const char* name = hit->name.GetText();
  // The second character is read only after the first is known not to end the string, so an empty
  // name is never read past.
  if (name[0] != '\0' && name[1] == '0') return nullptr;
  return hit;
}

// A child comes first; otherwise the walk climbs to the nearest ancestor with a next sibling. It
// stops at root, so root's own siblings are never visited: in root A with child B, whose child is
// C, the order is A, B, C, then null.
TSceneNode* NextInTree(TSceneNode* node, TSceneNode* root) {
  if (node->firstChild) return node->firstChild;
  for (TSceneNode* climb = node; climb && climb != root; climb = climb->parent)
    if (climb->nextSibling) return climb->nextSibling;
  return nullptr;
}

TBounds& ComputeTreeBounds(TBounds& bounds, TSceneNode* root) {
  // Start values that any real vertex replaces; a result with minimum above maximum means no
  // visible mesh was found.
  bounds.min.Set(999999.0f, 999999.0f, 999999.0f);
  bounds.max.Set(-999999.0f, -999999.0f, -999999.0f);
  for (TSceneNode* node = root; node; node = NextInTree(node, root)) {
    if (node->kind != kNodeMesh || !node->IsVisible()) continue;
    const TMesh* mesh = static_cast<TMeshNode*>(node)->mesh.get();
    if (!mesh) continue;
    for (int i = 0; i < mesh->vertexCount; ++i) {
      const TVector3 p = mesh->vertices[i].position * node->localRotation + node->position;
      for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < bounds.min[axis]) bounds.min[axis] = p[axis];
        if (p[axis] > bounds.max[axis]) bounds.max[axis] = p[axis];
      }
    }
  }
  return bounds;
}

void TScreenProjector::Setup(TCamera* aCamera, const TViewport* aViewport) {
  camera = aCamera;
  viewport = aViewport;
  // The inverse takes a world offset from the eye back into camera axes.
  inverseRotation = Inverse3x3(camera->localRotation);
  // Row 2 of the camera's rotation is used as the view direction.
  const TVector3& forward = camera->localRotation[2];
  // The picking ray's plane: the view draws a point of camera space (x, y, z)
  // at focal x height / 2 x (x, y) / z pixels from its centre.
  planeDistance = camera->GetFocal() * static_cast<float>(viewport->height) / 2.0f;
  planePoint = camera->position + forward * planeDistance;
  // With this offset, Dot(forward, x) + planeOffset is zero exactly for points x on the plane.
  planeOffset = -Dot(forward, planePoint);
}

TVector3& TScreenProjector::Project(TVector3& out, const TVector3& world) {
  const TVector3& n = camera->localRotation[2];
  const TVector3& eye = camera->position;
  // rayParameter is the t at which world + (eye - world) x t meets the plane: 0 for a point
  // already on it, 0.5 for a point twice as far beyond the plane as the eye is in front of it.
  rayParameter = -(Dot(n, world) + planeOffset) / Dot(n, eye - world);
  result = world + (eye - world) * rayParameter;
  result = RotateByMatrix(result - eye, inverseRotation);
  out.x = result.x + static_cast<float>(viewport->x) + static_cast<float>(viewport->width) / 2.0f;
  // y is negated because screen y grows downward while camera y grows upward.
  out.y = -result.y + static_cast<float>(viewport->y) + static_cast<float>(viewport->height) / 2.0f;
  return out;
}

int WeldVertices(TMesh* mesh, float grid) {
  if (!mesh || !(grid > 0.0f)) return 0;
  const int count = mesh->vertexCount;
  for (int i = 0; i < count; ++i) {
    TVector3& p = mesh->vertices[i].position;
    // trunc rounds toward zero: with grid 0.5, 1.3 becomes 1.0 and -1.3 becomes -1.0, so 0.3 and
    // -0.3 both land on 0.
    p.Set(std::trunc(p.x / grid) * grid, std::trunc(p.y / grid) * grid, std::trunc(p.z / grid) * grid);
  }
  // kept[g]: the vertex that stands for group g; group[i]: vertex i's group.
  std::vector<int> kept;
  std::vector<int> group(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TVector3& p = mesh->vertices[i].position;
    int found = -1;
    for (std::size_t g = 0; g < kept.size() && found < 0; ++g) {
      const TVector3& q = mesh->vertices[kept[g]].position;
      // Exact comparison is enough because snapping has already made close positions identical.
      if (p.x == q.x && p.y == q.y && p.z == q.z) found = static_cast<int>(g);
    }
    if (found < 0) {
      found = static_cast<int>(kept.size());
      kept.push_back(i);
    }
    group[static_cast<std::size_t>(i)] = found;
  }
  std::unique_ptr<TMeshVertex[]> welded(kept.empty() ? nullptr : new TMeshVertex[kept.size()]);
  for (std::size_t g = 0; g < kept.size(); ++g) welded[g] = mesh->vertices[kept[g]];
  for (int p = 0; p < mesh->polygonCount; ++p) {
    TPolygon& polygon = mesh->polygons[p];
    for (int c = 0; c < polygon.cornerCount; ++c) {
      // Each corner is mapped back to its old index while the old array still exists; a corner not
      // found in it becomes null.
      const int index = mesh->VertexIndex(polygon.corners[c]);
      polygon.corners[c] = index >= 0 ? &welded[group[static_cast<std::size_t>(index)]] : nullptr;
    }
  }
  mesh->vertices = std::move(welded);
  mesh->vertexCount = static_cast<int>(kept.size());
  mesh->ComputeNormals();
  // For example, 8 vertices merged into 5 groups give 3.
  return count - mesh->vertexCount;
}
