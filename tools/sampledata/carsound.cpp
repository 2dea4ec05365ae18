#include "tools/sampledata/carsound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sampledata/synth.h"
#include "tools/sampledata/wavewriter.h"

namespace sampledata {
namespace {

// Half the rate of the other sounds: the car files carry these.
constexpr int kRate = 11025;
// The loudest sample's distance from silence, of 127.
constexpr float kPeak = 110.0f / 127.0f;

}  // namespace

std::vector<std::uint8_t> SynthesiseEngineStart(const EngineVoice& voice) {
  const int crank = static_cast<int>(voice.crankSeconds * kRate);
  const int total = crank + static_cast<int>(voice.runSeconds * kRate);
  Noise noise(voice.seed);
  Samples samples(static_cast<std::size_t>(total));
  double phase = 0;
  float lowNoise = 0;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (int i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / kRate;
    lowNoise += 0.08f * (noise.Signed() - lowNoise);
    float s;
    if (i < crank) {
      // The starter's whine under the chug of each compression stroke.
      const double stroke = std::fmod(t * voice.crankRate, 1.0);
      const float chug = static_cast<float>(std::exp(-stroke * 6.0));
      const float whine = 0.15f * static_cast<float>(std::sin(kTwoPi * 180.0 * t));
      s = 0.55f * chug * (0.6f * lowNoise * 4 + static_cast<float>(std::sin(kTwoPi * 55.0 * t))) + whine;
    } else {
      // A blip of revs after it catches, settling to idle.
      const float run = t - voice.crankSeconds;
      const float revs = 1.0f + (voice.revBlip - 1.0f) * std::exp(-run * 3.0f) * std::min(1.0f, run * 8.0f);
      phase += kTwoPi * voice.idleHz * revs / kRate;
      const float firing = static_cast<float>(std::pow(0.5 + 0.5 * std::sin(phase), 6.0));
      const float body = static_cast<float>(0.5 * std::sin(phase * 0.5) + 0.3 * std::sin(phase * 2.0));
      const float fade = std::min(1.0f, (voice.runSeconds - run) * 3.0f);
      s = fade * (0.6f * firing + 0.3f * body + voice.roughness * lowNoise * 3.0f);
    }
    samples[static_cast<std::size_t>(i)] = s;
  }
  Normalise(samples, kPeak);
  return EncodeWave8(kRate, ToPcm8(samples));
}

}  // namespace sampledata
