#pragma once
// Intrusive doubly linked list nodes: device lists, texture handles and
// display modes are chained through them.

class TLinkNode {
 public:
  TLinkNode() = default;
  TLinkNode(const TLinkNode&) = delete;
  TLinkNode& operator=(const TLinkNode&) = delete;
  virtual ~TLinkNode() = default;

  TLinkNode* next = nullptr;
  TLinkNode* previous = nullptr;
};

struct TLinkList {
  TLinkNode* first = nullptr;
  TLinkNode* last = nullptr;
  int count = 0;

  // Puts the node at the head of the list.
  void PushFront(TLinkNode* node);
  // Takes the node out and clears its links; the node stays alive.
  void Unlink(TLinkNode* node);
  bool Contains(const TLinkNode* node) const;
};
