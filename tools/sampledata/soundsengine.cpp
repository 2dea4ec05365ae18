// Engines: the starter, the firing of a four-cylinder engine, cars driving
// off, and the roar that greets the player.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sampledata/soundmakers.h"

namespace sampledata {
namespace {

using Curve = std::function<float(float t)>;

// A running engine: one combustion pulse per firing (two per turn of a
// four-cylinder crank), each a thump with a puff of exhaust noise, through a
// muffler's low pass. rpm and level are given over time.
void EngineRun(Samples& s, float at, float seconds, const Curve& rpm, const Curve& level, Noise& noise,
               float muffler = 900.0f) {
  const int start = Frames(at), n = Frames(seconds);
  if (static_cast<int>(s.size()) < start + n) s.resize(start + n, 0.0f);
  Filter exhaust(Filter::kLowPass, muffler, 0.9f);
  Filter body(Filter::kBandPass, 140, 1.2f);
  float phase = 0.0f;
  int cylinder = 0;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    const float firingHz = std::max(1.0f, rpm(t) / 60.0f * 2.0f);
    phase += firingHz / kSoundRate;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      cylinder = (cylinder + 1) % 4;
    }
    // Cylinders fire slightly unevenly, which gives the idle its lope.
    const float strength = 0.8f + 0.1f * float(cylinder % 3) + 0.1f * noise.Unit();
    const float pulse = std::exp(-phase * 6.0f) * strength;
    const float x = pulse * (0.7f * noise.Signed() + 1.0f);
    const float fade = std::min(1.0f, std::min(t, seconds - t) / 0.02f);
    s[start + i] += fade * level(t) * (exhaust.Step(x) + 0.6f * body.Step(x));
  }
}

// The starter motor turning the engine over: a geared whine that drags at
// every compression stroke, `strokes` times a second.
void Cranking(Samples& s, float at, float seconds, float strokes, float level, Noise& noise) {
  const int start = Frames(at), n = Frames(seconds);
  if (static_cast<int>(s.size()) < start + n) s.resize(start + n, 0.0f);
  Filter grind(Filter::kBandPass, 1100, 2.0f);
  float whine = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    const float cycle = strokes * t - std::floor(strokes * t);
    const float drag = 0.5f + 0.5f * std::cos(2.0f * kPi * cycle);
    const float hz = 170.0f - 45.0f * drag;
    whine += hz / kSoundRate;
    whine -= std::floor(whine);
    const float motor = 2.0f * whine - 1.0f + 0.5f * std::sin(4.0f * kPi * whine);
    const float fade = std::min(1.0f, std::min(t / 0.05f, (seconds - t) / 0.08f));
    s[start + i] +=
        fade * level * (0.55f + 0.45f * (1.0f - drag)) * (0.5f * motor + 0.6f * grind.Step(noise.Signed()));
  }
}

// The solenoid: a relay's sharp click with a short buzz.
void Solenoid(Samples& s, float at, Noise& noise) {
  Add(s, at, Hiss{Filter::kHighPass, 2000, 0, 0.7f, 0.015f, 0.8f, 0.0005f, 0.006f}, noise);
  Add(s, at, Tone{Wave::kSine, 700, 650, 0.04f, 0.5f, 0.0005f, 0.015f});
}

float Smooth(float t) { return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : t * t * (3.0f - 2.0f * t); }

}  // namespace

Samples EngineCatches() {
  // Cranks for a second, catches, revs up and settles into an idle.
  Samples s(Frames(3.3f));
  Noise noise(77);
  Solenoid(s, 0.0f, noise);
  Cranking(s, 0.03f, 1.15f, 4.5f, 0.55f, noise);
  EngineRun(
      s, 1.0f, 2.3f,
      [](float t) {
        return t < 0.35f ? 300.0f + 1500.0f * Smooth(t / 0.35f)
                         : 1800.0f - 950.0f * Smooth((t - 0.35f) / 0.6f);
      },
      [](float t) { return (t < 0.05f ? t / 0.05f : 1.0f) * (t > 2.0f ? (2.3f - t) / 0.3f : 1.0f); }, noise);
  return s;
}

Samples EngineFalseStart() {
  // Cranks, coughs twice, sputters and dies; the starter runs down.
  Samples s(Frames(2.3f));
  Noise noise(78);
  Solenoid(s, 0.0f, noise);
  Cranking(s, 0.03f, 1.75f, 4.5f, 0.55f, noise);
  for (float at : {0.7f, 1.15f})
    EngineRun(
        s, at, 0.09f, [](float) { return 600.0f; }, [](float) { return 0.9f; }, noise);
  EngineRun(
      s, 1.4f, 0.45f, [](float t) { return 700.0f - 600.0f * t; },
      [](float t) { return 0.8f * (1.0f - t / 0.45f); }, noise);
  Add(s, 1.78f, Tone{Wave::kSaw, 150, 60, 0.4f, 0.2f, 0.0f, 0.2f});
  return s;
}

Samples NoStarter() {
  // Turning the key with no starter: the solenoid clicks, nothing turns.
  Samples s(Frames(1.3f));
  Noise noise(79);
  for (float at : {0.0f, 0.45f, 0.9f}) Solenoid(s, at, noise);
  return s;
}

Samples CarDeparts() {
  // A car pulling away through two gears and fading into the distance.
  Samples s(Frames(4.5f));
  Noise noise(80);
  EngineRun(
      s, 0.0f, 4.4f,
      [](float t) {
        if (t < 1.6f) return 900.0f + 2300.0f * Smooth(t / 1.6f);
        if (t < 1.8f) return 3200.0f - 1400.0f * Smooth((t - 1.6f) / 0.2f);
        return 1800.0f + 1200.0f * Smooth((t - 1.8f) / 2.0f);
      },
      [](float t) { return (t < 0.1f ? t / 0.1f : 1.0f) * std::pow(0.1f, std::max(0.0f, t - 1.0f) / 3.2f); },
      noise, 1400.0f);
  Samples tyres(Frames(4.4f));
  Add(tyres, 0.0f, Hiss{Filter::kLowPass, 500, 0, 0.7f, 4.4f, 0.15f, 0.5f, 3.0f}, noise);
  Add(s, 0.0f, tyres);
  return s;
}

Samples GameGo() {
  // The garage opens: an engine blipped twice and a bright brass chord.
  Samples s(Frames(2.6f));
  Noise noise(81);
  EngineRun(
      s, 0.0f, 1.5f,
      [](float t) {
        const float blip1 = std::exp(-std::pow((t - 0.3f) / 0.12f, 2.0f));
        const float blip2 = std::exp(-std::pow((t - 0.75f) / 0.15f, 2.0f));
        return 850.0f + 2600.0f * blip1 + 3600.0f * blip2;
      },
      [](float t) { return std::min(1.0f, t / 0.05f) * (t > 1.1f ? (1.5f - t) / 0.4f : 1.0f); }, noise,
      1200.0f);
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f})
    for (float detune : {-0.08f, 0.08f})
      Add(s, 1.0f,
          Tone{Wave::kSaw, NoteHz(note + detune), NoteHz(note + detune), 1.5f, 0.12f, 0.04f, 1.2f, 5.0f,
               0.004f});
  Add(s, 1.0f, Tone{Wave::kSine, NoteHz(36), NoteHz(36), 1.4f, 0.4f, 0.01f, 1.0f});
  return s;
}

}  // namespace sampledata
