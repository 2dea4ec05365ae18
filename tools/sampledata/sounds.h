#pragma once
// The game's sounds, synthesised into "Data/Sound8/" as 8-bit mono WAVE
// files at 22050 samples a second.

#include <string>
#include <vector>

#include "tools/sampledata/synth.h"

namespace sampledata {

struct SoundSpec {
  const char* name;  // the game's name inside the sound folder, '\' separated
  bool loops;        // played looped: its end runs on into its start
  Samples (*make)();
};

// Every sound the game names.
const std::vector<SoundSpec>& SoundSpecs();

bool MakeSounds(const std::string& dataFolder);

}  // namespace sampledata
