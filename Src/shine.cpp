/*
 * Computes a highlight for each vertex from a light point fixed relative to the camera. The point
 * goes through the camera's world matrix, is rotated by the inverse of the node's 3×3 world part,
 * and becomes a direction from the vertex. The normal's dot product with that direction, over the
 * length, is raised to a high power and becomes a grey vertex colour.
 */
#include "Src/shine.h"

#include <cmath>

#include "Src/meshutil.h"
#include "Src/picking.h"
#include "Src/videosys.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

void ShineMesh(const TMeshNode* node, const TMatrix4& cameraWorld) {
  TMesh* mesh = node->mesh.get();
  if (!mesh) return;
  for (int i = 0; i < mesh->vertexCount; ++i) ApplyShine(mesh->vertices[i], node, cameraWorld);
}

}  // namespace

void ApplyShine(TMeshVertex& vertex, const TMeshNode* node, const TMatrix4& cameraWorld) {
  TVector3 light = TVector3(-400.0f, 1000.0f, -600.0f) * cameraWorld;
  light = RotateByMatrix(light, Inverse3x3(node->worldMatrix));
  light -= vertex.position;
  const float length = light.Length();
  // A zero length gives 0 instead of a division by zero, and a negative or NaN value is set to 0
  // on the next line.
  float s = length > 0.0f ? Dot(vertex.normal, light) / length : 0.0f;
  if (!(s > 0.0f)) s = 0.0f;
  // Software mode gives a broader, brighter highlight: for s = 0.9 it gives 0.9^10 × 0.7 ≈ 0.24,
  // against 0.9^15 × 0.55 ≈ 0.11 otherwise.
  float value = SoftwareMode ? std::pow(s, 10.0f) * 0.7f : std::pow(s, 15.0f) * 0.55f;
  if (value > 0.99f) value = 0.99f;
  vertex.colour.Set(value, value, value);
}

void ApplyShineToTree(TSceneNode* root, const TMatrix4& cameraWorld) {
  for (TSceneNode* node = root; node; node = NextInTree(node, root))
    if (node->kind == kNodeMesh && node->IsVisible()) ShineMesh(static_cast<TMeshNode*>(node), cameraWorld);
}

void ApplyShineToDollarMeshes(const TPtrArray<TMeshNode>& nodes, const TMatrix4& cameraWorld) {
  for (const TMeshNode* node : nodes)
    if (node && node->name.GetText()[0] == '$') ShineMesh(node, cameraWorld);
}
