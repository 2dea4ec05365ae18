#pragma once
// Inside the platform layer only: SDL's video subsystem, started on first
// need (a display mode, the screen-saver switch). It is never stopped: the
// window closes with the program's shut-down, and what SDL holds of the
// desktop goes with the process, so that no call into SDL or X runs at exit.

#include <string>

namespace plat::sdl {

// Starts the video subsystem once; false (with the reason) when it cannot,
// when the display was lost or let go of (platform/displayloss.h), or when
// the only driver SDL could start draws off screen and SDL_VIDEODRIVER did
// not ask for one: there is no display to show the program on.
bool EnsureVideo(std::string* why);
// Started, and neither lost nor let go of: SDL's video may be called.
bool VideoActive();
// The display of the desktop the environment names (DISPLAY, else
// WAYLAND_DISPLAY); null when it names none.
const char* DesktopName();
// There is a desktop to show a window on: one is named, it was neither lost
// nor found missing, and SDL does not draw off screen. Safe in a signal
// handler: it neither allocates nor locks.
bool HasDesktop();
// SDL's drivers that show nothing on any screen.
bool IsHeadlessDriver(const char* driver);

}  // namespace plat::sdl
