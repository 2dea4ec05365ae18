#pragma once
// Inside the platform layer only: keeps the ALSA sound library's own error
// lines off the terminal.
//
// ALSA prints every error it meets to stderr itself (eight lines when the
// machine has no sound card), besides returning it; SDL already turns the
// failure into its error text, and the game logs that it runs without sound.

namespace plat::sdl {

// Gives ALSA an error handler that drops the lines. The library is loaded
// (and kept loaded, so that the handler stays when SDL lets go of its own
// handle); nothing happens on a machine without it.
void QuietAlsaErrors();

}  // namespace plat::sdl
