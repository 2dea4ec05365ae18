#pragma once
// Inside the platform layer only: SDL's video subsystem, started on first
// need (a display mode, the screen-saver switch). It is never stopped: the
// window closes with the program's shut-down, and what SDL holds of the
// desktop goes with the process, so that no call into SDL or X runs at exit.

#include <string>

namespace plat::sdl {

// Starts the video subsystem once; false (with SDL's reason) when it cannot,
// or when the display was lost or let go of (platform/displayloss.h).
bool EnsureVideo(std::string* why);
// Started, and neither lost nor let go of: SDL's video may be called.
bool VideoActive();

}  // namespace plat::sdl
