#pragma once
// Inside the platform layer only: SDL's video subsystem, started on first
// need (a display mode, the screen-saver switch) and stopped at process exit.

#include <string>

namespace plat::sdl {

// Starts the video subsystem once; false (with SDL's reason) when it cannot.
bool EnsureVideo(std::string* why);
bool VideoActive();

}  // namespace plat::sdl
