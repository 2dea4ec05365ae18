#pragma once
// Engine sounds of the sample cars, synthesised as WAVE files (8-bit mono
// PCM) that the car-model files carry for their ignition entries.

#include <cstdint>
#include <vector>

namespace sampledata {

struct EngineVoice {
  float crankSeconds = 0.8f;  // the starter turning before the engine catches
  float crankRate = 7.0f;     // compression strokes per second while cranking
  float idleHz = 38.0f;       // firing frequency once it runs
  float runSeconds = 1.6f;
  float roughness = 0.25f;  // share of noise in the exhaust note
  float revBlip = 1.6f;     // how far the first rev rises above idle
  std::uint32_t seed = 1;
};

// A whole WAVE file (EncodeWave8): 11025 Hz, 8-bit unsigned, one channel.
std::vector<std::uint8_t> SynthesiseEngineStart(const EngineVoice& voice);

}  // namespace sampledata
