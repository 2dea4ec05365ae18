#include "Src/eventdispatcher.h"

#include <memory>

#include "Src/container.h"
#include "Src/frameclock.h"
#include "Src/pastefuncs.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/kit/kitimage.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"

TEventDispatcher EventDispatcher;

void TEventRouter::SetTarget(TEventReceiver* receiver) { target = receiver; }
void TEventRouter::ClearTarget() { target = nullptr; }
void TEventRouter::PumpFrame() {}

void TEventDispatcher::ResetTarget() { target = defaultTarget; }

void TEventDispatcher::Tick(bool redrawPointer) {
  TickFrameClock();
  pointer.Update(redrawPointer);
}

void TEventDispatcher::PlayToEnd(TVSound* sound) {
  if (!sound) return;
  sound->Play();
  while (sound->IsPlaying()) Tick(true);
  plat::DropButtonChanges();
}

void TEventDispatcher::PumpFrame() {
  Tick(true);
  pointer.ReadButtons();
  // The glove, unless the car view takes the pointer for its tool again in
  // this frame's events: whatever holds the targets instead (a dialog, a
  // wait, a captured button) shows the glove without doing anything itself.
  // The tool stays meanwhile, so that nothing drawn on the way (the host's
  // frame before the car view hears of the pointer) shows the glove over it.
  pointer.toolTaken = false;
  pointer.StartFrameEvents();
  if (target) SendMouseEvents();
  if (!pointer.toolTaken) pointer.ResetCursor();
  pointer.ShowPictureChange();
  if (keyboardTarget) SendKeyEvents();
  if (defaultTarget) defaultTarget->OnRefresh();
}

// The target is read anew for every event: a handler may take the capture
// (a pressed button) or let it go.
void TEventDispatcher::SendMouseEvents() {
  const int buttons = pointer.Buttons();
  const int before = pointer.previousButtons;
  const TPoint from = pointer.previousPosition;
  const int x = pointer.position.x;
  const int y = pointer.position.y;
  auto send = [&](std::int32_t code) {
    if (target) target->HandleEvent(TUIEvent(code, x, y));
  };
  if (buttons & plat::MouseRight) {
    send(kEventRightHeld);
    if (!(before & plat::MouseRight)) send(kEventRightDown);
  }
  send(kEventFrame);
  if (!(TPoint(x, y) == from)) send(kEventMouseMove);
  if (buttons & plat::MouseLeft) {
    send(kEventLeftHeld);
    if (!(before & plat::MouseLeft)) send(kEventLeftDown);
  } else if (before & plat::MouseLeft) {
    send(kEventLeftUp);
  }
  pointer.previousButtons = buttons;
}

void TEventDispatcher::SendKeyEvents() {
  keyCount = 0;
  for (int code = 0; code < plat::KeyTableSize && keyCount < kMaxKeys; ++code) {
    if (plat::IsKeyDown(code)) keysDown[keyCount++] = code;
  }
  for (int i = 0; i < kMaxKeys && keysDown[i] != 0; ++i) {
    if (keyboardTarget) keyboardTarget->HandleEvent(TUIEvent(kEventKeyDown, keysDown[i], 0));
  }
  for (int i = 0; i < kMaxKeys && keysDownBefore[i] != 0; ++i) {
    bool stillDown = false;
    for (int code : keysDown) stillDown = stillDown || code == keysDownBefore[i];
    if (!stillDown && keyboardTarget)
      keyboardTarget->HandleEvent(TUIEvent(kEventKeyUp, keysDownBefore[i], 0));
  }
  for (int i = 0; i < kMaxKeys; ++i) {
    keysDownBefore[i] = keysDown[i];
    keysDown[i] = 0;
  }
}

void TEventDispatcher::AddKeyToList(int scanCode) {
  if (keyCount >= kMaxKeys) return;
  for (int i = 0; i < keyCount; ++i) {
    if (keysDown[i] == scanCode) return;
  }
  keysDown[keyCount++] = scanCode;
}

namespace {

constexpr std::uint32_t kDragSleepMs = 20;

// Kept from one drag to the next and made anew at each area's size.
std::unique_ptr<TKitImage> DragPicture;
std::unique_ptr<TKitImage> DragSaveUnder;

TKitImage* SizeDragPicture(std::unique_ptr<TKitImage>& picture, int width, int height) {
  if (!picture) picture = std::make_unique<TKitImage>();
  picture->Create(width, height, VideoSystem->GetPixelFormat());
  return picture.get();
}

TRect AreaAt(int width, int height, TPoint at) { return TRect(at.x, at.y, at.x + width, at.y + height); }

}  // namespace

TPoint DragScreenArea(const TRect& area, bool keyed) {
  TEventDispatcher& dispatcher = EventDispatcher;
  TMousePointer& pointer = dispatcher.pointer;
  const int width = area.Width();
  const int height = area.Height();
  TKitImage* dragged = SizeDragPicture(DragPicture, width, height);
  TKitImage* saveUnder = SizeDragPicture(DragSaveUnder, width, height);
  GrabFromScreen(dragged, TPoint(0, 0), kFrontBuffer, area);
  const TPoint offset(area.left - pointer.position.x, area.top - pointer.position.y);

  // An empty panel takes the events, so that nothing reacts during the drag.
  TPanel idle;
  TUIElement* savedDefault = dispatcher.defaultTarget;
  TEventReceiver* savedKeyboard = dispatcher.keyboardTarget;
  dispatcher.SetTarget(&idle);
  dispatcher.defaultTarget = &idle;
  dispatcher.keyboardTarget = nullptr;

  auto placed = [&]() {
    return AreaAt(width, height, TPoint(pointer.position.x + offset.x, pointer.position.y + offset.y));
  };
  TRect r = placed();
  pointer.Hide();
  GrabFromScreen(saveUnder, TPoint(0, 0), kFrontBuffer, r);
  pointer.Show();

  // A quit request ends the drag too; it stays pending for the main loop.
  while ((pointer.Buttons() & plat::MouseLeft) && !plat::QuitRequested()) {
    plat::SleepMs(kDragSleepMs);
    const TPoint before = pointer.position;
    dispatcher.PumpFrame();
    if (pointer.position == before) continue;
    pointer.Hide();
    PasteBitmapToScreen(kFrontBuffer, r.TopLeft(), saveUnder);
    r = placed();
    GrabFromScreen(saveUnder, TPoint(0, 0), kFrontBuffer, r);
    if (keyed) {
      PasteKeyedBitmapToScreen(kFrontBuffer, r.TopLeft(), dragged);
    } else {
      PasteBitmapToScreen(kFrontBuffer, r.TopLeft(), dragged);
    }
    pointer.Show();
  }

  pointer.Hide();
  PasteBitmapToScreen(kFrontBuffer, r.TopLeft(), saveUnder);
  pointer.Show();
  dispatcher.defaultTarget = savedDefault;
  dispatcher.keyboardTarget = savedKeyboard;
  dispatcher.ResetTarget();
  return pointer.position;
}
