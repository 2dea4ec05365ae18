/*
 * Keeps a pointer the game draws itself in the front buffer. Update and ReadButtons turn the
 * platform cursor into window coordinates and hand them to MoveTo, which clamps them and, when
 * asked, restores the old spot and shows the pointer again. Show saves the screen under the
 * pointer before drawing, and RestoreBackground pastes it back, so saves and restores must
 * alternate at the same place. A fixed 32-pixel save-under serves the glove or tool, another sized
 * to the carried picture sits at carryOffset, and restoreCarried records which one Draw last used.
 */
#include "Src/mousepointer.h"

#include <algorithm>
#include <cmath>

#include "Src/palettewindow.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "platform/clock.h"
#include "platform/kit/kitimage.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/windowlist.h"

namespace {

constexpr int kStartX = 600;
constexpr int kStartY = 200;

}  // namespace

TMousePointer::TMousePointer()
    : position(kStartX, kStartY), previousPosition(kStartX, kStartY), eventPosition(kStartX, kStartY) {
  plat::SetFocusWindow(GetHelperWindow());
  plat::SetCursorPosition(kStartX, kStartY);
}

TMousePointer::~TMousePointer() {
  // Only the two save-unders are owned here; glove, tool and carried pictures are not deleted.
  delete saveUnder;
  delete carriedSaveUnder;
}

void TMousePointer::LoadImages() {
  const int format = VideoSystem->GetPixelFormat();
  delete saveUnder;
  delete carriedSaveUnder;
  saveUnder = new TKitImage(kSize, kSize, format);
  carriedSaveUnder = new TKitImage(kSize, kSize, format);
  // The new save-unders are blank, so no restore may happen before the next save; clearing
  // drawnPicture makes the next picture check redraw the pointer.
  backgroundSaved = false;
  drawnPicture = nullptr;
  glove = Resourcer.LoadBitmap("Pointers\\Glove.tga", true);
}

void TMousePointer::ReadButtons() {
  buttons = plat::ReadFrameButtons();
  // A press or release acts where it was made, whenever the pointer last
  // followed the cursor.
  int x = 0;
  int y = 0;
  // With no press or release since the last read, the pointer follows the cursor only through
  // Update.
  if (!plat::LastReadChangeAt(x, y)) return;
  if (VideoSystem) {
    x -= VideoSystem->GetWindowOriginX();
    y -= VideoSystem->GetWindowOriginY();
  }
  // Held inside the screen here, so that the system cursor stays where the
  // player has moved it since.
  const TPoint at(std::clamp(x, 0, kMaxX), std::clamp(y, 0, kMaxY));
  if (!(at == position)) MoveTo(at.x, at.y, true);
}

void TMousePointer::Update(bool redraw) {
  const std::uint32_t now = plat::NowMs();
  // The unsigned subtraction keeps the 17 ms throttle right across a wrap of the millisecond
  // clock; the very first call always runs.
  if (updatedOnce && now - lastUpdate < kUpdateIntervalMs) return;
  updatedOnce = true;
  lastUpdate = now;

  // A quit request stops the pump and stays pending for the main loop.
  plat::DispatchWaitingMessages();

  int x = 0;
  int y = 0;
  plat::GetCursorPosition(x, y);
  if (VideoSystem) {
    x -= VideoSystem->GetWindowOriginX();
    y -= VideoSystem->GetWindowOriginY();
  }
  MoveTo(x, y, redraw);
}

void TMousePointer::StartFrameEvents() {
  previousPosition = eventPosition;
  eventPosition = position;
  ++eventFrames;
}

void TMousePointer::MoveTo(int x, int y, bool redraw) {
  const TPoint from = position;
  position = TPoint(x, y);
  // Example: x = 700 becomes 624, and the system cursor is moved to match so it cannot run ahead
  // of the drawn pointer.
  if (position.x > kMaxX || position.x < 0) {
    position.x = position.x > kMaxX ? kMaxX : 0;
    plat::SetCursorPosition(position.x, y);
  }
  if (position.y > kMaxY || position.y < 0) {
    position.y = position.y > kMaxY ? kMaxY : 0;
    plat::SetCursorPosition(position.x, position.y);
  }

  if (redraw && (!(position == from) || Picture() != drawnPicture)) {
    // The old background goes back at the old position before the new save; otherwise the pointer
    // would leave a trail.
    RestoreBackground(kFrontBuffer, from);
    Show();
  }
}

