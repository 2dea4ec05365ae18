#pragma once
// Elements that pass events on to their children.

#include "Src/uielement.h"
#include "base/ptrarray.h"

class TContainer : public TUIElement {
 public:
  TContainer();
  // Empties the child list; the children are not deleted.
  ~TContainer() override;

  // Handles the event itself, then offers it to the children in index order:
  // mouse events to those whose rect holds the point or that hold a drag,
  // key events to all, refresh events to all while refreshChildren is set.
  // Null slots are skipped; children added during the pass are reached.
  void HandleEvent(const TUIEvent& event) override;

  bool refreshChildren = true;
  TPtrArray<TUIElement> children;
};

// The base of every screen, panel and dialog.
class TPanel : public TContainer {};
