#pragma once
// The pool the drawing operations take polygon corners from. Records are
// kept in blocks that never move, so a corner pointer handed out stays valid
// while the pool grows (clipping adds corners in the middle of a polygon);
// a record's pool index still finds it again, which is how the translucent
// queue remembers its polygons.
#include <cstdint>
#include <memory>
#include <vector>

#include "drivers/software/screenvertex.h"

class TScreenVertexPool {
 public:
  TScreenVertexPool() = default;
  TScreenVertexPool(const TScreenVertexPool&) = delete;
  TScreenVertexPool& operator=(const TScreenVertexPool&) = delete;

  // Every record is free again (at each frame phase).
  void Reset();
  // n records after the committed ones, chained through their next links
  // (the last one's next is null); they replace whatever the last Reserve
  // and AppendOne handed out. Null for n < 1.
  ScreenVertex* Reserve(int n);
  // One more record after those handed out since the last Reserve (used by
  // clipping); its next is null, the caller links it.
  ScreenVertex* AppendOne();
  // Keeps the records handed out since the last Reserve for the rest of the
  // frame; gives the index of the first of them.
  int Commit();

  ScreenVertex& At(int index) { return blocks[index >> kBlockShift][index & (kBlockSize - 1)]; }
  const ScreenVertex& At(int index) const { return blocks[index >> kBlockShift][index & (kBlockSize - 1)]; }

  int Capacity() const { return capacity; }
  int Committed() const { return committed; }
  int Reserved() const { return reserved; }

 private:
  static constexpr int kBlockShift = 10;
  static constexpr int kBlockSize = 1 << kBlockShift;

  // Makes room for needed records after the committed ones.
  void Grow(int needed);

  std::vector<std::unique_ptr<ScreenVertex[]>> blocks;
  int capacity = 0;
  int committed = 0;
  int reserved = 0;
};
