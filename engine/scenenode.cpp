/*
 * Behaviour of scene-tree nodes: linking into and out of the intrusive child lists, keeping a
 * subtree's scene pointer in step with where it hangs, orienting a node toward a point, building
 * its camera-space matrix, and debug drawing and on-screen tests. Attach and Detach both pass
 * through SetScene, so a moved subtree takes its new parent's scene, and a detached one gets null.
 * Debug lines share one default material and are drawn in whatever world matrix the device
 * currently holds.
 */
#include "engine/scenenode.h"

#include <cmath>
#include <numbers>

#include "engine/camera.h"
#include "engine/enginefatal.h"
#include "engine/material.h"
#include "engine/renderdevice.h"

namespace {

// The material debug drawings share: the defaults.
TMaterial& DebugLineMaterial() {
  // Made on first use and kept for the program's life, so the device can be handed its address on
  // every call.
  static TMaterial material;
  return material;
}

TDeviceVertex LineVertex(const TVector3& p, const TVector3& colour) {
  TDeviceVertex v{};
  v.x = p.x, v.y = p.y, v.z = p.z;
  v.r = colour.x, v.g = colour.y, v.b = colour.z, v.a = 1.0f;
  return v;
}

void DrawLine(TRenderDevice* device, const TVector3& a, const TVector3& b, const TVector3& colour) {
  TDeviceVertex line[2] = {LineVertex(a, colour), LineVertex(b, colour)};
  device->DrawLineList(line, 2);
}

}  // namespace

TSceneNode::TSceneNode() = default;

TSceneNode::~TSceneNode() {
  Detach();
  // Children are unlinked but not deleted, and their whole subtrees lose their scene.
  for (TSceneNode* child = firstChild; child;) {
    // Saved first, because the next line clears the link the walk would follow.
    TSceneNode* next = child->nextSibling;
    child->parent = child->nextSibling = child->previousSibling = nullptr;
    child->SetScene(nullptr);
    child = next;
  }
}

int TSceneNode::Render(TRenderDevice*, TCamera*) { return 0; }

void TSceneNode::SetScene(TScene* aScene) {
  scene = aScene;
  for (TSceneNode* child = firstChild; child; child = child->nextSibling) child->SetScene(aScene);
}

int TSceneNode::Attach(TSceneNode* newParent) {
  if (!newParent) return 0;
  // A node without a parent is not changed by Detach; its stale sibling links are overwritten
  // below.
  if (parent || nextSibling || previousSibling || scene) Detach();
  // The node goes in at the head: a parent with children B, C gets A, B, C after attaching A.
  nextSibling = newParent->firstChild;
  if (nextSibling) nextSibling->previousSibling = this;
  previousSibling = nullptr;
  newParent->firstChild = this;
  parent = newParent;
  SetScene(newParent->scene);
  return 1;
}

int TSceneNode::Detach() {
  if (!parent) return 0;
  // The scene is cleared for the whole subtree before the links change.
  SetScene(nullptr);
  if (parent->firstChild == this) parent->firstChild = nextSibling;
  if (previousSibling) previousSibling->nextSibling = nextSibling;
  if (nextSibling) nextSibling->previousSibling = previousSibling;
  parent = nextSibling = previousSibling = nullptr;
  return 1;
}

void TSceneNode::LookAtUp(const TVector3& point, const TVector3& up) {
  // Forward is the direction from the world position to the point; with the point at (0,0,5), the
  // node at the origin and the default up (0,-1,0), the rows come out as (1,0,0), (0,1,0) and
  // (0,0,1), the identity.
  TVector3 r2 = point - worldMatrix[3];
  if (r2.Length() == 0.0f) r2.Set(1.0f, 0.0f, 0.0f);
  r2.Normalize();
  TVector3 r0 = Cross(r2, up);
  // When up is parallel to forward, the cross product is zero and +x is used instead.
  if (r0.Length() == 0.0f) r0.Set(1.0f, 0.0f, 0.0f);
  r0.Normalize();
  TVector3 r1 = Cross(r2, r0);
  r1.Normalize();
  localRotation[0] = r0;
  localRotation[1] = r1;
  localRotation[2] = r2;
}

void TSceneNode::BuildViewMatrix(const TCamera* camera) {
  const TMatrix4& c = camera->worldMatrix;
  TMatrix4 v = IdentityMatrix();
  // The camera's transposed rotation takes world directions into camera axes; the offset is
  // rotated while v holds only that, before the node's own rotation is multiplied in.
  v.SetTransposed3x3Part(c);
  v[3] = RotateByMatrix(worldMatrix[3] - c[3], v);
  v.Multiply3x3(worldMatrix);
  viewMatrix = v;
}

