#pragma once
// Levels of detail: simpler copies of a mesh, each used from a distance on.
#include <memory>

#include "engine/mesh.h"

struct TLodLevel {
  TLodLevel() = default;
  TLodLevel(const TLodLevel&) = delete;
  TLodLevel& operator=(const TLodLevel&) = delete;

  TLodLevel* previous = nullptr;
  TLodLevel* next = nullptr;
  std::unique_ptr<TMesh> mesh;  // a deep copy of its own
  float distance = 0.0f;
};

// The levels in ascending distance. The list owns the levels it holds.
class TLodList {
 public:
  TLodList() = default;
  TLodList(const TLodList&) = delete;
  TLodList& operator=(const TLodList&) = delete;
  ~TLodList();

  // 0 when the level is already linked (or is the head) or its distance is
  // not above 0; otherwise it goes after every level that is not farther.
  int Insert(TLodLevel* level);
  // The mesh of the last level whose distance is not above the one given;
  // null for a distance of 0 or not a number, or when no level qualifies.
  TMesh* Find(float distance) const;
  // Adds a deep copy of each of the other list's levels.
  void CopyFrom(const TLodList& other);
  // Joins the level's neighbours and clears its links; the caller then owns
  // the level.
  void Unlink(TLodLevel* level);

  TLodLevel* head = nullptr;
};
