// The workshop's tools and the garage's own noises.
#include <cmath>

#include "tools/sampledata/soundmakers.h"

namespace sampledata {

Samples Ratchet(bool fastening) {
  // An air ratchet: the motor's hiss and whine under a fast train of pawl
  // clicks. Undoing a bolt runs free and speeds up; fastening slows as the
  // bolt tightens and ends on a hard click.
  const float length = 0.75f;
  Samples s(Frames(length + 0.1f));
  Noise noise(fastening ? 23 : 24);
  Add(s, 0.0f, Hiss{Filter::kHighPass, 2500, 0, 0.7f, length, 0.1f, 0.02f, 0.0f}, noise);
  Add(s, 0.0f,
      Tone{Wave::kSaw, fastening ? 420.0f : 380.0f, fastening ? 300.0f : 520.0f, length, 0.12f, 0.03f, 0.0f});
  float at = 0.01f;
  while (at < length - 0.02f) {
    const float progress = at / length;
    Strike(s, at, 2600.0f + 400.0f * noise.Unit(), {{1.0f, 1.0f, 0.012f}, {1.73f, 0.6f, 0.008f}}, 0.7f);
    Add(s, at, Hiss{Filter::kHighPass, 3000, 0, 0.7f, 0.008f, 0.9f, 0.0003f, 0.003f}, noise);
    const float rate = fastening ? 30.0f - 14.0f * progress : 18.0f + 14.0f * progress;
    at += 1.0f / rate;
  }
  if (fastening) {
    Strike(s, length - 0.01f, 1500.0f, {{1.0f, 1.0f, 0.06f}, {2.4f, 0.6f, 0.04f}, {4.1f, 0.3f, 0.03f}}, 1.0f);
    Add(s, length - 0.01f, Tone{Wave::kSine, 180, 140, 0.1f, 0.6f, 0.001f, 0.04f});
  }
  return s;
}

Samples AirPuff() {
  // The trigger pulled on nothing: a short blast of air.
  Samples s(Frames(0.25f));
  Noise noise(7);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 3000, 1500, 0.8f, 0.22f, 1.0f, 0.005f, 0.08f}, noise);
  return s;
}

Samples SprayLoop() {
  // A spray can's steady hiss, gently wavering; about two seconds that run on
  // into their start.
  const float length = 2.0f, overlap = 0.25f;
  Samples s(Frames(length + overlap));
  Noise noise(31);
  Filter high(Filter::kHighPass, 3500, 0.7f);
  Filter body(Filter::kBandPass, 7000, 0.8f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSoundRate;
    const float waver =
        1.0f + 0.08f * std::sin(2.0f * kPi * 3.0f * t) + 0.05f * std::sin(2.0f * kPi * 5.0f * t);
    const float x = noise.Signed();
    s[i] = waver * (0.6f * high.Step(x) + 0.5f * body.Step(x));
  }
  CrossfadeLoop(s, overlap);
  return s;
}

Samples Bead(float hz) {
  // The mixing ball knocking inside the can: two quick metallic clacks,
  // muffled a little by the can.
  Samples s(Frames(0.2f));
  Noise noise(static_cast<unsigned>(hz));
  for (float at : {0.0f, 0.07f}) {
    Strike(s, at, hz, {{1.0f, 1.0f, 0.03f}, {1.58f, 0.5f, 0.02f}, {2.9f, 0.3f, 0.015f}},
           at > 0 ? 0.6f : 1.0f);
    Add(s, at, Tone{Wave::kSine, 900, 850, 0.05f, 0.3f, 0.0005f, 0.02f});
  }
  return s;
}

Samples Magnet() {
  // An electromagnet coming on: a mains hum that swells, and the part
  // jumping onto it with a clank.
  Samples s(Frames(0.7f));
  Noise noise(3);
  Add(s, 0.0f, Tone{Wave::kSaw, 100, 100, 0.65f, 0.35f, 0.15f, 0.0f});
  Add(s, 0.0f, Tone{Wave::kSine, 200, 200, 0.65f, 0.25f, 0.15f, 0.0f});
  Strike(s, 0.22f, 900.0f, {{1.0f, 1.0f, 0.12f}, {2.2f, 0.7f, 0.08f}, {3.7f, 0.4f, 0.05f}}, 0.8f);
  Add(s, 0.22f, Hiss{Filter::kLowPass, 2000, 0, 0.7f, 0.03f, 0.6f, 0.0005f, 0.015f}, noise);
  return s;
}

