#include "tools/sampledata/carsound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sampledata {
namespace {

constexpr int kRate = 11025;

void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// A small repeatable noise source, so the same voice gives the same bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace

std::vector<std::uint8_t> SynthesiseEngineStart(const EngineVoice& voice) {
  const int crank = static_cast<int>(voice.crankSeconds * kRate);
  // An even count needs no pad byte after the data chunk.
  const int total = (crank + static_cast<int>(voice.runSeconds * kRate)) & ~1;
  Noise noise(voice.seed);
  std::vector<float> samples(static_cast<std::size_t>(total));
  double phase = 0;
  float lowNoise = 0;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (int i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / kRate;
    lowNoise += 0.08f * (noise.Next() - lowNoise);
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
  float peak = 1e-6f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  PutU32(out, static_cast<std::uint32_t>(36 + total));
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // one channel
  PutU32(out, kRate);
  PutU32(out, kRate);  // bytes per second
  PutU16(out, 1);      // block align
  PutU16(out, 8);      // bits per sample
  PutId(out, "data");
  PutU32(out, static_cast<std::uint32_t>(total));
  for (float s : samples) out.push_back(static_cast<std::uint8_t>(std::lround(128.0f + 110.0f * s / peak)));
  return out;
}

}  // namespace sampledata
