/*
 * Defines the element tree's event handling. The base receiver ignores every event.
 * TUIElement::HandleEvent turns an event into a point or a scan code and calls the one virtual
 * operation for its code. Each of those operations does nothing by default, so an element
 * overrides only the inputs it reacts to.
 */
#include "Src/uielement.h"

void TEventReceiver::HandleEvent(const TUIEvent&) {}

// The destructor resets kind to kElementPlain.
TUIElement::~TUIElement() { kind = kElementPlain; }

void TUIElement::HandleEvent(const TUIEvent& event) {
  // The point is built from a and b for every code, including key and refresh events that never
  // use it.
  const TPoint point(event.a, event.b);
  switch (event.code) {
    case kEventLeftHeld:
      OnLeftHeld(point);
      break;
    case kEventLeftDown:
      OnLeftDown(point);
      break;
    case kEventLeftUp:
      OnLeftUp(point);
      break;
    case kEventRightHeld:
      OnRightHeld(point);
      break;
    case kEventRightDown:
      OnRightDown(point);
      break;
    case kEventMouseMove:
      OnMouseMove(point);
      break;
    case kEventMouseReserved:
      OnMouseReserved(point);
      break;
    case kEventFrame:
      OnFrame(point);
      break;
    case kEventKeyDown:
      // Key operations get the scan code carried in a.
      OnKeyDown(event.a);
      break;
    case kEventKeyUp:
      OnKeyUp(event.a);
      break;
    case kEventRefresh:
      OnRefresh();
      break;
    // Codes with no operation, such as kEventUnused, fall through to the base handler, which does
    // nothing.
    default:
      TEventReceiver::HandleEvent(event);
      break;
  }
}

void TUIElement::SetDirty(bool value) { dirty = value; }
void TUIElement::OnLeftHeld(TPoint) {}
void TUIElement::OnLeftDown(TPoint) {}
void TUIElement::OnLeftUp(TPoint) {}
void TUIElement::OnRightHeld(TPoint) {}
void TUIElement::OnRightDown(TPoint) {}
void TUIElement::OnRightUp(TPoint) {}
void TUIElement::OnMouseMove(TPoint) {}
void TUIElement::OnMouseReserved(TPoint) {}
void TUIElement::OnFrame(TPoint) {}
void TUIElement::OnKeyDown(int) {}
void TUIElement::OnKeyUp(int) {}
void TUIElement::OnRefresh() {}
// By default no element holds the pointer.
bool TUIElement::HoldsPointer() const { return false; }
