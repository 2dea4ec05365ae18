/*
 * Queued translucent polygons are stored as a pool index for the first corner, plus the material
 * and flat level. Flush walks each polygon's corner chain through next and draws it with that
 * material.
 */
#include "drivers/software/deferredqueue.h"

#include "drivers/software/rasterstate.h"
#include "drivers/software/vertexpool.h"

void TDeferredPolygonQueue::Add(int firstCorner, TMaterial* material, int flatLevel) {
  if (count == static_cast<int>(entries.size())) entries.resize(entries.size() + kGrowth);
  Entry& e = entries[count++];
  e.firstCorner = firstCorner;
  e.material = material;
  e.flatLevel = flatLevel;
}

void TDeferredPolygonQueue::Flush(TRasterState& raster) {
  ScreenVertex* corners[kMaxPolygonCorners];
  for (int i = 0; i < count; ++i) {
    const Entry& e = entries[i];
    raster.SetMaterial(e.material);
    raster.SetFlatLevel(e.flatLevel);
    int n = 0;
    // The walk stops at kMaxPolygonCorners even if the chain goes on, and a chain of fewer than
    // three corners is not drawn.
    for (ScreenVertex* v = &pool->At(e.firstCorner); v && n < kMaxPolygonCorners; v = v->next)
      corners[n++] = v;
    if (n >= 3) raster.DrawPolygonSpans(corners, n);
  }
}
