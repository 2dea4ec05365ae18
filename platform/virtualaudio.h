#pragma once
// A sound output without a sound card: nothing plays by itself, and each Pull
// mixes the next frames, as the card's audio thread would, for the test to
// look at.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audiooutput.h"

namespace plat {

class VirtualAudioOutput : public AudioOutput {
 public:
  explicit VirtualAudioOutput(int rate = OutputRate) : AudioOutput(rate) {}

  // The next frames as interleaved stereo samples (left, right, left, ...).
  std::vector<std::int16_t> Pull(std::size_t frames);
};

}  // namespace plat
