// The WAVE reader over arbitrary bytes, from memory and from a file through
// lstream, and the sound made of them mixed on a virtual output.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Src/cmdline.h"
#include "Src/vsound.h"
#include "Src/wavefile.h"
#include "platform/virtualaudio.h"

namespace {

// One folder for the whole run, removed at exit.
struct TFuzzDir {
  std::filesystem::path path;

  TFuzzDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("pm-fuzz-wave-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) path = candidate;
    }
  }
  ~TFuzzDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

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
  static TFuzzDir dir;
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
  if (!dir.path.empty()) {
    const std::string file = (dir.path / "fz.wav").string();
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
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
