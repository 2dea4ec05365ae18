// The WAVE reader's seed corpus (fuzz/corpus/wave_reader/) is made here: run
// this test with PELLMOOR_WRITE_WAVE_SEEDS=1 to write it. Every run checks
// that the corpus holds every seed, that each is small, and that the "ok-"
// seeds parse while the "bad-" seeds are refused.

#include <gtest/gtest.h>

#include <filesystem>

#include "Src/seed_check.h"
#include "Src/wave_bytes.h"
#include "Src/wavefile.h"
#include "common/seed_corpus.h"

namespace {

namespace fs = std::filesystem;
using namespace wavetest;

Bytes Patched(Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
  return b;
}

std::vector<TCorpusSeed> WaveSeeds() {
  const Bytes mono16 = Wave({}, Samples16(Ramp(24)));
  Bytes nonPcm = FormatPayload({.tag = 2, .bits = 4, .avgBytes = 4000, .align = 32});
  Put16(nonPcm, 2);
  nonPcm.push_back(0x20);
  nonPcm.push_back(0x00);
  Bytes cut = mono16;
  cut.resize(cut.size() - 5);
  return {
      {"ok-mono16.wav", mono16},
      {"ok-stereo8-22k.wav",
       Wave({.channels = 2, .rate = 22050, .bits = 8}, Bytes{0x80, 0xFF, 0x00, 0x7F, 0x81, 0x90})},
      {"ok-stereo16-11k.wav", Wave({.channels = 2, .rate = 11025}, Samples16(Ramp(16, 9)))},
      {"ok-list-and-odd-chunks.wav",
       Riff({Chunk("LIST", Bytes(5, 'i')), FormatChunk({.bits = 8}), Chunk("data", Bytes(7, 0x90))})},
      {"ok-non-pcm-extra.wav", Riff({Chunk("fmt ", nonPcm), Chunk("data", Bytes(32, 0x11))})},
      {"ok-riff-past-end.wav", Patched(mono16, 4, {0xFF, 0x10, 0, 0})},
      {"ok-truncated-data.wav", cut},
      {"ok-huge-data.wav", Patched(mono16, 40, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"bad-not-riff.wav", Patched(mono16, 0, {'R', 'I', 'F', 'X'})},
      {"bad-no-data.wav", Riff({FormatChunk({})})},
      {"bad-no-format.wav", Riff({Chunk("data", Bytes(4, 0))})},
      {"bad-short-format.wav", Riff({Chunk("fmt ", Bytes(12, 1)), Chunk("data", Bytes(4, 0))})},
      {"bad-zero-bytes-per-second.wav", Patched(mono16, 28, {0, 0, 0, 0})},
  };
}

fs::path CorpusFolder() { return SeedCorpusFolder("wave_reader"); }

TEST(WaveSeedCorpus, ValidSeedsParseAndBrokenSeedsAreRefused) {
  CheckSeedCorpus(CorpusFolder(), "PELLMOOR_WRITE_WAVE_SEEDS", WaveSeeds(), 512, [](const Bytes& bytes) {
    TWaveFile wave;
    return wave.OpenMemory(Bytes(bytes)) ? 1u : 0u;
  });
}

}  // namespace
