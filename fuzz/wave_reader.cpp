// The WAVE reader over arbitrary bytes, from memory and from a file through
// lstream, and the sound made of them mixed on a virtual output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/vsound.h"
#include "Src/wavefile.h"
#include "fuzz/input_file.h"
#include "platform/virtualaudio.h"

namespace {

// Everything the reader gives, twice over.
void Drain(TWaveFile& wave) {
  std::uint8_t buffer[4096];
  for (int pass = 0; pass < 2; ++pass) {
    while (wave.Read(buffer, sizeof buffer) > 0) {
    }
    wave.SeekToData();
  }
  wave.SilenceByte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool soundOn = [] {
    plat::UseVirtualAudioOutput(true);
    SoundQuality = 2;
    return true;
  }();
  (void)soundOn;

  {
    TWaveFile wave;
    if (wave.OpenMemory(std::vector<std::uint8_t>(data, data + size))) Drain(wave);
  }
  {
    const std::string file = InputFile("wave_reader", "fz.wav", data, size);
    TWaveFile wave;
    if (wave.Open(file.c_str())) Drain(wave);
  }
  {
    TVSound sound;
    sound.LoadFromMemory(data, size);
    sound.SetLooping(true);
    sound.Play();
    sound.Play();
    if (auto* output = dynamic_cast<plat::VirtualAudioOutput*>(SoundDevice.output.get())) output->Pull(512);
  }
  return 0;
}
