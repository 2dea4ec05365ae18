/*
 * Turns a screen pixel into a world ray and tests it against spheres, convex polygons and planes;
 * each test stores its hit point only on a hit. Pick walks the mesh nodes the scene last drew and
 * carries the ray into each node's space. It skips nodes whose bounding sphere the ray misses,
 * keeps the nearest polygon hit, and takes that point back into world space.
 */
#include "Src/picking.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"

float Dot(const TVector3& a, const TVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TVector3 ScreenToCameraPoint(const TViewport& viewport, const TCamera* camera, float px, float py) {
  const float halfWidth = static_cast<float>(viewport.width) / 2.0f;
  const float halfHeight = static_cast<float>(viewport.height) / 2.0f;
  // The pixel is measured from the viewport's centre with y turned upward. Example: in a 640x480
  // viewport, pixel (320, 0) gives (0, 240, focal x 240).
  return {px - halfWidth, -(py - halfHeight), camera->GetFocal() * halfHeight};
}

bool SphereTouchesBox(const TBounds& box, const TSphere& sphere) {
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float c = sphere.centre[axis];
    if (c < box.min[axis]) {
      const float d = c - box.min[axis];
      sum += d * d;
    } else if (c > box.max[axis]) {
      const float d = c - box.max[axis];
      sum += d * d;
    }
  }
  return sum <= sphere.radius * sphere.radius;
}

TMatrix4 MakeRelativeMatrix(const TMatrix4& a, const TMatrix4& b) {
  const TMatrix4 inverse = Inverse3x3(b);
  TMatrix4 m = IdentityMatrix();
  m.Copy3x3(inverse);
  m.Multiply3x3(a);
  m[3] = RotateByMatrix(a[3] - b[3], inverse);
  return m;
}

void TPickRay::FromScreen(const TViewport& viewport, const TCamera* camera, float px, float py) {
  const TMatrix4& eye = camera->worldMatrix;
  origin = eye[3];
  // The pixel's camera-space point is taken into world space by the eye matrix, and the direction
  // runs from the eye to it.
  direction = ScreenToCameraPoint(viewport, camera, px, py) * eye - origin;
}

bool TPickRay::HitSphere(const TSphere& sphere) {
  const TVector3 v = sphere.centre - origin;
  const float a = Dot(v, direction);
  // a is v's length along the direction and disc is the squared half-chord; both assume a unit
  // direction. Example: a centre 5 ahead with radius 1 gives a 5 and disc 1, so roots 4 and 6 and
  // t 4.
  const float disc = a * a - Dot(v, v) + sphere.radius * sphere.radius;
  if (disc < 0.0f) return false;
  const float s = std::sqrt(disc);
  const float far = a + s;
  const float near = a - s;
  if (far < 0.0f) return false;
  // From inside the sphere near is negative, so the far root is taken; a far root behind the
  // origin has already returned false.
  const float t = s > 0.0f && near >= 0.0f ? near : far;
  hitPoint = origin + direction * t;
  return true;
}

bool TPickRay::HitPolygon(const TPolygon& polygon, bool cullBackFaces) {
  if (polygon.cornerCount < 3 || !polygon.corners) return false;
  for (int i = 0; i < polygon.cornerCount; ++i)
    if (!polygon.corners[i]) return false;
  const TVector3& n = polygon.faceNormal;
  const float b = Dot(direction, n);
  // A ray in the polygon's plane, or parallel to it, has no crossing: the
  // division below would give an infinity or a non-number.
  if (b == 0.0f) return false;
  float sign = -1.0f;
  if (b > 0.0f) {
    if (cullBackFaces) return false;
    sign = 1.0f;
  }
  const float t = (Dot(n, polygon.corners[0]->position) - Dot(n, origin)) / b;
  // Written negated so that a non-number t is refused as well.
  if (!(t >= 0.0f)) return false;
  const TVector3 p = origin + direction * t;
  for (int i = 0; i < polygon.cornerCount; ++i) {
    const TVector3& from = polygon.corners[i]->position;
    const TVector3& to = polygon.corners[(i + 1) % polygon.cornerCount]->position;
    // Each edge and the ray's origin span a plane, and the hit point must lie on the polygon's
    // inner side of every such plane.
    const TVector3 e = TriangleNormal(origin, from, to) * sign;
    if (Dot(p, e) < Dot(origin, e)) return false;
  }
  hitPoint = p;
  return true;
}

bool TPickRay::HitPlane(const TPickPlane& plane) {
  const float a = Dot(direction, plane.normal);
  // A non-negative dot means the ray runs along the normal or parallel to the plane.
  if (a >= 0.0f) return false;
  const float t = (plane.distance - Dot(plane.normal, origin)) / a;
  if (t < 0.0f) return false;
  hitPoint = origin + direction * t;
  return true;
}

float TPickRay::HitDistance() const { return (hitPoint - origin).Length(); }

TPickRay TPickRay::InSpace(const TMatrix4& toSpace) const {
  TPickRay local;
  local.origin = origin * toSpace;
  // The direction is taken from the images of two points so that the matrix's translation cancels,
  // then normalised as HitSphere needs.
  local.direction = (origin + direction) * toSpace - local.origin;
  local.direction.Normalize();
  return local;
}

TSphere NodeBound(const TMeshNode& node) {
  TSphere bound;
  bound.radius = node.bounds.radius;
  return bound;
}

void ForEachDrawnMesh(const TScene& scene, const std::function<void(TMeshNode&, const TMatrix4&)>& visit) {
  for (TSceneNode* listed = scene.renderList; listed; listed = listed->listLink) {
    if (listed->kind != kNodeMesh) continue;
    auto* meshNode = static_cast<TMeshNode*>(listed);
    if (meshNode->mesh) visit(*meshNode, MakeRelativeMatrix(IdentityMatrix(), meshNode->worldMatrix));
  }
}

bool TPickResult::Pick(const TScene* scene, TPickRay& ray, bool cullBackFaces) {
  node = nullptr;
  polygon = nullptr;
  if (!scene) return false;
  float best = 10000000.0f;
  TVector3 worldHit{0.0f, 0.0f, 0.0f};
  ForEachDrawnMesh(*scene, [&](TMeshNode& meshNode, const TMatrix4& toNode) {
    TPickRay local = ray.InSpace(toNode);
    if (!local.HitSphere(NodeBound(meshNode))) return;
    TMesh& mesh = *meshNode.mesh;
    for (int i = 0; i < mesh.polygonCount; ++i) {
      TPolygon& candidate = mesh.polygons[i];
      if (!local.HitPolygon(candidate, cullBackFaces)) continue;
      const float distance = local.HitDistance();
      // Each distance is measured in its node's own space; the strict test keeps the earlier of
      // equal hits.
      if (distance < best) {
        best = distance;
        node = &meshNode;
        polygon = &candidate;
        worldHit = local.hitPoint * meshNode.worldMatrix;
      }
    }
  });
  if (!polygon) return false;
  ray.hitPoint = worldHit;
  return true;
}
