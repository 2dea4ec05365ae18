/*
 * The platform display calls are wrapped with two flags, one for a set mode and one for a locked
 * front buffer, so that teardown and unlocking undo only what was actually done.
 */
#include "drivers/software/kitdisplay.h"

#include "Src/palettewindow.h"
#include "platform/display.h"
#include "platform/kit/kitformats.h"

TKitDisplay::~TKitDisplay() {
  if (modeSet) Restore();
}

bool TKitDisplay::SetMode(int width, int height, int bitsPerPixel) {
  bool ok = plat::SetDisplayMode(width, height, bitsPerPixel);
  // Without a window the buffers exist all the same, and Restore gives
  // them back.
  modeSet = plat::IsDisplayModeSet();
  // The helper window is made full-screen even when setting the mode failed.
  SetFullScreenWindow(1);
  return ok;
}

void TKitDisplay::Restore() {
  // Unlocking comes first so the visible image never points at a buffer that has been released.
  if (locked) UnlockVisible();
  plat::RestoreDisplay();
  modeSet = false;
  SetFullScreenWindow(0);
}

void TKitDisplay::SetPalette(const std::uint8_t* rgb768) {
  if (rgb768) plat::SetDisplayPalette(rgb768);
}

bool TKitDisplay::Present(const TKitImage& image) {
  // Only the two 8-bit pixel types are accepted; any other image returns false without being
  // presented.
  if (image.PixelType() != plat::kPixelShared11 && image.PixelType() != plat::kPixelPalette8) return false;
  return plat::PresentImage(image.Pixels(), image.Width(), image.Height(), image.Pitch());
}

TKitImage* TKitDisplay::LockVisible() {
  if (locked) return nullptr;
  plat::PixelBuffer front = plat::LockFrontBuffer();
  if (!front) return nullptr;
  visible.Attach(front.pixels, front.width, front.height, plat::kPixelShared11, front.pitch);
  locked = true;
  return &visible;
}

void TKitDisplay::UnlockVisible() {
  if (!locked) return;
  visible.Clear();
  plat::UnlockFrontBuffer();
  locked = false;
}
