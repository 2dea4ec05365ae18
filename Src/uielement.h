#pragma once
// The UI element tree: every screen, panel, dialog and button is an element
// with a screen rectangle and one operation per kind of input event. Drawing
// is not part of the tree: elements paste their pictures into the screen
// buffers themselves when they handle the refresh event or change state.

#include "Src/uievent.h"
#include "base/rect.h"

// What the event dispatcher sends events to.
class TEventReceiver {
 public:
  TEventReceiver() = default;
  TEventReceiver(const TEventReceiver&) = delete;
  TEventReceiver& operator=(const TEventReceiver&) = delete;

  virtual void HandleEvent(const TUIEvent& event);
  virtual ~TEventReceiver() = default;
};

enum : int {
  kElementPlain = 0,
  kElementButton = 1,
};

class TUIElement : public TEventReceiver {
 public:
  TUIElement() = default;
  ~TUIElement() override;

  // Calls the operation that matches the event's code; other codes are
  // ignored.
  void HandleEvent(const TUIEvent& event) override;

  virtual void SetDirty(bool dirty);
  virtual void OnLeftHeld(TPoint point);
  virtual void OnLeftDown(TPoint point);
  virtual void OnLeftUp(TPoint point);
  virtual void OnRightHeld(TPoint point);
  virtual void OnRightDown(TPoint point);
  // No event reports a right-button release, so the tree never calls this.
  virtual void OnRightUp(TPoint point);
  virtual void OnMouseMove(TPoint point);
  virtual void OnMouseReserved(TPoint point);
  virtual void OnFrame(TPoint point);
  virtual void OnKeyDown(int scanCode);
  virtual void OnKeyUp(int scanCode);
  virtual void OnRefresh();
  // An element that holds a drag hears the mouse wherever the pointer goes
  // until the drag ends, not only inside its rect.
  virtual bool HoldsPointer() const;

  bool IsDirty() const { return dirty; }

  bool dirty = false;
  int kind = kElementPlain;
  TRect rect;
};
