#pragma once
// Translucent polygons held back until the device's Frame(1) or Frame(2),
// then drawn in the order they were queued (not sorted by depth). A queued
// polygon is already clipped and projected; its corners stay committed in
// the vertex pool until the pool is reset.
#include <vector>

class TScreenVertexPool;
class TRasterState;
struct TMaterial;

class TDeferredPolygonQueue {
 public:
  explicit TDeferredPolygonQueue(TScreenVertexPool* aPool) : pool(aPool) {}
  TDeferredPolygonQueue(const TDeferredPolygonQueue&) = delete;
  TDeferredPolygonQueue& operator=(const TDeferredPolygonQueue&) = delete;

  // Empties the queue; the entries' storage is kept for the next frame.
  void Reset() { count = 0; }
  // Queues the polygon whose first corner has this pool index. The flat
  // light level of its face goes with it, since the raster state's own is
  // overwritten by the polygons drawn in the meantime.
  void Add(int firstCorner, TMaterial* material, int flatLevel);
  // Draws every queued polygon in queuing order with its own material, set
  // on the raster state directly (the device's current material stays).
  void Flush(TRasterState& raster);

  int Count() const { return count; }

 private:
  struct Entry {
    int firstCorner = 0;
    TMaterial* material = nullptr;
    int flatLevel = 0;
  };
  static constexpr int kGrowth = 16;

  TScreenVertexPool* pool;
  std::vector<Entry> entries;
  int count = 0;
};
