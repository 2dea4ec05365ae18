#pragma once
// The process's sound output: a mixer (platform/audiomixer.h) whose frames go
// to the sound card through SDL's audio thread, or, for tests, to no card at
// all: a virtual output mixes only when the test pulls frames from it
// (platform/virtualaudio.h).

#include <memory>
#include <string>

#include "platform/audiomixer.h"

namespace plat {

// The rate every output mixes at; SDL converts to the card's format.
inline constexpr int OutputRate = 44100;

class AudioOutput {
 public:
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  virtual ~AudioOutput() = default;

  AudioMixer& Mixer() { return *mixer; }

 protected:
  explicit AudioOutput(int rate) : mixer(AudioMixer::Create(rate)) {}

  std::shared_ptr<AudioMixer> mixer;
};

// Opens the default sound output; null (and SDL's reason in why) when none
// opens. After UseVirtualAudioOutput (true) it gives a virtual output.
std::unique_ptr<AudioOutput> OpenAudioOutput(std::string* why);

// For tests: later opens give virtual outputs (true) or real ones (false).
void UseVirtualAudioOutput(bool on);
bool IsAudioOutputVirtual();

}  // namespace plat
