#pragma once
// The sound tests' setting: sound on, a virtual output that the test pulls
// frames from, and the log in memory. Each test starts with the device
// closed, so its first sound opens it again.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/game_globals.h"
#include "Src/log_capture.h"
#include "Src/sounddevice.h"
#include "Src/wave_bytes.h"
#include "platform/virtualaudio.h"

class SoundTest : public ::testing::Test {
 protected:
  using Samples = std::vector<std::int16_t>;

  void SetUp() override {
    ResetGameGlobals();
    SoundDevice.Release();
    SoundQuality = 2;
    plat::UseVirtualAudioOutput(true);
  }
  void TearDown() override {
    SoundDevice.Release();
    plat::UseVirtualAudioOutput(false);
    SoundQuality = 3;
  }

  plat::VirtualAudioOutput& Output() {
    auto* output = dynamic_cast<plat::VirtualAudioOutput*>(SoundDevice.output.get());
    if (!output) ADD_FAILURE() << "no virtual output open";
    return *output;
  }
  std::size_t PlayingCount() { return Output().Mixer().PlayingCount(); }
  // The left side of the next frames (the tests' sounds are mono).
  Samples PullLeft(std::size_t frames) {
    const Samples stereo = Output().Pull(frames);
    Samples left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }

  static std::vector<std::string>& LogLines() { return TLogCapture::Lines(); }

  TLogCapture log;
};

// A mono 16-bit file at the output's rate whose samples all hold the value.
inline wavetest::Bytes FlatWave(std::size_t frames, std::int16_t value) {
  return wavetest::Wave({}, wavetest::Samples16(std::vector<std::int16_t>(frames, value)));
}
