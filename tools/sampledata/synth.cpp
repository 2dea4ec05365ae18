/*
 * Turns tone, noise and struck-metal descriptions into float sample buffers and then into 8-bit
 * PCM. Each Add or Strike call builds its voice sample by sample and mixes it in through Put. Put
 * either grows the buffer or, in loop mode, folds indices modulo the current length, so a looping
 * buffer needs its final size before wrapped voices go in. Hiss voices draw from a caller-owned
 * Noise, so the order of calls decides which noise each one gets. Normalise, CrossfadeLoop and
 * ToPcm8 work on a whole mixed buffer.
 */
#include "tools/sampledata/synth.h"

#include <algorithm>
#include <cmath>

namespace sampledata {
namespace {

// Removes the step at each wrap of a saw or square, so that high notes do
// not fold back into harsh low tones.
float PolyBlep(float phase, float increment) {
  // Just after a wrap the correction rises from -1 at phase 0 to 0 one step later; just before a
  // wrap it rises from 0 to +1, so the two halves meet the jump from either side.
  if (phase < increment) {
    const float t = phase / increment;
    return t + t - t * t - 1.0f;
  }
  if (phase > 1.0f - increment) {
    const float t = (phase - 1.0f) / increment;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float Oscillator(Wave wave, float phase, float increment) {
  switch (wave) {
    case Wave::kSine:
      return std::sin(2.0f * kPi * phase);
    case Wave::kTriangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::kSaw:
      // The saw drops from +1 to -1 at the wrap, and subtracting the correction rounds that edge
      // over about two samples.
      return 2.0f * phase - 1.0f - PolyBlep(phase, increment);
    case Wave::kSquare:
    case Wave::kPulse25: {
      const float width = wave == Wave::kSquare ? 0.5f : 0.25f;
      float v = phase < width ? 1.0f : -1.0f;
      v += PolyBlep(phase, increment);
      // The falling edge at `width` is moved onto phase 0 so the same correction can be subtracted
      // there. With width 0.5 and phase 0.5, the naive -1 plus 0 minus PolyBlep(0) = -1 gives 0,
      // the midpoint of the edge.
      float shifted = phase + 1.0f - width;
      shifted -= std::floor(shifted);
      return v - PolyBlep(shifted, increment);
    }
  }
  return 0.0f;
}

// Negative indices are dropped. With wrap the index folds modulo the current size and nothing
// grows; an empty buffer cannot wrap, so it grows instead, zero-filled up to the index.
void Put(Samples& into, long index, float v, bool wrap) {
  if (index < 0) return;
  if (wrap && !into.empty()) {
    into[static_cast<std::size_t>(index) % into.size()] += v;
    return;
  }
  if (static_cast<std::size_t>(index) >= into.size()) into.resize(static_cast<std::size_t>(index) + 1, 0.0f);
  into[static_cast<std::size_t>(index)] += v;
}

}  // namespace

// Rounded to the nearest frame, so 0.005 s, which is 110.25 frames, gives 110.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kSoundRate)); }

float NoteHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Noise::Unit() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) / 16777216.0f;
}

void Filter::Tune(float hz, float q) {
  // The centre is held between 10 Hz and 0.45 of the rate (about 9922 Hz), so w stays below pi.
  hz = std::clamp(hz, 10.0f, kSoundRate * 0.45f);
  const float w = 2.0f * kPi * hz / kSoundRate;
  const float alpha = std::sin(w) / (2.0f * q);
  const float c = std::cos(w);
  const float a0 = 1.0f + alpha;
  switch (kind_) {
    case kLowPass:
      b0_ = (1.0f - c) / 2.0f;
      b1_ = 1.0f - c;
      b2_ = b0_;
      break;
    case kHighPass:
      b0_ = (1.0f + c) / 2.0f;
      b1_ = -(1.0f + c);
      b2_ = b0_;
      break;
    case kBandPass:
      b0_ = alpha;
      b1_ = 0.0f;
      b2_ = -alpha;
      break;
  }
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2.0f * c / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Filter::Step(float x) {
  // The two past inputs and two past outputs persist between calls, so one filter must be stepped
  // through one continuous signal.
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

float Envelope(float t, float seconds, float attack, float decay) {
  // The level rises linearly over `attack`, then falls tenfold every `decay` seconds counted from
  // the end of the attack. For example, attack 0.01, decay 0.5 and t 0.51 give 0.1.
  float level = attack > 0.0f && t < attack ? t / attack : 1.0f;
  if (decay > 0.0f) level *= std::pow(0.1f, std::max(0.0f, t - attack) / decay);
  const float release = 0.005f;
  if (t > seconds - release) level *= std::max(0.0f, (seconds - t) / release);
  return level;
}

void Add(Samples& into, float at, const Tone& tone, bool wrap) {
  const int n = Frames(tone.seconds);
  const long start = Frames(at);
  float phase = 0.0f;
  // The pitch at sample i is fromHz·exp(slide·i/n), so a slide from 200 to 800 Hz passes 400 Hz
  // halfway. Both pitches must be positive for the log.
  const float slide = std::log(tone.toHz / tone.fromHz);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    float hz = tone.fromHz * std::exp(slide * i / n);
    if (tone.vibratoHz > 0.0f) hz *= 1.0f + tone.vibratoDepth * std::sin(2.0f * kPi * tone.vibratoHz * t);
    const float increment = hz / kSoundRate;
    Put(into, start + i,
        tone.level * Envelope(t, tone.seconds, tone.attack, tone.decay) *
            Oscillator(tone.wave, phase, increment),
        wrap);
    // Phase is accumulated rather than computed from time, so a sliding or vibrato pitch never
    // jumps.
    phase += increment;
    phase -= std::floor(phase);
  }
}

void Add(Samples& into, float at, const Hiss& hiss, Noise& noise, bool wrap) {
  const int n = Frames(hiss.seconds);
  const long start = Frames(at);
  // Each hiss gets a new filter with empty history, while the shared noise keeps advancing across
  // calls.
  Filter filter(hiss.band, hiss.hz, hiss.q);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    // The band is re-tuned only every 32 samples, along an exponential path from hz toward toHz.
    if (hiss.toHz > 0.0f && i % 32 == 0)
      filter.Tune(hiss.hz * std::pow(hiss.toHz / hiss.hz, float(i) / n), hiss.q);
    const float v = filter.Step(noise.Signed());
    Put(into, start + i, hiss.level * Envelope(t, hiss.seconds, hiss.attack, hiss.decay) * v, wrap);
  }
}

void Add(Samples& into, float at, const Samples& sound, float gain, bool wrap) {
  const long start = Frames(at);
  for (std::size_t i = 0; i < sound.size(); ++i)
    Put(into, start + static_cast<long>(i), gain * sound[i], wrap);
}

void Strike(Samples& into, float at, float hz, const std::vector<Partial>& partials, float level, bool wrap) {
  float longest = 0.0f;
  for (const Partial& p : partials) longest = std::max(longest, p.ring);
  // The voice lasts twice the longest ring, by which time that partial is down to a hundredth.
  // With no partials, n is 0 and nothing is added.
  const int n = Frames(longest * 2.0f);
  const long start = Frames(at);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / kSoundRate;
    float v = 0.0f;
    for (const Partial& p : partials)
      if (p.ratio * hz < kSoundRate * 0.45f)
        v += p.level * std::pow(0.1f, t / p.ring) * std::sin(2.0f * kPi * p.ratio * hz * t);
    // A 0.7 ms ramp softens the strike, and the last 110 frames fade to zero.
    const float onset = std::min(1.0f, t / 0.0007f);
    const float tail = std::min(1.0f, float(n - i) / Frames(0.005f));
    Put(into, start + i, level * onset * tail * v, wrap);
  }
}

