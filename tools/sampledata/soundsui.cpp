// Buttons, dialogs, switches, paper and little jingles of the interface.
#include <cmath>

#include "tools/sampledata/soundmakers.h"

namespace sampledata {
namespace {

// A short mechanical click: a noise tick and a small ringing body.
void Click(Samples& s, float at, float hz, float level, Noise& noise) {
  Add(s, at, Hiss{Filter::kHighPass, 2500, 0, 0.7f, 0.012f, level, 0.0005f, 0.004f}, noise);
  Add(s, at, Tone{Wave::kSine, hz, hz * 0.97f, 0.05f, level * 0.6f, 0.0005f, 0.015f});
}

}  // namespace

Samples ButtonPress() {
  Samples s(Frames(0.09f));
  Noise noise(10);
  Click(s, 0.0f, 1900.0f, 0.9f, noise);
  Click(s, 0.035f, 1400.0f, 0.5f, noise);
  return s;
}

Samples AttachStart() {
  // A latch that snaps shut, then a short air hiss of the tool arming.
  Samples s(Frames(0.35f));
  Noise noise(2);
  Click(s, 0.0f, 1200.0f, 0.8f, noise);
  Add(s, 0.01f, Tone{Wave::kSine, 220, 160, 0.12f, 0.5f, 0.001f, 0.05f});
  Add(s, 0.06f, Hiss{Filter::kHighPass, 3000, 0, 0.7f, 0.26f, 0.35f, 0.03f, 0.15f}, noise);
  return s;
}

Samples SelectorClick() {
  Samples s(Frames(0.12f));
  Noise noise(3);
  Click(s, 0.0f, 1000.0f, 0.9f, noise);
  Add(s, 0.0f, Tone{Wave::kTriangle, 660, 660, 0.1f, 0.35f, 0.002f, 0.05f});
  return s;
}

Samples DialogOpen() {
  // A panel sliding out: a rising swish and two notes going up.
  Samples s(Frames(0.45f));
  Noise noise(8);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 500, 3000, 1.2f, 0.22f, 0.5f, 0.12f, 0.15f}, noise);
  Add(s, 0.12f, Tone{Wave::kTriangle, NoteHz(76), NoteHz(76), 0.15f, 0.5f, 0.003f, 0.12f});
  Add(s, 0.2f, Tone{Wave::kTriangle, NoteHz(83), NoteHz(83), 0.25f, 0.5f, 0.003f, 0.15f});
  return s;
}

Samples DialogClose() {
  Samples s(Frames(0.45f));
  Noise noise(9);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 3000, 500, 1.2f, 0.22f, 0.45f, 0.02f, 0.2f}, noise);
  Add(s, 0.05f, Tone{Wave::kTriangle, NoteHz(83), NoteHz(83), 0.15f, 0.5f, 0.003f, 0.12f});
  Add(s, 0.13f, Tone{Wave::kTriangle, NoteHz(76), NoteHz(76), 0.3f, 0.5f, 0.003f, 0.15f});
  return s;
}

Samples LockClick() {
  // A key turning: a scrape of the tumblers, then the bolt's two clacks.
  Samples s(Frames(0.35f));
  Noise noise(10);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 4000, 2500, 2.0f, 0.12f, 0.25f, 0.02f, 0.0f}, noise);
  Click(s, 0.13f, 2300.0f, 0.9f, noise);
  Click(s, 0.2f, 1700.0f, 1.0f, noise);
  Add(s, 0.2f, Tone{Wave::kSine, 300, 250, 0.1f, 0.4f, 0.001f, 0.04f});
  return s;
}

Samples Klunk(float hz, float weight) {
  // A heavy panel dropping into place: a falling thud and a metal rattle.
  Samples s(Frames(0.45f));
  Noise noise(static_cast<unsigned>(hz));
  Add(s, 0.0f, Tone{Wave::kSine, hz * 2.0f, hz, 0.4f, weight, 0.001f, 0.15f});
  Add(s, 0.0f, Hiss{Filter::kLowPass, 1200, 0, 0.7f, 0.06f, 0.8f, 0.0005f, 0.03f}, noise);
  Strike(s, 0.002f, hz * 6.1f, {{1.0f, 0.3f, 0.08f}, {2.76f, 0.2f, 0.05f}, {5.4f, 0.1f, 0.03f}}, 0.6f);
  return s;
}

Samples ConditionPress() {
  Samples s(Frames(0.3f));
  Noise noise(13);
  Click(s, 0.0f, 1500.0f, 0.7f, noise);
  Add(s, 0.02f, Tone{Wave::kSquare, 500, 1000, 0.22f, 0.3f, 0.005f, 0.2f});
  return s;
}

