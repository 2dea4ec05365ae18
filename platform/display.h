#pragma once
// The process-wide display: the 8-bit palettised screen that the software
// driver draws into and the game pastes into.
//
// The display keeps in memory a front buffer (the visible surface, which the
// game locks to paste into), a back buffer of the same size and a 256-entry
// palette. It shows the front buffer through the palette in a window that
// keeps the screen's aspect, scaled by nearest pixel, with black bars where
// the window's shape differs; in full screen the window covers the desktop in
// its current mode.
//
// Showing happens in the event pump (platform/events.h), at most once per
// pump pass and only when something changed: presenting an image, unlocking
// the front buffer and setting the palette mark the display changed, and the
// next pump shows it. So writes into the front buffer become visible at the
// next pump, and many pastes cost one show.
//
// Without a video device (SDL_VIDEODRIVER=dummy) nothing is shown on screen,
// but every buffer keeps its pixels and the shown frame can be read back.

#include <chrono>
#include <cstdint>
#include <vector>

namespace plat {

// An 8-bit pixel buffer: rows of `pitch` bytes, `width` of them used.
struct PixelBuffer {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;

  explicit operator bool() const { return pixels != nullptr; }
};

// Sets the mode: width x height at 8 bits per pixel (the only depth there
// is), sizes 1 to 4096. The buffers are made anew and cleared to index 0, and
// the window is opened. False when the mode is refused or no window could be
// opened (DisplayError says why); in the latter case the buffers exist all
// the same.
bool SetDisplayMode(int width, int height, int bitsPerPixel);
// Gives the screen back: the window closes and the buffers go.
void RestoreDisplay();
bool IsDisplayModeSet();
// The logical screen size: the mode's, or 640 x 480 while no mode is set.
void GetDisplaySize(int& width, int& height);
// True while a window shows the display.
bool DisplayHasWindow();
// Why the last SetDisplayMode failed (empty after a success).
const char* DisplayError();

// The hardware palette: 256 (red, green, blue) triples.
void SetDisplayPalette(const std::uint8_t* rgb768);
void GetDisplayPalette(std::uint8_t* rgb768);

// Copies an image of the screen size into the front buffer. False when no mode
// is set, the size differs or the pitch is smaller than the width.
bool PresentImage(const std::uint8_t* pixels, int width, int height, int pitch);

// The front buffer's memory, for one lock at a time: empty when no mode is set
// or it is locked already.
PixelBuffer LockFrontBuffer();
// False when it was not locked.
bool UnlockFrontBuffer();

// The back buffer, always accessible while a mode is set (empty otherwise),
// and the copy of it to the front buffer.
PixelBuffer BackBuffer();
bool FlipBackBuffer();

// Full screen (the desktop's mode) or a resizable window. The choice holds
// across modes.
void SetDisplayFullScreen(bool fullScreen);
bool IsDisplayFullScreen();

// For tests and screenshots: the last frame shown, as 0x00RRGGBB pixels of
// the screen size, row by row (empty before the first show); and how many
// times the display was shown.
const std::vector<std::uint32_t>& ShownFrame();
std::uint32_t DisplayShowCount();
// For tests: how long shows were held back to come no sooner than a refresh
// after the one before, all told.
std::chrono::steady_clock::duration DisplayHeldBack();

// For tests: draws the current front buffer into the window's renderer the
// way a show does and reads the result back (0x00RRGGBB pixels of the
// window's output size, bars included). False without a window.
bool ReadWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);

}  // namespace plat
