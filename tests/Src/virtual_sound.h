#pragma once
// Sound on through a virtual output for the life of the object, for tests
// whose fixture is not a sound test: the device is closed before and after,
// so the first sound made opens the virtual output. Declare it before
// anything that holds sounds, so that it goes last.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/sounddevice.h"
#include "Src/wave_bytes.h"
#include "common/temp_folder.h"
#include "platform/virtualaudio.h"

class TVirtualSound {
 public:
  TVirtualSound() {
    SoundDevice.Release();
    SoundQuality = 2;
    plat::UseVirtualAudioOutput(true);
  }
  ~TVirtualSound() {
    SoundDevice.Release();
    plat::UseVirtualAudioOutput(false);
    SoundQuality = 3;
  }
  TVirtualSound(const TVirtualSound&) = delete;
  TVirtualSound& operator=(const TVirtualSound&) = delete;

  // A mono 16-bit file at the output's rate: `frames` samples of `value`.
  static void WriteMarker(const std::string& path, std::size_t frames, std::int16_t value) {
    using namespace wavetest;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteWholeFile(path, AsString(Wave({}, Samples16(std::vector<std::int16_t>(frames, value)))));
  }

  // False (with a failure) while no virtual output is open.
  bool IsOpen() const {
    const bool open = Virtual() != nullptr;
    if (!open) ADD_FAILURE() << "no virtual output open";
    return open;
  }
  std::size_t PlayingCount() const { return IsOpen() ? Virtual()->Mixer().PlayingCount() : 0; }
  // The left side of the next frames.
  std::vector<std::int16_t> PullLeft(std::size_t frames) const {
    std::vector<std::int16_t> left;
    if (!IsOpen()) return left;
    const std::vector<std::int16_t> stereo = Virtual()->Pull(frames);
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }
  // Mixes the next frames and counts the samples that hold value.
  std::size_t CountSamples(std::size_t frames, std::int16_t value) const {
    std::size_t n = 0;
    for (std::int16_t sample : PullLeft(frames)) n += sample == value;
    return n;
  }

 private:
  static plat::VirtualAudioOutput* Virtual() {
    return dynamic_cast<plat::VirtualAudioOutput*>(SoundDevice.output.get());
  }
};
