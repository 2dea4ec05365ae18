// The streamed music reader's seed corpus (fuzz/corpus/stream_sound/) is made
// here: run this test with PELLMOOR_WRITE_STREAM_SEEDS=1 to write it. Every
// run checks that the corpus holds every seed, that each is small, and that
// the "ok-" seeds open as a stream while the "bad-" seeds are refused.
//
// The rates are low, so that a few hundred bytes last seconds: the ring then
// holds 2000 ms of a longer file and the refills wrap around it, run out of
// data and go on in silence.

#include <gtest/gtest.h>

#include <filesystem>

#include "Src/seed_check.h"
#include "Src/sound_fixture.h"
#include "Src/streamsound.h"
#include "Src/vsound.h"
#include "common/seed_corpus.h"
#include "common/temp_folder.h"

namespace {

using namespace wavetest;

Bytes Tone8(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(0x80 + (i % 16) * 4);
  return b;
}

std::vector<TCorpusSeed> StreamSeeds() {
  Bytes cut = Wave({.rate = 100, .bits = 8}, Tone8(300));
  cut[40] = 0xF4;  // the data chunk claims 500 bytes of the 300 there are
  cut[41] = 0x01;
  return {
      {"ok-mono8-3s.wav", Wave({.rate = 100, .bits = 8}, Tone8(300))},
      {"ok-stereo16-1500ms.wav", Wave({.channels = 2, .rate = 100}, Samples16(Ramp(300)))},
      {"ok-mono16-odd-ring.wav", Wave({.rate = 150}, Samples16(Ramp(430)))},
      {"ok-data-cut-short.wav", cut},
      {"bad-not-pcm.wav", Wave({.tag = 2, .rate = 100, .bits = 8}, Tone8(300))},
      {"bad-block-size.wav", Wave({.rate = 100, .bits = 8, .align = 2}, Tone8(300))},
      {"bad-rate-below-mixer.wav", Wave({.rate = 50, .bits = 8}, Tone8(300))},
      {"bad-no-data.wav", Riff({FormatChunk({.rate = 100, .bits = 8})})},
  };
}

class StreamSeedCorpus : public SoundTest {};

TEST_F(StreamSeedCorpus, ValidSeedsOpenAsStreamsAndBrokenSeedsAreRefused) {
  WorkingFolder folder;
  TVSound first;  // opens the device, as the game's first sound does
  CheckSeedCorpus(SeedCorpusFolder("stream_sound"), "PELLMOOR_WRITE_STREAM_SEEDS", StreamSeeds(), 2048,
                  [&](const Bytes& bytes) {
                    WriteWholeFile(folder / "seed.wav", AsString(bytes));
                    TStreamSound stream;
                    return stream.Create(&SoundDevice, "seed.wav") ? 1u : 0u;
                  });
}

}  // namespace