void TSceneNode::DrawAxesFrom(TRenderDevice* device, const TVector3& origin, float length) const {
  if (!device) return;
  device->SetMaterial(&DebugLineMaterial());
  // x is red, y green and z blue.
  DrawLine(device, origin, origin + TVector3(length, 0, 0), {1, 0, 0});
  DrawLine(device, origin, origin + TVector3(0, length, 0), {0, 1, 0});
  DrawLine(device, origin, origin + TVector3(0, 0, length), {0, 0, 1});
}

void TSceneNode::DrawPivotAxes(TRenderDevice* device, float length) const { DrawAxesFrom(device, pivot, length); }

void TSceneNode::DrawAxes(TRenderDevice* device, float length) const {
  DrawAxesFrom(device, TVector3(0, 0, 0), length);
}

void DumpSceneTree(const TSceneNode* node, int depth) {
  std::ostream& out = *EngineLogStream;
  for (; node; node = node->nextSibling) {
    // A root node, having no parent, is written without indent and resets depth for its siblings.
    if (node->parent)
      for (int i = 0; i < depth; ++i) out << "  ";
    else
      depth = 0;
    out << "0x" << std::hex << reinterpret_cast<uintptr_t>(node) << std::dec << ": " << node->name.GetText();
    if (node->parent)
      out << " -> " << node->parent->name.GetText();
    else
      out << " -> NULL ";
    if (node->target) out << ", Look@: " << node->target->name.GetText();
    out << std::endl;
    // Only firstChild is followed for recursion, never target, so a node aiming at itself is
    // reported and does not loop.
    if (node->target == node) out << " *** ILLEGAL TARGET *** " << std::endl;
    DumpSceneTree(node->firstChild, depth + 1);
  }
}

void TBounds::DrawBox(TRenderDevice* device) const {
  if (!device) return;
  // Corners 0 to 3 are the min-z face and 4 to 7 the max-z face; the edge table runs four edges
  // round each face and four between them.
  const TVector3 c[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                         {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                         {max.x, max.y, max.z}, {min.x, max.y, max.z}};
  static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  device->SetMaterial(&DebugLineMaterial());
  for (const auto& e : edges) DrawLine(device, c[e[0]], c[e[1]], {1, 1, 1});
}

void TBounds::DrawCircles(TRenderDevice* device) const {
  if (!device) return;
  device->SetMaterial(&DebugLineMaterial());
  const TVector3 colour(0.5f, 0.5f, 0.6f);
  for (int circle = 0; circle < 3; ++circle) {
    TDeviceVertex strip[33];
    for (int i = 0; i <= 32; ++i) {
      // The angle runs from 0 to 2π in 32 steps; the 33rd vertex repeats the first so that each
      // strip closes. The circles lie in the xy, xz and yz planes about the origin, not the box
      // centre.
      const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 16.0f;
      const float s = std::sin(a) * radius, c = std::cos(a) * radius;
      const TVector3 p = circle == 0 ? TVector3(s, c, 0) : circle == 1 ? TVector3(s, 0, c) : TVector3(0, s, c);
      strip[i] = LineVertex(p, colour);
    }
    device->DrawLineStrip(strip, 33);
  }
}

int TBounds::IsOnScreen(TRenderDevice* device, const TCamera* camera) const {
  int vp[4];
  device->GetViewport(vp);
  const float x = static_cast<float>(vp[0]), y = static_cast<float>(vp[1]);
  const float w = static_cast<float>(vp[2]), h = static_cast<float>(vp[3]);
  TVector3 lo(1e6f, 1e6f, 1e6f), hi(-1e6f, -1e6f, -1e6f);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max or min for x, y and z: i = 5 gives (max.x, min.y, max.z).
    const TVector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    TVector3 p;
    device->ProjectPoint(&p, &corner);
    // Behind the eye the projection flips over: mirror it back about the
    // viewport's centre.
    if (p.z < 0.0f) {
      // Reflects through the viewport centre: with x = 0 and w = 640, a point at 100 moves to 540.
      p.x = (x + w) + x - p.x;
      p.y = (y + h) + y - p.y;
    }
    lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  if (lo.x > x + w || hi.x < x || lo.y > y + h || hi.y < y) return 0;
  if (lo.z > camera->GetFar() || hi.z < camera->GetNear()) return 0;
  return 1;
}
