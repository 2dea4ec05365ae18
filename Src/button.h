#pragma once
// The game's push button: three states, optional sounds and callbacks, a
// mouse capture while it is held, and radio groups by bit mask.

#include "Src/uielement.h"

class TContainer;
class TVSound;
class TButton;

using TButtonCallback = void (*)(TButton* button);

enum : int {
  kButtonUp = 0,
  kButtonDown = 1,
  kButtonDisabled = 2,
};

class TButton : public TUIElement {
 public:
  explicit TButton(TButtonCallback clickCallback = nullptr);

  void OnLeftHeld(TPoint point) override;
  void OnLeftDown(TPoint point) override;
  void OnLeftUp(TPoint point) override;
  void OnMouseMove(TPoint point) override;

  // A change of state redraws the button through the refresh event.
  virtual void SetState(int newState);
  // Each plays its sound (when set) and calls its callback (when set).
  virtual void Clicked();
  virtual void Pressed();
  virtual void Released();
  // Calls the held callback only.
  virtual void Held();

  // Makes this a radio button of every group whose bit it shares with mask;
  // the groups are formed by owner's children.
  void SetRadioGroup(TContainer* owner, int mask, TButtonCallback press);
  // Raises every other enabled button among owner's children that shares a
  // group bit with button.
  static void ResetRadioGroup(TContainer* owner, TButton* button);

  bool IsRadio() const { return radioMask != 0; }

  int state = kButtonUp;
  bool captured = false;
  // Not owned; null is silent. Each plays centred.
  TVSound* clickSound = nullptr;
  TVSound* pressSound = nullptr;
  TVSound* releaseSound = nullptr;
  int radioMask = 0;
  TContainer* radioOwner = nullptr;
  TButtonCallback clickCallback = nullptr;
  TButtonCallback pressCallback = nullptr;
  TButtonCallback releaseCallback = nullptr;
  TButtonCallback heldCallback = nullptr;

 private:
  void PressRadio();
};
