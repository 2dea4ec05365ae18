/*
 * Draws a loading progress bar. Init or InitFrame builds an offscreen bar image the size of the
 * rect and resets the count. Each Step then counts one step, and Draw reveals the bar in the front
 * buffer in proportion to count / lastStep.
 */
#include "Src/loadbar.h"

#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "engine/vector.h"
#include "platform/events.h"
#include "platform/kit/kitimage.h"

TLoadBar::~TLoadBar() { delete bar; }

void TLoadBar::Init(int steps, const char* pictureName) {
  TKitImage* picture = Resourcer.LoadBitmap(pictureName, true);
  delete bar;
  bar = new TKitImage(rect.Width(), rect.Height(), VideoSystem->GetPixelFormat());
  // The picture's region at the rect is copied, so the bar is that slice of the picture.
  BlitBitmap(bar, TPoint(0, 0), picture, rect, kPitchPictures);
  count = 0;
  lastStep = steps - 1;
  Resourcer.Unref(picture);
}

void TLoadBar::Step() {
  ++count;
  // Steps from count equal to lastStep on are counted but not drawn.
  if (count < lastStep) Draw();
  plat::PumpEvents();
}

void TLoadBar::Draw() {
  if (!bar || lastStep <= 0) return;
  // E.g. a 201-pixel-wide rect with 11 steps (lastStep 10) at count 5 fills 200 * 5 / 10 = 100
  // pixels.
  const int filled = static_cast<int>((rect.Width() - 1) * static_cast<double>(count) / lastStep);
  PasteToScreen(kFrontBuffer, rect.TopLeft(), bar, TRect(0, 0, filled, rect.Height()));
}

void TLoadBar::InitFrame(int steps) {
  delete bar;
  bar = new TKitImage(rect.Width(), rect.Height(), VideoSystem->GetPixelFormat());
  const TVector3 black(0.0f, 0.0f, 0.0f);
  const int width = rect.Width();
  const int height = rect.Height();
  FillScreenRect(kFrontBuffer, TRect(rect.left, rect.top, rect.left + width + 1, rect.top + 1), black);
  FillScreenRect(kFrontBuffer, TRect(rect.left, rect.bottom, rect.left + width + 1, rect.bottom + 1), black);
  FillScreenRect(kFrontBuffer, TRect(rect.left, rect.top, rect.left + 1, rect.top + height + 1), black);
  FillScreenRect(kFrontBuffer, TRect(rect.right, rect.top, rect.right + 1, rect.top + height + 1), black);
  // Once the frame is drawn, the top-left moves in by one so the fill starts inside the frame;
  // right and bottom stay, so the fill width shrinks by one.
  ++rect.left;
  ++rect.top;
  count = 0;
  lastStep = steps - 1;
}
