#pragma once
// The software device's four drawing operations. Each turns its input into
// corners from the vertex pool, transforms, lights, clips and projects them,
// then hands the polygon to the rasteriser at once or, when the material is
// translucent, to the translucent queue. The device owns every part these
// operations work with and calls them from its slots.
#include <cstdint>

#include "drivers/software/screenvertex.h"

class TRenderDevice;
class TClipTransform;
class TRasterState;
class TScreenVertexPool;
class TDeferredPolygonQueue;
class TLight;
struct TMaterial;
struct TMesh;
struct TDeviceVertex;
struct TSpriteQuad;

class TDrawOperations {
 public:
  // lightList is the device's own light list field, read at every call.
  // Material changes of DrawMesh go through the device's SetMaterial slot;
  // the device's ambient and current material are read from its fields.
  TDrawOperations(TRenderDevice& aDevice, TClipTransform& aTransform, TRasterState& aRaster,
                  TScreenVertexPool& aPool, TDeferredPolygonQueue& aQueue, TLight* const& aLightList)
      : device(aDevice),
        transform(aTransform),
        raster(aRaster),
        pool(aPool),
        queue(aQueue),
        lightList(aLightList) {}
  TDrawOperations(const TDrawOperations&) = delete;
  TDrawOperations& operator=(const TDrawOperations&) = delete;

  // Every polygon with its own material; each vertex is transformed and lit
  // at most once per call (the mesh vertices cache the result).
  void DrawMesh(TMesh* mesh);
  // One convex polygon of count >= 3 corners in the current material.
  void DrawPolygon(TDeviceVertex* vertices, int count);
  // Each whole group of three vertices as a triangle, through the device's
  // DrawPolygon slot; a last incomplete group is ignored.
  void DrawTriangleList(TDeviceVertex* vertices, int count);
  // count / 2 lines in the current material's colour; only horizontal and
  // vertical lines on screen are drawn.
  void DrawLineList(TDeviceVertex* vertices, int count);
  // A screen-aligned rectangle between the sprite's corners (screen pixels)
  // in the current material, neither transformed, lit nor plane-clipped.
  void DrawSprite(TSpriteQuad* sprite);

  // Outcodes of the corners of the last polygon or line: OR and AND.
  uint32_t outcodeOr = 0;
  uint32_t outcodeAnd = kOutAll;

 private:
  // Clips, projects and draws or queues the polygon whose corners start at
  // head, with the material the queue is to keep.
  void FinishPolygon(ScreenVertex* head, TMaterial* material);

  TRenderDevice& device;
  TClipTransform& transform;
  TRasterState& raster;
  TScreenVertexPool& pool;
  TDeferredPolygonQueue& queue;
  TLight* const& lightList;
};
