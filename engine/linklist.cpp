/*
 * Keeps first, last and count of an intrusive list. PushFront and Unlink update all three
 * together, and Contains walks the list from first.
 */
#include "engine/linklist.h"

void TLinkList::PushFront(TLinkNode* node) {
  node->next = first;
  node->previous = nullptr;
  if (first)
    first->previous = node;
  else
    last = node;
  first = node;
  ++count;
}

void TLinkList::Unlink(TLinkNode* node) {
  if (node->previous)
    node->previous->next = node->next;
  else if (first == node)
    first = node->next;
  else
    return;  // not in this list
  if (node->next)
    node->next->previous = node->previous;
  else
    last = node->previous;
  node->next = node->previous = nullptr;
  --count;
}

bool TLinkList::Contains(const TLinkNode* node) const {
  for (const TLinkNode* n = first; n; n = n->next)
    if (n == node) return true;
  return false;
}
