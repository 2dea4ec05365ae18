#pragma once
// The scene tree: every object of a 3D scene is a node with intrusive links
// to its parent, first child and siblings, its own transform, bounds and
// render settings.
#include <cstdint>
#include <ostream>

#include "engine/enginestring.h"
#include "engine/matrix.h"

class TRenderDevice;
class TScene;
class TCamera;

// Node kinds; culling lists 2, 4 and 7 by view, 3 as lights, 5 always, 6 as
// volumes, and nothing else.
enum : int {
  kNodePlain = 0,
  kNodeScene = 1,
  kNodeCamera = 2,
  kNodeLight = 3,
  kNodeMesh = 4,
  kNodeSprites = 5,
  kNodeVolume = 6,
  kNodeMeshLike = 7,
};

// Node flag bits.
enum : uint32_t {
  kNodeHidden = 0x1,
  kNodeChildrenNotCulled = 0x2,
};

// Bounds flag bits: bit 1 marks a finite extent, culled by its sphere.
enum : uint32_t {
  kBoundsDefault = 0x1,
  kBoundsFinite = 0x2,
};

struct TBounds {
  uint32_t flags = kBoundsDefault | kBoundsFinite;
  TVector3 min{0.0f, 0.0f, 0.0f};
  TVector3 max{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;

  bool IsFinite() const { return (flags & kBoundsFinite) != 0; }
  // The twelve box edges as white lines.
  void DrawBox(TRenderDevice* device) const;
  // Three circles of the bounding radius about the origin.
  void DrawCircles(TRenderDevice* device) const;
  // 0 when the box, projected through the device's current world matrix,
  // lies wholly off the viewport or outside the camera's depth range.
  int IsOnScreen(TRenderDevice* device, const TCamera* camera) const;
};

class TSceneNode {
 public:
  TSceneNode();
  TSceneNode(const TSceneNode&) = delete;
  TSceneNode& operator=(const TSceneNode&) = delete;
  // Detaches the node; its children are orphaned (parent and scene cleared),
  // not deleted: whoever owns them deletes them.
  virtual ~TSceneNode();

  // Recomputes the bounds from the node's content; 0 when it has none.
  virtual int Prepare() { return 0; }
  // Draws the node as seen by a camera; 0 when nothing was drawn.
  virtual int Render(TRenderDevice* device, TCamera* camera);

  // Puts the node at the head of the parent's children, moving it from
  // wherever it was. 0 for a null parent.
  int Attach(TSceneNode* parent);
  // 0 when the node has no parent; its own children stay with it.
  int Detach();

  bool IsVisible() const { return (flags & kNodeHidden) == 0; }
  void Hide() { flags |= kNodeHidden; }
  void Show() { flags &= ~kNodeHidden; }

  void SetTarget(TSceneNode* node) { target = node; }
  void LookAt(const TVector3& point) { LookAtUp(point, TVector3(0.0f, -1.0f, 0.0f)); }
  void LookAtNode(const TSceneNode* node) { LookAt(node->worldMatrix[3]); }
  void LookAtNode(const TSceneNode* node, const TVector3& up) { LookAtUp(node->worldMatrix[3], up); }
  // Rewrites rows 0-2 of the local rotation to face the point from the
  // node's world position; exact only when the parent is not rotated.
  void LookAtUp(const TVector3& point, const TVector3& up);
  // The node's world matrix expressed in the camera's space.
  void BuildViewMatrix(const TCamera* camera);

  void DrawPivotAxes(TRenderDevice* device, float length) const;
  void DrawAxes(TRenderDevice* device, float length) const;

  void SetScene(TScene* aScene);

  int kind = kNodePlain;
  uint32_t flags = 0;
  TScene* scene = nullptr;
  TSceneNode* nextSibling = nullptr;
  TSceneNode* previousSibling = nullptr;
  TSceneNode* parent = nullptr;
  TSceneNode* firstChild = nullptr;
  TSceneNode* target = nullptr;
  TEngineString name;
  TSceneNode* listLink = nullptr;
  uint32_t lightGroupMask = 0xFFFFFFFFu;
  int renderMode = 2;  // 0 not drawn, 1 wireframe, 2 solid
  uint32_t debugDrawFlags = 0;
  TBounds bounds;
  TVector3 position{0.0f, 0.0f, 0.0f};
  TVector3 pivot{0.0f, 0.0f, 0.0f};
  TMatrix4 localRotation = IdentityMatrix();
  TMatrix4 worldMatrix = IdentityMatrix();
  TMatrix4 viewMatrix = IdentityMatrix();

 private:
  void DrawAxesFrom(TRenderDevice* device, const TVector3& origin, float length) const;
};

// Writes the node, its following siblings and their subtrees to the engine's
// log stream, one line each.
void DumpSceneTree(const TSceneNode* node, int depth);
