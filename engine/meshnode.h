#pragma once
// The scene node that shows one mesh: it picks the lights that reach it and
// a level of detail, tests its box against the screen, and hands the mesh to
// the device, with debug drawings on request.
#include <cstdint>
#include <memory>

#include "engine/lodlist.h"
#include "engine/mesh.h"
#include "engine/scenenode.h"

// Debug drawings of a mesh node (the node's debug-draw flags, ANDed with the
// scene's debug mask).
enum : uint32_t {
  kDebugDrawBox = 0x1,
  kDebugDrawCircles = 0x2,
  kDebugDrawAxes = 0x4,
  kDebugDrawVertexNormals = 0x8,
  kDebugDrawFaceNormals = 0x10,
  kDebugDrawPivotAxes = 0x20,
};

// Render modes of a node.
enum : int {
  kRenderNone = 0,
  kRenderWireframe = 1,
  kRenderSolid = 2,
};

class TMeshNode : public TSceneNode {
 public:
  TMeshNode();
  TMeshNode(int vertexCount, int polygonCount);

  // The node's bounds become the mesh's freshly computed bounds; 1.
  int Prepare() override;
  // 0 without a device or camera, or when the box is off screen; 1 when the
  // mesh was drawn or the node is not to be drawn at all.
  int Render(TRenderDevice* device, TCamera* camera) override;

  std::unique_ptr<TMesh> mesh;
  std::unique_ptr<TLodList> lodList;

 private:
  void AddLights(TRenderDevice* device) const;
  void DrawWireframe(TRenderDevice* device, const TMesh& drawn) const;
};