void TMousePointer::Hide() {
  hidden = true;
  RestoreBackground(kFrontBuffer, position);
}

void TMousePointer::Show() {
  SaveBackground(kFrontBuffer);
  Draw(kFrontBuffer);
  hidden = false;
}

// Nothing is saved, restored or drawn before LoadImages: there is no display
// to draw into yet.
void TMousePointer::RestoreBackground(int buffer, TPoint at) {
  if (!saveUnder || !backgroundSaved) return;
  if (!restoreCarried) {
    PasteBitmapToScreen(buffer, at, saveUnder);
    return;
  }
  // The carried save-under was grabbed at position + carryOffset, so it goes back at the same
  // offset from at.
  PasteBitmapToScreen(buffer, TPoint(at.x + carryOffset.x, at.y + carryOffset.y), carriedSaveUnder);
}

void TMousePointer::SaveBackground(int buffer) {
  if (!saveUnder) return;
  backgroundSaved = true;
  if (toolMode && carrying) {
    const int left = position.x + carryOffset.x;
    const int top = position.y + carryOffset.y;
    GrabFromScreen(carriedSaveUnder, TPoint(0, 0), buffer,
                   TRect(left, top, left + carried->Width(), top + carried->Height()));
    return;
  }
  GrabFromScreen(saveUnder, TPoint(0, 0), buffer,
                 TRect(position.x, position.y, position.x + kSize, position.y + kSize));
}

void TMousePointer::Draw(int buffer) {
  // Cleared even when nothing is drawn, so the next restore uses the pointer-sized save-under
  // unless the carried branch below runs.
  restoreCarried = false;
  if (!saveUnder) return;
  drawnPicture = Picture();
  if (toolMode && carrying) {
    // SaveBackground kept the carried picture's area, so that area is what
    // goes back, even when nothing of the picture lies in the car area.
    restoreCarried = true;
    const int left = position.x + carryOffset.x;
    const int top = position.y + carryOffset.y;
    TRect r(left, top, left + carried->Width(), top + carried->Height());
    if (!r.Intersect(CarryArea)) return;
    // The clipped rectangle moved back into the picture's own coordinates, so only the part inside
    // CarryArea is pasted.
    const TRect source(r.left - left, r.top - top, r.right - left, r.bottom - top);
    PasteKeyedToScreen(buffer, r.TopLeft(), carried, source);
    return;
  }
  TKitImage* picture = toolMode ? tool : glove;
  if (picture) PasteKeyedBitmapToScreen(buffer, position, picture);
}

void TMousePointer::ResetCursor() { toolMode = false; }

void TMousePointer::TakeForTool() {
  toolMode = true;
  toolTaken = true;
}

void TMousePointer::ShowPictureChange() {
  if (hidden || Picture() == drawnPicture) return;
  RestoreBackground(kFrontBuffer, position);
  Show();
}

const TKitImage* TMousePointer::Picture() const {
  // The carried picture counts only in tool mode; carrying outside it shows the glove.
  if (toolMode && carrying) return carried;
  return toolMode ? tool : glove;
}

void TMousePointer::CarryImage(TKitImage* picture) {
  carried = picture;
  const int w = picture->Width();
  const int h = picture->Height();
  if (carriedSaveUnder) carriedSaveUnder->Resize(w, h);
  carrying = true;
  // Centres the picture on the pointer: a 33 x 20 picture gives trunc(-16.5) = -16 and -10.
  carryOffset = TPoint(static_cast<int>(std::trunc(-w * 0.5)), static_cast<int>(std::trunc(-h * 0.5)));
}

// restoreCarried stays set until the next Draw, so the next restore still puts back the carried
// picture's area.
void TMousePointer::DropImage() { carrying = false; }
