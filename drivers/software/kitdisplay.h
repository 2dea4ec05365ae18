#pragma once
// The imaging kit's full-screen display object as the software device uses
// it: the 8-bit mode, the hardware palette, presenting a finished frame and
// locking the visible surface. The screen itself is the platform's
// process-wide display, which the game's paste functions share.

#include <cstdint>

#include "platform/kit/kitimage.h"

class TKitDisplay {
 public:
  TKitDisplay() = default;
  TKitDisplay(const TKitDisplay&) = delete;
  TKitDisplay& operator=(const TKitDisplay&) = delete;
  // Gives the screen back when a mode is still set.
  ~TKitDisplay();

  // Sets the full-screen mode and makes the helper window the full-screen
  // window. False when the platform refuses the mode or opens no window
  // for it.
  bool SetMode(int width, int height, int bitsPerPixel);
  // Gives the screen back and parks the helper window.
  void Restore();
  // The hardware palette: 256 (red, green, blue) triples.
  void SetPalette(const std::uint8_t* rgb768);
  // Copies an 8-bit image of the screen size to the visible surface.
  bool Present(const TKitImage& image);
  // The visible surface as an image over its memory (pitch included), or
  // null when no mode is set or it is locked already. The image stays valid
  // until UnlockVisible.
  TKitImage* LockVisible();
  void UnlockVisible();

 private:
  bool modeSet = false;
  bool locked = false;
  TKitImage visible;
};
