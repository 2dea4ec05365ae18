// Voices made by a small formant synthesiser: a buzzing glottal source
// through three vowel resonances, with noise for the consonants. Enough for
// an auctioneer's calls, a murmuring crowd and the crows over the lot.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/sampledata/soundmakers.h"

namespace sampledata {
namespace {

enum class Kind { kVowel, kSonorant, kStop, kVoicedStop, kFricative, kAspirate };

struct Phone {
  char symbol;
  Kind kind;
  float f1, f2, f3;
  float seconds;
  float noiseHz;  // the band of its noise, if any
};

// English-like sounds, one symbol each: vowels a e i o u @ (schwa) A (as in
// "cat"), then consonants.
constexpr Phone kPhones[] = {
    {'a', Kind::kVowel, 730, 1090, 2440, 0.13f, 0},
    {'e', Kind::kVowel, 530, 1840, 2480, 0.11f, 0},
    {'i', Kind::kVowel, 300, 2250, 2950, 0.11f, 0},
    {'o', Kind::kVowel, 570, 840, 2410, 0.13f, 0},
    {'u', Kind::kVowel, 330, 900, 2300, 0.11f, 0},
    {'@', Kind::kVowel, 520, 1400, 2500, 0.08f, 0},
    {'A', Kind::kVowel, 680, 1700, 2400, 0.12f, 0},
    {'n', Kind::kSonorant, 280, 1300, 2500, 0.06f, 0},
    {'m', Kind::kSonorant, 280, 1000, 2300, 0.06f, 0},
    {'l', Kind::kSonorant, 380, 1000, 2700, 0.06f, 0},
    {'r', Kind::kSonorant, 420, 1250, 1650, 0.06f, 0},
    {'w', Kind::kSonorant, 300, 700, 2200, 0.05f, 0},
    {'y', Kind::kSonorant, 280, 2200, 3000, 0.05f, 0},
    {'t', Kind::kStop, 0, 0, 0, 0.07f, 4200},
    {'k', Kind::kStop, 0, 0, 0, 0.07f, 2200},
    {'p', Kind::kStop, 0, 0, 0, 0.07f, 900},
    {'d', Kind::kVoicedStop, 300, 1700, 2600, 0.05f, 3500},
    {'g', Kind::kVoicedStop, 300, 1900, 2400, 0.05f, 2000},
    {'b', Kind::kVoicedStop, 300, 900, 2300, 0.05f, 800},
    {'s', Kind::kFricative, 0, 0, 0, 0.1f, 6000},
    {'f', Kind::kFricative, 0, 0, 0, 0.08f, 3000},
    {'h', Kind::kAspirate, 0, 0, 0, 0.06f, 1500},
};

const Phone* Find(char symbol) {
  for (const Phone& p : kPhones)
    if (p.symbol == symbol) return &p;
  return nullptr;
}

// Speaks the text (phone symbols; ' ' a short pause, '!' lengthens the
// vowel before it) at a pitch falling from `fromHz` to `toHz`.
Samples Speak(const std::string& words, float fromHz, float toHz, Noise& noise, float pace = 1.0f) {
  // The closing pause lets the voice die away instead of stopping dead.
  const std::string text = words + "  ";
  Samples s;
  Filter formant[3] = {
      {Filter::kBandPass, 500, 6}, {Filter::kBandPass, 1500, 12}, {Filter::kBandPass, 2500, 18}};
  Filter hiss(Filter::kBandPass, 3000, 1.5f);
  float f[3] = {500, 1500, 2500};
  float glottis = 0.0f;
  float voice = 0.0f;  // smoothed voicing level, so phones join without clicks
  float total = 0.0f;
  for (char c : text) total += c == ' ' ? 0.08f : c == '!' ? 0.1f : Find(c) ? Find(c)->seconds : 0.0f;
  total *= pace;
  float elapsed = 0.0f;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '!') continue;
    const Phone* phone = Find(c);
    float seconds = (c == ' ' ? 0.08f : phone ? phone->seconds : 0.0f) * pace;
    if (k + 1 < text.size() && text[k + 1] == '!') seconds += 0.1f * pace;
    const int n = Frames(seconds);
    if (phone) hiss.Tune(phone->noiseHz > 0 ? phone->noiseHz : 1500, 1.5f);
    for (int i = 0; i < n; ++i) {
      const float t = float(i) / kSoundRate;
      const float progress = (elapsed + t) / total;
      const float pitch = fromHz * std::pow(toHz / fromHz, progress) * (1.0f + 0.01f * noise.Signed());
      float voicing = 0.0f, breath = 0.0f;
      if (phone) {
        switch (phone->kind) {
          case Kind::kVowel:
            voicing = 1.0f;
            break;
          case Kind::kSonorant:
            voicing = 0.45f;
            break;
          case Kind::kVoicedStop:
            voicing = t < seconds * 0.6f ? 0.15f : 0.6f;
            breath = t >= seconds * 0.6f && t < seconds * 0.75f ? 0.5f : 0.0f;
            break;
          case Kind::kStop:
            breath = t > seconds * 0.55f ? 0.8f * std::exp(-(t - seconds * 0.55f) / 0.012f) : 0.0f;
            break;
          case Kind::kFricative:
            breath = 0.35f * std::min(1.0f, std::min(t, seconds - t) / 0.015f);
            break;
          case Kind::kAspirate:
            breath = 0.25f;
            break;
        }
        if (phone->f1 > 0 && i % 16 == 0) {
          const float glide = std::min(1.0f, 16.0f / Frames(0.03f));
          for (int j = 0; j < 3; ++j)
            f[j] += (std::array<float, 3>{phone->f1, phone->f2, phone->f3}[j] - f[j]) * glide;
          for (int j = 0; j < 3; ++j) formant[j].Tune(f[j], f[j] / (60.0f + 25.0f * j));
        }
      }
      voice += (voicing - voice) * 0.004f;
      glottis += pitch / kSoundRate;
      glottis -= std::floor(glottis);
      const float source = voice * (1.0f - 2.0f * glottis) + 0.05f * voice * noise.Signed();
      const float vowel =
          formant[0].Step(source) + 0.5f * formant[1].Step(source) + 0.25f * formant[2].Step(source);
      s.push_back(vowel + breath * hiss.Step(noise.Signed()));
    }
    elapsed += seconds;
  }
  return s;
}

}  // namespace

