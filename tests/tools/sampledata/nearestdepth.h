#pragma once
// Which face of a car lies nearest at each pixel of a frame, found from
// the exact geometry: every triangle the software device draws is
// projected by the device's own transform and filled at the pixels'
// centres, where the device samples. The device itself keeps depth in
// steps too coarse to tell faces a few centimetres apart.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/rect.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/renderdevice.h"
#include "engine/vector.h"

// The screen the device draws into.
inline constexpr int kFrameWidth = 640, kFrameHeight = 480;

// A triangle as drawn: its corners in the world.
struct WorldTriangle {
  TVector3 corner[3];
  TPolygon* polygon;
  TMeshNode* node;
};

inline bool IsGlass(const TPolygon& polygon) {
  return polygon.material && std::string(polygon.material->name.GetText()) == "glass";
}

// The triangles of the shown mesh nodes under the node (polygons fanned).
inline void CollectShown(TSceneNode* node, std::vector<WorldTriangle>& out) {
  if (!node || !node->IsVisible()) return;
  auto* meshNode = dynamic_cast<TMeshNode*>(node);
  if (meshNode && meshNode->mesh && meshNode->renderMode == kRenderSolid) {
    const TMesh& mesh = *meshNode->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      for (int k = 1; k + 1 < polygon.cornerCount; ++k)
        out.push_back({{polygon.corners[0]->position * meshNode->worldMatrix,
                        polygon.corners[k]->position * meshNode->worldMatrix,
                        polygon.corners[k + 1]->position * meshNode->worldMatrix},
                       &polygon,
                       meshNode});
    }
  }
  for (TSceneNode* child = node->firstChild; child; child = child->nextSibling) CollectShown(child, out);
}

// The eye and where it looks: a face reaching behind the camera's near
// plane is drawn as far as it lies in front of it.
struct Eye {
  TVector3 position;
  TVector3 forward;
  static constexpr float kNear = 1.5f;
};

// Keeps, per pixel, the largest 1/depth of the triangle at the pixel's
// centre, where the centre lies at least inset pixels inside it, within
// the clip rectangle (the view's, where the device draws). The device's
// view transform must be the frame's, its world transform the identity.
inline void FillProjected(TRenderDevice* device, const TVector3 (&corner)[3], float inset, const TRect& clip,
                          std::vector<float>& nearest) {
  TVector3 s[3];
  for (int i = 0; i < 3; ++i) device->ProjectPoint(&s[i], &corner[i]);
  const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
  if (std::fabs(area) < 1e-6f) return;
  const float sign = area > 0 ? 1.0f : -1.0f;
  float edgeLength[3];
  for (int i = 0; i < 3; ++i) {
    const TVector3 &a = s[(i + 1) % 3], &b = s[(i + 2) % 3];
    edgeLength[i] = std::hypot(b.x - a.x, b.y - a.y);
  }
  const int x0 = std::max(clip.left, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
  const int x1 = std::min(clip.right - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
  const int y0 = std::max(clip.top, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
  const int y1 = std::min(clip.bottom - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float weight[3];
      bool inside = true;
      for (int i = 0; i < 3 && inside; ++i) {
        // The signed area over the edge opposite corner i.
        const TVector3 &a = s[(i + 1) % 3], &b = s[(i + 2) % 3];
        weight[i] = sign * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x));
        inside = weight[i] >= inset * edgeLength[i];
      }
      if (!inside) continue;
      const float total = weight[0] + weight[1] + weight[2];
      const float inverse = (weight[0] / s[0].z + weight[1] / s[1].z + weight[2] / s[2].z) / total;
      float& kept = nearest[y * kFrameWidth + x];
      kept = std::max(kept, inverse);
    }
}

// The same for a triangle as drawn: a face that looks away from the eye
// only when two-sided, as the device does, and only its part in front of
// the near plane.
inline void FillNearest(TRenderDevice* device, const Eye& eye, const WorldTriangle& t, float inset,
                        const TRect& clip, std::vector<float>& nearest) {
  const bool twoSided = t.polygon->material && (t.polygon->material->flags & kMaterialTwoSided) != 0;
  if (!twoSided &&
      Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]).Dot(eye.position - t.corner[0]) <= 0.0f)
    return;
  std::vector<TVector3> front;
  for (int i = 0; i < 3; ++i) {
    const TVector3 &a = t.corner[i], &b = t.corner[(i + 1) % 3];
    const float da = (a - eye.position).Dot(eye.forward) - Eye::kNear,
                db = (b - eye.position).Dot(eye.forward) - Eye::kNear;
    if (da >= 0.0f) front.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) front.push_back(a + (b - a) * (da / (da - db)));
  }
  for (std::size_t k = 1; k + 1 < front.size(); ++k)
    FillProjected(device, {front[0], front[k], front[k + 1]}, inset, clip, nearest);
}