Samples Zoom() {
  // The view flying in: a whoosh whose band climbs, with a rising whine.
  Samples s(Frames(0.6f));
  Noise noise(1);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 400, 4000, 2.0f, 0.55f, 0.9f, 0.3f, 0.0f}, noise);
  Add(s, 0.0f, Tone{Wave::kSine, 300, 1200, 0.55f, 0.15f, 0.3f, 0.0f});
  return s;
}

Samples Repair() {
  // A hammer on metal three times, then a spanner's quick turns.
  Samples s(Frames(1.1f));
  Noise noise(4);
  for (float at : {0.0f, 0.22f, 0.44f}) {
    Strike(s, at, 620.0f,
           {{1.0f, 1.0f, 0.2f}, {2.76f, 0.6f, 0.12f}, {5.4f, 0.4f, 0.08f}, {8.9f, 0.2f, 0.05f}}, 1.0f);
    Add(s, at, Tone{Wave::kSine, 140, 90, 0.08f, 0.6f, 0.0005f, 0.03f});
  }
  for (int k = 0; k < 4; ++k)
    Strike(s, 0.72f + 0.07f * k, 2200.0f + 150.0f * k, {{1.0f, 1.0f, 0.015f}, {1.8f, 0.5f, 0.01f}}, 0.5f);
  return s;
}

Samples Flush() {
  // A cistern: the lever's clunk, a rush of water that swirls and gurgles
  // away, and the tank refilling with a thin hiss.
  Samples s(Frames(2.4f));
  Noise noise(2);
  Add(s, 0.0f, Tone{Wave::kSine, 200, 120, 0.1f, 0.6f, 0.001f, 0.04f});
  Filter rush(Filter::kLowPass, 1200, 0.7f);
  Filter swirl(Filter::kBandPass, 500, 3.0f);
  const int start = Frames(0.08f), n = Frames(1.8f);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    if (i % 32 == 0) swirl.Tune(400.0f + 250.0f * std::sin(2.0f * kPi * 4.0f * t) + 150.0f * t, 3.0f);
    const float x = noise.Signed();
    s[start + i] += Envelope(t, 1.8f, 0.15f, 1.4f) * (0.6f * rush.Step(x) + 1.2f * swirl.Step(x));
  }
  // Gurgles: bubbles whose pitch jumps up as they burst.
  float at = 0.6f;
  while (at < 1.9f) {
    const float hz = 250.0f + 350.0f * noise.Unit();
    Add(s, at, Tone{Wave::kSine, hz, hz * 2.2f, 0.05f, 0.35f * (2.0f - at), 0.003f, 0.03f});
    at += 0.05f + 0.1f * noise.Unit();
  }
  Add(s, 1.6f, Hiss{Filter::kBandPass, 2500, 0, 1.0f, 0.8f, 0.12f, 0.2f, 0.0f}, noise);
  return s;
}

Samples CashRegister() {
  // Keys punched, the drawer rolling out, and the bell: "ka-ching".
  Samples s(Frames(1.4f));
  Noise noise(5);
  for (float at : {0.0f, 0.08f, 0.16f}) {
    Add(s, at, Hiss{Filter::kBandPass, 1800, 0, 1.0f, 0.03f, 0.7f, 0.0005f, 0.012f}, noise);
    Add(s, at, Tone{Wave::kSine, 400, 300, 0.05f, 0.4f, 0.0005f, 0.02f});
  }
  Add(s, 0.28f, Hiss{Filter::kLowPass, 700, 0, 0.7f, 0.18f, 0.7f, 0.02f, 0.15f}, noise);
  Add(s, 0.28f, Tone{Wave::kSaw, 60, 45, 0.18f, 0.3f, 0.02f, 0.15f});
  Add(s, 0.45f, Tone{Wave::kSine, 120, 70, 0.12f, 0.6f, 0.001f, 0.05f});
  Strike(s, 0.3f, 2093.0f,
         {{1.0f, 1.0f, 0.6f},
          {2.0f, 0.45f, 0.35f},
          {2.76f, 0.35f, 0.3f},
          {5.4f, 0.2f, 0.15f},
          {1.5f, 0.25f, 0.4f}},
         0.9f);
  return s;
}

Samples Footstep() {
  // A work boot on concrete: the heel's thud and the grit under the sole.
  Samples s(Frames(0.28f));
  Noise noise(17);
  Add(s, 0.0f, Tone{Wave::kSine, 110, 60, 0.12f, 0.9f, 0.001f, 0.04f});
  Add(s, 0.0f, Hiss{Filter::kLowPass, 900, 0, 0.7f, 0.06f, 0.7f, 0.001f, 0.025f}, noise);
  Add(s, 0.04f, Hiss{Filter::kBandPass, 3500, 0, 0.8f, 0.15f, 0.25f, 0.01f, 0.08f}, noise);
  return s;
}

}  // namespace sampledata
