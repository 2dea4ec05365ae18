#include "Src/container.h"

TContainer::TContainer() : children(0, TPtrArray<TUIElement>::KeepItem, 16) {}

TContainer::~TContainer() { children.Clear(); }

void TContainer::HandleEvent(const TUIEvent& event) {
  TUIElement::HandleEvent(event);
  const int category = event.Category();
  // The count is read anew on every step: a child may add children while it
  // handles the event, and those are reached in the same pass.
  for (unsigned int i = 0; i < children.GetCount(); ++i) {
    TUIElement* child = children[i];
    if (!child) continue;
    if (category == kEventCategoryMouse && !child->rect.Contains(event.a, event.b) && !child->HoldsPointer())
      continue;
    if (category == kEventCategoryRefresh && !refreshChildren) continue;
    child->HandleEvent(event);
  }
}