Samples AuctionBid(int call) {
  // Bidders' shouts and the auctioneer's calls of the next price.
  static const struct {
    const char* text;
    float fromHz, toHz, pace;
  } calls[] = {
      {"ye!p", 150, 115, 1.0f},         {"h@!p", 175, 130, 1.0f},         {"hi!r", 120, 95, 1.0f},
      {"yes s@!r", 140, 105, 1.0f},     {"twen!ti", 165, 120, 0.9f},      {"f@!rdi na!u", 155, 110, 0.85f},
      {"fo!rdi dal@r", 130, 100, 0.8f}, {"fifti fi!fti", 170, 125, 0.8f}, {"ga!d@ bi!d", 145, 100, 0.9f},
  };
  const auto& c = calls[call];
  Noise noise(200 + call);
  return Speak(c.text, c.fromHz, c.toHz, noise, c.pace);
}

Samples CrowdChatter() {
  // A murmuring crowd: several voices talking over each other at a
  // distance, three seconds that run on into their start.
  const float length = 3.0f, overlap = 0.4f;
  Samples s(Frames(length + overlap));
  Noise noise(300);
  static const char* const words[] = {"wel", "dat",  "ka!r", "so",  "i",  "nau", "yes",  "@n",
                                      "it",  "wi!l", "ba!d", "hau", "mi", "tu",  "re!l", "go"};
  for (int v = 0; v < 7; ++v) {
    const float pitch = (v % 2 ? 190.0f : 110.0f) + 30.0f * noise.Unit();
    float at = 0.3f * noise.Unit();
    while (at < length + overlap) {
      std::string phrase;
      const int count = 2 + static_cast<int>(noise.Unit() * 4);
      for (int w = 0; w < count; ++w) phrase += std::string(words[static_cast<int>(noise.Unit() * 16)]) + " ";
      const Samples said = Speak(phrase, pitch * 1.1f, pitch * 0.9f, noise, 0.9f);
      Add(s, at, said, 0.25f + 0.15f * noise.Unit());
      at += said.size() / float(kSoundRate) + 0.2f + 0.8f * noise.Unit();
    }
  }
  s.resize(Frames(length + overlap));
  Filter distance(Filter::kLowPass, 2200, 0.7f);
  for (float& v : s) v = distance.Step(v);
  Add(s, 0.0f, Hiss{Filter::kLowPass, 400, 0, 0.7f, length + overlap, 0.05f, 0.0f, 0.0f}, noise);
  CrossfadeLoop(s, overlap);
  return s;
}

Samples Crow(int caws) {
  // A crow's harsh "caw": a rough, nasal buzz that falls a little.
  Samples s(Frames(caws * 0.55f + 0.2f));
  Noise noise(400 + caws);
  for (int k = 0; k < caws; ++k) {
    const float at = 0.05f + k * 0.5f;
    const int n = Frames(0.32f);
    Filter nasal(Filter::kBandPass, 1400, 3.0f), bright(Filter::kBandPass, 2600, 4.0f);
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float t = float(i) / kSoundRate;
      const float hz = (560.0f - 120.0f * t / 0.32f) * (1.0f + 0.06f * noise.Signed());
      phase += hz / kSoundRate;
      phase -= std::floor(phase);
      const float buzz = (phase < 0.3f ? 1.0f : -0.4f) + 0.3f * noise.Signed();
      const float level = Envelope(t, 0.32f, 0.03f, 0.5f) * (k == caws - 1 ? 0.8f : 1.0f);
      s[Frames(at) + i] += level * (nasal.Step(buzz) + 0.6f * bright.Step(buzz));
    }
  }
  return s;
}

Samples FieldLoop() {
  // An open field: wind rising and falling through the grass, and now and
  // then a small bird; four seconds that run on into their start.
  const float length = 4.0f, overlap = 0.5f;
  Samples s(Frames(length + overlap));
  Noise noise(500);
  Filter wind(Filter::kBandPass, 400, 0.8f), grass(Filter::kHighPass, 2500, 0.7f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSoundRate;
    if (i % 64 == 0) wind.Tune(350.0f + 150.0f * std::sin(2.0f * kPi * t / 2.0f), 0.8f);
    const float gust = 0.6f + 0.4f * std::sin(2.0f * kPi * t / length * 2.0f + 1.0f);
    const float x = noise.Signed();
    s[i] = gust * (0.7f * wind.Step(x) + 0.12f * grass.Step(x));
  }
  CrossfadeLoop(s, overlap);
  for (float at : {0.4f, 0.55f, 2.3f, 2.42f, 2.54f, 3.7f})
    Add(s, at,
        Tone{Wave::kSine, 3800.0f + 600.0f * noise.Unit(), 5200.0f, 0.07f, 0.12f, 0.01f, 0.0f, 30.0f, 0.03f},
        true);
  return s;
}

}  // namespace sampledata
