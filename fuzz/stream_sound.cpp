// The streamed music reader over arbitrary bytes: a WAVE file opened as a
// stream (its ring primed from the file), then played on a virtual output and
// a virtual clock, its refill run every timer period past the file's end, and
// played once more from the beginning.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Src/cmdline.h"
#include "Src/sounddevice.h"
#include "Src/streamsound.h"
#include "fuzz/input_file.h"
#include "platform/audiooutput.h"
#include "platform/clock.h"
#include "platform/periodictimer.h"
#include "platform/virtualaudio.h"

namespace {

// Periods played each time: past the end of every seed, and a bound on the
// work a file that lasts longer makes.
constexpr int kPeriods = 16;

void PlayThrough(TStreamSound& stream, plat::VirtualAudioOutput& output) {
  stream.Play();
  const auto frames = std::size_t(plat::OutputRate) * std::size_t(stream.periodMs) / 1000;
  for (int period = 0; period < kPeriods && stream.IsPlaying(); ++period) {
    output.Pull(frames);
    plat::AdvanceClock(std::uint32_t(stream.periodMs));
    plat::FireVirtualTimers();
    stream.Update();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plat::VirtualAudioOutput* const output = [] {
    plat::UseVirtualAudioOutput(true);
    plat::UseVirtualClock(1000);
    plat::UseVirtualTimers(true);
    SoundQuality = 2;
    SoundDevice.Create();
    return dynamic_cast<plat::VirtualAudioOutput*>(SoundDevice.output.get());
  }();
  if (!output) return 0;

  const std::string file = InputFile("stream_sound", "fz.wav", data, size);
  TStreamSound stream;
  if (!stream.Create(&SoundDevice, file.c_str())) return 0;
  PlayThrough(stream, *output);
  PlayThrough(stream, *output);
  stream.Release();
  return 0;
}
