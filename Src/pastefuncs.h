#pragma once
// The paste functions: 2D pictures are copied straight into the device's two
// display buffers (locked through the device) when something changes, opaque
// or keyed (colour 0 is transparent), and grabbed back out of them. Every
// picture that meets in one copy has the display pixel format.

#include "base/rect.h"

class TKitImage;
struct TVector3;

// Screen buffers as the paste functions name them.
enum : int {
  kBackBuffer = 0,
  kFrontBuffer = 1,
};

// How the rows of a copy's destination and source are spaced: by the
// picture's own width x bytes per pixel, or by the display's ScreenPitch.
enum : int {
  kPitchPictures = 0,        // picture to picture
  kPitchToScreen = 1,        // into the front buffer
  kPitchFromScreen = 2,      // out of the front buffer
  kPitchToBackBuffer = 3,    // into the back buffer (a plain picture in the software mode)
  kPitchFromBackBuffer = 4,  // out of the back buffer
};

// Opaque copies: the whole source, or the source rect (right and bottom
// exclusive), to the point of the destination, clipped to both pictures.
void BlitBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, int mode);
void BlitBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, const TRect& sourceRect,
                int mode);
// Keyed copies: source pixels of colour 0 leave the destination as it is.
void BlitKeyedBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, int mode);
void BlitKeyedBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source,
                     const TRect& sourceRect, int mode);

// Pastes into a screen buffer (kFrontBuffer or kBackBuffer) of the current
// device. A buffer that cannot be locked is fatal.
void PasteToScreen(int buffer, const TPoint& point, const TKitImage* picture, const TRect& sourceRect);
void PasteBitmapToScreen(int buffer, const TPoint& point, const TKitImage* picture);
void PasteKeyedToScreen(int buffer, const TPoint& point, const TKitImage* picture, const TRect& sourceRect);
void PasteKeyedBitmapToScreen(int buffer, const TPoint& point, const TKitImage* picture);

// Copies the screen rect of a buffer into the picture at the point.
void GrabFromScreen(TKitImage* picture, const TPoint& point, int buffer, const TRect& screenRect);

// Fills the rect of a buffer with one colour (components 0..1, below 1).
void FillScreenRect(int buffer, const TRect& rect, const TVector3& colour);