void Normalise(Samples& s, float peak) {
  float most = 0.0f;
  for (float v : s) most = std::max(most, std::fabs(v));
  // A silent or empty buffer is left untouched rather than divided by zero.
  if (most <= 0.0f) return;
  for (float& v : s) v *= peak / most;
}

void CrossfadeLoop(Samples& s, float overlap) {
  const std::size_t n = static_cast<std::size_t>(Frames(overlap));
  // Nothing is done unless the buffer is longer than twice the overlap.
  if (n == 0 || s.size() <= 2 * n) return;
  const std::size_t length = s.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // At i = 0 the start is almost all of s[length], the sample that originally followed s[length
    // - 1]. After the cut, the jump from the end back to the start therefore continues the signal;
    // 0.05 s overlaps 1103 frames.
    const float t = (i + 0.5f) / n;
    // Equal-power fade keeps uncorrelated noise at an even level.
    s[i] = s[i] * std::sin(0.5f * kPi * t) + s[length + i] * std::cos(0.5f * kPi * t);
  }
  s.resize(length);
}

std::vector<std::uint8_t> ToPcm8(const Samples& s) {
  std::vector<std::uint8_t> pcm;
  pcm.reserve(s.size());
  for (float v : s)
    pcm.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(128.0f + 127.0f * v), 0L, 255L)));
  return pcm;
}

}  // namespace sampledata
