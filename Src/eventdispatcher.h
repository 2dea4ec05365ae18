#pragma once
// The event dispatcher: once per frame it ticks the frame clock, moves the
// pointer, turns the mouse and keyboard state into events for its targets,
// and runs the default target's per-frame update.

#include "Src/mousepointer.h"
#include "Src/uielement.h"

class TVSound;

class TEventRouter {
 public:
  TEventRouter() = default;
  TEventRouter(const TEventRouter&) = delete;
  TEventRouter& operator=(const TEventRouter&) = delete;

  virtual void SetTarget(TEventReceiver* receiver);
  virtual void ClearTarget();
  virtual void PumpFrame();
  virtual ~TEventRouter() = default;

  // Mouse events; null = none.
  TEventReceiver* target = nullptr;
  // Key events; null = none.
  TEventReceiver* keyboardTarget = nullptr;
};

class TEventDispatcher : public TEventRouter {
 public:
  static constexpr int kMaxKeys = 8;

  // Target := default target; ends a mouse capture.
  void ResetTarget();
  void PumpFrame() override;

  // Frame clock and pointer, for waits that must keep both alive.
  void Tick(bool redrawPointer);
  // Plays the sound to its end, ticking. No click is handled during the
  // wait, and none made during it is handled after it.
  void PlayToEnd(TVSound* sound);
  // Appends a code to the keys down now when it has room and lacks it.
  void AddKeyToList(int scanCode);

  TMousePointer pointer;
  int keyCount = 0;
  int keysDown[kMaxKeys] = {};
  int keysDownBefore[kMaxKeys] = {};
  // The active screen or the top open dialog; its OnRefresh runs every frame.
  TUIElement* defaultTarget = nullptr;

 private:
  void SendMouseEvents();
  void SendKeyEvents();
};

extern TEventDispatcher EventDispatcher;

// Drags a copy of the front buffer's area with the pointer while the left
// button is held, pasting it keyed or opaque; returns the pointer position at
// the release. No element receives events meanwhile.
TPoint DragScreenArea(const TRect& area, bool keyed);
