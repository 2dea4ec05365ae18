#pragma once
// Inside the platform layer only: the sound output through SDL's audio
// device, fed by the mixer from SDL's audio thread.

#include <memory>
#include <string>

#include "platform/audiooutput.h"

namespace plat::sdl {

// Starts SDL's audio and opens the default device for 16-bit stereo at
// OutputRate (SDL converts to what the card takes); null, with SDL's reason,
// when it cannot.
std::unique_ptr<AudioOutput> OpenAudio(std::string* why);

}  // namespace plat::sdl
