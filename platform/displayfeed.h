#pragma once
// Inside the platform layer only: what the event pump and the video
// subsystem need of the display.

#include <cstdint>

namespace plat::displayfeed {

// Shows the front buffer when something changed and it is not locked.
void ShowIfChanged();
// The window needs drawing again (resized, uncovered).
void MarkChanged();
// SDL's id of the display window; 0 without one.
std::uint32_t WindowId();
// The logical point under a window point (window coordinates as SDL reports
// mouse positions); false without a window.
bool WindowToLogical(int windowX, int windowY, int& logicalX, int& logicalY);
// Moves the system cursor onto a logical point when the display is full
// screen and has the input focus.
void WarpCursor(int logicalX, int logicalY);
// Drops the window without a call into SDL (the display is gone, or SDL's
// state cannot be trusted after a fault); it closes with the process.
void ForgetWindow();

}  // namespace plat::displayfeed
