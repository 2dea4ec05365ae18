/*
 * Hands out screen-vertex records from blocks of kBlockSize that never move. Reserve starts a
 * chain after the committed records, AppendOne extends it, Commit keeps it and returns its first
 * index, and Reset frees everything. Grow adds whole blocks and numbers each record's poolIndex by
 * its position.
 */
#include "drivers/software/vertexpool.h"

void TScreenVertexPool::Reset() {
  committed = 0;
  reserved = 0;
}

void TScreenVertexPool::Grow(int needed) {
  // The >= keeps at least one record spare: with capacity 1024, committed 1000 and needed 24, one
  // more block is still added.
  while (committed + needed >= capacity) {
    auto block = std::make_unique<ScreenVertex[]>(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i) block[i].poolIndex = static_cast<uint32_t>(capacity + i);
    blocks.push_back(std::move(block));
    capacity += kBlockSize;
  }
}

ScreenVertex* TScreenVertexPool::Reserve(int n) {
  if (n < 1) {
    reserved = 0;
    return nullptr;
  }
  reserved = n;
  Grow(n);
  ScreenVertex* first = &At(committed);
  ScreenVertex* v = first;
  for (int i = 1; i < n; ++i) {
    ScreenVertex* following = &At(committed + i);
    v->next = following;
    v = following;
  }
  v->next = nullptr;
  return first;
}

ScreenVertex* TScreenVertexPool::AppendOne() {
  Grow(reserved + 1);
  ScreenVertex* v = &At(committed + reserved);
  ++reserved;
  v->next = nullptr;
  return v;
}

int TScreenVertexPool::Commit() {
  const int first = committed;
  committed += reserved;
  reserved = 0;
  return first;
}
