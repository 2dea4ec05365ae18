// The sound mixer: one second of 44.1 kHz stereo output, mixed in the sound
// card's blocks of 1024 frames, with 16 copies of one sound playing looped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audiomixer.h"
#include "platform/audiooutput.h"

namespace {

constexpr int Copies = 16;
constexpr std::size_t BlockFrames = 1024;

// Copies of a one-second sound in the format, each started at its own place,
// with its own volume and pan.
void MixOneSecond(benchmark::State& state, int channels, int rate, int bits) {
  auto mixer = plat::AudioMixer::Create(plat::OutputRate);
  plat::PcmFormat format;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  auto first = mixer->CreateBuffer(format, std::size_t(rate) * std::size_t(format.BlockAlign()));
  std::vector<std::uint8_t> bytes(first->Size());
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 37 + i / 100);
  first->Write(0, bytes.data(), bytes.size());
  std::vector<std::unique_ptr<plat::SoundBuffer>> copies;
  copies.push_back(std::move(first));
  for (int i = 1; i < Copies; ++i) copies.push_back(mixer->Duplicate(*copies[0]));
  for (int i = 0; i < Copies; ++i) {
    copies[std::size_t(i)]->SetPosition(std::size_t(i) * 997 * std::size_t(format.BlockAlign()));
    copies[std::size_t(i)]->SetVolume(-i * 50);
    copies[std::size_t(i)]->SetPan((i - Copies / 2) * 500);
    copies[std::size_t(i)]->Play(true);
  }
  std::vector<std::int16_t> out(BlockFrames * 2);
  for (auto _ : state) {
    for (std::size_t done = 0; done < std::size_t(plat::OutputRate); done += BlockFrames) {
      mixer->Mix(out.data(), std::min(BlockFrames, std::size_t(plat::OutputRate) - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["copies"] = Copies;
}

void MixerSecond16BitMonoSameRate(benchmark::State& state) { MixOneSecond(state, 1, 44100, 16); }
void MixerSecond16BitStereoSameRate(benchmark::State& state) { MixOneSecond(state, 2, 44100, 16); }
void MixerSecond8BitMono22k(benchmark::State& state) { MixOneSecond(state, 1, 22050, 8); }

BENCHMARK(MixerSecond16BitMonoSameRate)->Unit(benchmark::kMillisecond);
BENCHMARK(MixerSecond16BitStereoSameRate)->Unit(benchmark::kMillisecond);
BENCHMARK(MixerSecond8BitMono22k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
