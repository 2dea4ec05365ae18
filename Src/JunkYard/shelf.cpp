#include "Src/JunkYard/shelf.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Src/part.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

// A part keeps this far from its neighbour, and lies this far above the
// shelf; the first part starts this far in from the shelf's end.
constexpr float kGap = 10.0f;
constexpr float kClearance = 2.0f;
constexpr float kEndMargin = 15.0f;

}  // namespace

TShelf::~TShelf() { Clear(); }

void TShelf::SetGeometry(const TMeshNode* shelf) {
  TVector3 low(999999.0f, 999999.0f, 999999.0f);
  TVector3 high(-999999.0f, -999999.0f, -999999.0f);
  const TMesh& mesh = *shelf->mesh;
  for (int v = 0; v < mesh.vertexCount; ++v) {
    const TVector3 p = RotateByMatrix(mesh.vertices[v].position, shelf->localRotation) + shelf->position;
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  low.y = high.y = 0.0f;
  const float extentX = high.x - low.x;
  const float extentZ = high.z - low.z;
  // The line runs down the middle of the shelf's longer side.
  if (extentZ >= extentX)
    low.x = high.x = low.x + extentX / 2.0f;
  else
    low.z = high.z = low.z + extentZ / 2.0f;

  const TVector3 half = (high - low) * 0.5f;
  const TVector3 centre = low + half;
  axis = low - high;
  axis.Normalize();
  start = centre - TVector3(axis.x * half.x, axis.y * half.y, axis.z * half.z);
  start += axis * kEndMargin;
  length = start.DistanceTo(low);
  start.y = shelf->position.y;
}

bool TShelf::PlacePart(TPart* part) {
  const TMeshNode* source = part->meshNode;
  if (!source || !source->mesh) return false;
  const TBounds& box = source->bounds;
  const TVector3 reference = box.max.z - box.min.z >= box.max.x - box.min.x ? TVector3(1.0f, 0.0f, 0.0f)
                                                                            : TVector3(0.0f, 0.0f, 1.0f);
  const float angle = std::acos(std::clamp(reference.Dot(axis), -1.0f, 1.0f));
  const TMatrix4 turn = EulerRotationMatrix(0.0f, angle, 0.0f);

  auto copy = std::make_unique<TMeshNode>();
  copy->mesh->CopyFrom(*source->mesh);
  copy->Prepare();

  // Past every placed copy, whole, and a gap after each.
  TVector3 p = start;
  for (const TMeshNode* each : placed)
    if (each) p += axis * (2.0f * each->mesh->bounds.radius + kGap);
  p += axis * copy->mesh->bounds.radius;
  if (start.DistanceTo(p) > length) {
    full = true;
    return false;
  }

  parts.Add(part);
  part->ApplyConditionMaterials();
  // The copy took the materials the part had before.
  const TMesh& mesh = *copy->mesh;
  for (int i = 0; i < mesh.polygonCount; ++i) mesh.polygons[i].material = source->mesh->polygons[i].material;
  copy->localRotation = turn;
  float lowest = 999999.0f;
  for (int v = 0; v < mesh.vertexCount; ++v)
    lowest = std::min(lowest, RotateByMatrix(mesh.vertices[v].position, turn).y);
  p.y -= lowest - kClearance;
  copy->position = p;
  copy->Attach(root);
  placed.Add(copy.release());
  return true;
}

void TShelf::Clear() {
  for (TMeshNode* copy : placed)
    if (copy) copy->Detach();
  placed.Clear();
  parts.Clear();
  full = false;
}
