/*
 * Drives a push button from the dispatcher's mouse events. A plain button takes the dispatcher's
 * target on left-down and goes down. While it is captured, mouse moves lower or raise it as the
 * pointer enters or leaves its rect. Left-up gives the target back, raises the button and clicks
 * it if the pointer is still inside. A radio button (nonzero mask) takes no capture: left-down
 * presses it and raises the other buttons of its groups among the owner's children.
 */
#include "Src/button.h"

#include "Src/container.h"
#include "Src/eventdispatcher.h"
#include "Src/vsound.h"

namespace {

void PlayCentred(TVSound* sound) {
  if (!sound) return;
  sound->Play();
  sound->SetPan(0.0f);
}

}  // namespace

TButton::TButton(TButtonCallback click) : clickCallback(click) { kind = kElementButton; }

void TButton::SetState(int newState) {
  // An unchanged state sends no refresh, so OnLeftHeld setting kButtonDown on every held frame
  // does not redraw a button that is already down.
  if (newState == state) return;
  state = newState;
  HandleEvent(TUIEvent(kEventRefresh));
}

void TButton::Clicked() {
  PlayCentred(clickSound);
  if (clickCallback) clickCallback(this);
}

void TButton::Pressed() {
  PlayCentred(pressSound);
  if (pressCallback) pressCallback(this);
}

void TButton::Released() {
  PlayCentred(releaseSound);
  if (releaseCallback) releaseCallback(this);
}

void TButton::Held() {
  if (heldCallback) heldCallback(this);
}

void TButton::SetRadioGroup(TContainer* owner, int mask, TButtonCallback press) {
  radioOwner = owner;
  radioMask = mask;
  pressCallback = press;
}

void TButton::ResetRadioGroup(TContainer* owner, TButton* button) {
  if (!owner) return;
  for (TUIElement* child : owner->children) {
    // The kind tag is what makes the static_cast below valid.
    if (!child || child->kind != kElementButton || child == button) continue;
    auto* other = static_cast<TButton*>(child);
    // Masks 0b011 and 0b110 share bit 0b010, so the other button is raised; 0b001 and 0b110 share
    // none, so it keeps its state. Disabled buttons are left alone.
    if ((other->radioMask & button->radioMask) == 0 || other->state == kButtonDisabled) continue;
    other->SetState(kButtonUp);
  }
}

void TButton::PressRadio() {
  // A radio button that is already down ignores presses, so its sound and callback fire once per
  // selection.
  if (state == kButtonDisabled || state == kButtonDown) return;
  SetState(kButtonDown);
  Pressed();
  ResetRadioGroup(radioOwner, this);
}

void TButton::OnLeftDown(TPoint) {
  if (IsRadio()) {
    PressRadio();
    return;
  }
  if (state == kButtonDisabled) return;
  captured = true;
  // While held, the button alone receives the mouse events.
  EventDispatcher.SetTarget(this);
  SetState(kButtonDown);
  Pressed();
}

void TButton::OnLeftHeld(TPoint point) {
  if (IsRadio() || state != kButtonDown) return;
  // Leaving the rect raises the button but keeps the capture; OnMouseMove lowers it again when the
  // pointer comes back.
  if (!rect.Contains(point)) {
    SetState(kButtonUp);
    return;
  }
  Held();
  SetState(kButtonDown);
}

void TButton::OnMouseMove(TPoint point) {
  if (IsRadio() || state == kButtonDisabled || !captured) return;
  SetState(rect.Contains(point) ? kButtonDown : kButtonUp);
}

void TButton::OnLeftUp(TPoint point) {
  if (IsRadio() || !captured) return;
  captured = false;
  EventDispatcher.ResetTarget();
  // The capture is given back before this check, so a button disabled while held still frees the
  // target.
  if (state == kButtonDisabled) return;
  SetState(kButtonUp);
  Released();
  // The click comes last: its callback may delete the button.
  if (rect.Contains(point)) Clicked();
}
