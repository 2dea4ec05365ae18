#pragma once
// The game's one sound device: the process's sound output and its mixer
// (platform/audiooutput.h). It is opened by the first sound the program makes
// (Src/vsound.h) and released by the shut-down (Src/startup.h).

#include <memory>

#include "platform/audiooutput.h"

class TSoundDevice {
 public:
  TSoundDevice() = default;
  TSoundDevice(const TSoundDevice&) = delete;
  TSoundDevice& operator=(const TSoundDevice&) = delete;
  ~TSoundDevice() { Release(); }

  // Opens the default output; false when none opens.
  bool Create();
  // Closes the output; the next first sound opens it again.
  void Release();

  // Null while closed.
  plat::AudioMixer* Mixer() const { return output ? &output->Mixer() : nullptr; }

  std::unique_ptr<plat::AudioOutput> output;
  // The first sound asked for the device (whatever came of it).
  bool attempted = false;
};

extern TSoundDevice SoundDevice;
