#pragma once
// The small synthesiser the sample sounds are made with: float samples at
// one rate, oscillators with pitch sweeps and decaying envelopes, filtered
// noise from a repeatable generator, resonators, and the final mapping to
// 8-bit samples. Everything is computed in a fixed order, so the same calls
// give the same samples on every run.

#include <cstdint>
#include <vector>

namespace sampledata {

inline constexpr int kSoundRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

using Samples = std::vector<float>;

int Frames(float seconds);
// The frequency of a MIDI note number (69 is A 440 Hz).
float NoteHz(float note);

// A repeatable noise source (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [-1, 1).
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  std::uint32_t state_;
};

// A two-pole resonator band-pass (constant peak gain) or a low or high pass,
// tuned once or re-tuned per sample.
class Filter {
 public:
  enum Kind { kLowPass, kHighPass, kBandPass };
  Filter(Kind kind, float hz, float q) : kind_(kind) { Tune(hz, q); }
  void Tune(float hz, float q);
  float Step(float x);

 private:
  Kind kind_;
  float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

enum class Wave { kSine, kTriangle, kSquare, kSaw, kPulse25 };

// A tone: the pitch slides exponentially from `fromHz` to `toHz` over the
// length, the level rises over `attack` seconds and then falls by `decay`
// (the time to fall to a tenth; 0 holds it), ending with a 5 ms fade.
struct Tone {
  Wave wave = Wave::kSine;
  float fromHz = 440;
  float toHz = 440;
  float seconds = 0.2f;
  float level = 0.5f;
  float attack = 0.002f;
  float decay = 0;
  float vibratoHz = 0;
  float vibratoDepth = 0;  // fraction of the pitch
};

// A burst of noise shaped by a band (low pass, high pass or band pass at
// `hz`), with the same envelope terms as a tone.
struct Hiss {
  Filter::Kind band = Filter::kBandPass;
  float hz = 2000;
  float toHz = 0;  // > 0: the band slides there over the length
  float q = 0.7f;
  float seconds = 0.2f;
  float level = 0.5f;
  float attack = 0.002f;
  float decay = 0;
};

// Adds into `into` from `at` seconds, growing it as needed; with `wrap` the
// part past the end folds back to the start (for seamless loops).
void Add(Samples& into, float at, const Tone& tone, bool wrap = false);
void Add(Samples& into, float at, const Hiss& hiss, Noise& noise, bool wrap = false);
void Add(Samples& into, float at, const Samples& sound, float gain = 1.0f, bool wrap = false);

// A struck metal or bell: partials at ratios of a base pitch, each with its
// own level and ring time (seconds to a tenth).
struct Partial {
  float ratio;
  float level;
  float ring;
};
void Strike(Samples& into, float at, float hz, const std::vector<Partial>& partials, float level,
            bool wrap = false);

// The envelope helper shared by the voices: level at time t.
float Envelope(float t, float seconds, float attack, float decay);

// Scales to the peak (absolute) level.
void Normalise(Samples& s, float peak);
// Makes a loop seamless: the last `overlap` seconds fade into the start and
// are then cut off.
void CrossfadeLoop(Samples& s, float overlap);
// Unsigned 8-bit samples, 128 being silence, clipped at the ends.
std::vector<std::uint8_t> ToPcm8(const Samples& s);

}  // namespace sampledata
