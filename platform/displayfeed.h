#pragma once
// Inside the platform layer only: what the event pump and the process exit
// need of the display.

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
// Closes the window and frees SDL's objects (process exit).
void ReleaseWindow();

}  // namespace plat::displayfeed