Samples ConditionRelease() {
  Samples s(Frames(0.25f));
  Noise noise(14);
  Click(s, 0.0f, 1200.0f, 0.7f, noise);
  Add(s, 0.02f, Tone{Wave::kSquare, 900, 500, 0.18f, 0.3f, 0.005f, 0.15f});
  return s;
}

Samples PageTurn() {
  // Paper flicked over: a soft rise of broad noise and a crisp end.
  Samples s(Frames(0.35f));
  Noise noise(19);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 1500, 5000, 0.6f, 0.25f, 0.6f, 0.15f, 0.0f}, noise);
  Add(s, 0.22f, Hiss{Filter::kHighPass, 3000, 0, 0.7f, 0.06f, 0.7f, 0.001f, 0.03f}, noise);
  return s;
}

Samples CatalogOpen() {
  // A thick catalog thumped on the desk and opened.
  Samples s = PageTurn();
  Samples thump(Frames(0.2f));
  Noise noise(20);
  Add(thump, 0.0f, Tone{Wave::kSine, 160, 80, 0.2f, 0.9f, 0.001f, 0.07f});
  Add(thump, 0.0f, Hiss{Filter::kLowPass, 900, 0, 0.7f, 0.05f, 0.6f, 0.0005f, 0.03f}, noise);
  Samples all(Frames(0.5f));
  Add(all, 0.0f, thump);
  Add(all, 0.12f, s);
  return all;
}

Samples TabPress() {
  Samples s(Frames(0.1f));
  Noise noise(9);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 2500, 0, 1.0f, 0.03f, 0.8f, 0.001f, 0.015f}, noise);
  Add(s, 0.0f, Tone{Wave::kSine, 800, 700, 0.08f, 0.4f, 0.001f, 0.03f});
  return s;
}

Samples PartsRattle(unsigned seed, int clinks) {
  // Loose bolts and small parts shaken in a tray: clinks at random times,
  // each a struck piece of metal of its own pitch.
  Samples s(Frames(0.1f + clinks * 0.06f));
  Noise noise(seed);
  float at = 0.0f;
  for (int i = 0; i < clinks; ++i) {
    const float hz = 1800.0f + 2200.0f * noise.Unit();
    Strike(s, at, hz, {{1.0f, 1.0f, 0.05f}, {2.32f, 0.5f, 0.03f}, {3.91f, 0.3f, 0.02f}},
           0.4f + 0.4f * noise.Unit());
    Add(s, at, Hiss{Filter::kHighPass, 4000, 0, 0.7f, 0.01f, 0.3f, 0.0005f, 0.004f}, noise);
    at += 0.02f + 0.06f * noise.Unit();
  }
  Add(s, 0.0f, Hiss{Filter::kBandPass, 3000, 0, 1.0f, at + 0.05f, 0.08f, 0.01f, 0.0f}, noise);
  return s;
}

Samples Zipper() {
  // Teeth passing the slider ever faster, over a rising band of noise.
  Samples s(Frames(0.45f));
  Noise noise(5);
  float at = 0.0f;
  while (at < 0.4f) {
    Add(s, at, Hiss{Filter::kBandPass, 3500, 0, 2.0f, 0.006f, 0.8f, 0.0003f, 0.003f}, noise);
    at += 0.012f - 0.006f * (at / 0.4f);
  }
  Add(s, 0.0f, Hiss{Filter::kBandPass, 1500, 4000, 1.0f, 0.42f, 0.25f, 0.05f, 0.0f}, noise);
  return s;
}

Samples JobOffer() {
  // A pager's two bright beeps.
  Samples s(Frames(0.5f));
  for (float at : {0.0f, 0.2f}) {
    Add(s, at, Tone{Wave::kSquare, 1760, 1760, 0.13f, 0.35f, 0.003f, 0.0f});
    Add(s, at, Tone{Wave::kSine, 2640, 2640, 0.13f, 0.25f, 0.003f, 0.0f});
  }
  return s;
}

Samples JobUpdate() {
  // A two-way radio: a squelch burst and a short falling chirp.
  Samples s(Frames(0.55f));
  Noise noise(7);
  Add(s, 0.0f, Hiss{Filter::kBandPass, 1800, 0, 0.5f, 0.12f, 0.6f, 0.002f, 0.0f}, noise);
  Add(s, 0.14f, Tone{Wave::kSquare, 1300, 1300, 0.08f, 0.35f, 0.003f, 0.0f});
  Add(s, 0.25f, Tone{Wave::kSquare, 1000, 1000, 0.08f, 0.35f, 0.003f, 0.0f});
  Add(s, 0.36f, Hiss{Filter::kBandPass, 1800, 0, 0.5f, 0.08f, 0.5f, 0.002f, 0.0f}, noise);
  return s;
}

}  // namespace sampledata
