/*
 * Keeps levels of detail in a doubly linked list sorted by ascending distance. Insert walks from
 * the head to the first farther level and links the new one before it. Find walks the same order,
 * keeping the last level not farther than the query, and Unlink detaches a level without freeing
 * it. The destructor deletes whatever is still reachable from the head.
 */
#include "engine/lodlist.h"

#include <cmath>

TLodList::~TLodList() {
  while (head) {
    TLodLevel* level = head;
    head = level->next;
    delete level;
  }
}

int TLodList::Insert(TLodLevel* level) {
  if (!level || level->next || level->previous || level == head || !(level->distance > 0.0f)) return 0;
  TLodLevel* before = nullptr;
  TLodLevel* after = head;
  while (after && !(after->distance > level->distance)) before = after, after = after->next;
  // Ties go behind existing levels: 5 inserted into 2, 5, 9 lands between the old 5 and the 9.
  level->previous = before;
  level->next = after;
  if (before) {
    before->next = level;
  } else {
    head = level;
  }
  if (after) after->previous = level;
  return 1;
}

TMesh* TLodList::Find(float distance) const {
  if (distance == 0.0f || std::isnan(distance)) return nullptr;
  TMesh* found = nullptr;
  for (TLodLevel* level = head; level && !(level->distance > distance); level = level->next) {
    found = level->mesh.get();
  }
  return found;
}

void TLodList::CopyFrom(const TLodList& other) {
  if (&other == this) return;
  for (TLodLevel* level = other.head; level; level = level->next) {
    auto copy = std::make_unique<TLodLevel>();
    copy->mesh = std::make_unique<TMesh>();
    if (level->mesh) copy->mesh->CopyFrom(*level->mesh);
    copy->distance = level->distance;
    // A copy that Insert refuses is freed when copy leaves scope.
    if (Insert(copy.get())) copy.release();
  }
}

void TLodList::Unlink(TLodLevel* level) {
  if (!level) return;
  if (level->previous) level->previous->next = level->next;
  if (level->next) level->next->previous = level->previous;
  // The head is kept in step too, so the list never holds a level it no
  // longer owns.
  if (head == level) head = level->next;
  level->previous = level->next = nullptr;
}
