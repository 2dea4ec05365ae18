// The music: three short loops of a little band (drums, bass, chords and a
// tune) whose notes ring on across the loop point, and two victory jingles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sampledata/soundmakers.h"

namespace sampledata {
namespace {

// A plucked string (Karplus-Strong): a burst of noise circulating through a
// delay of one period, softened a little on each pass.
void Pluck(Samples& s, float at, float hz, float seconds, float level, Noise& noise, bool wrap) {
  const int period = std::max(2, static_cast<int>(std::lround(kSoundRate / hz)));
  std::vector<float> line(period);
  for (float& v : line) v = noise.Signed();
  Samples note(Frames(seconds));
  float previous = 0.0f;
  for (std::size_t i = 0; i < note.size(); ++i) {
    const int k = static_cast<int>(i % period);
    const float v = line[k];
    line[k] = 0.996f * 0.5f * (v + previous);
    previous = v;
    const float t = float(i) / kSoundRate;
    note[i] = v * std::min(1.0f, (seconds - t) / 0.02f);
  }
  Add(s, at, note, level, wrap);
}

void Kick(Samples& s, float at, float level, bool wrap) {
  Add(s, at, Tone{Wave::kSine, 160, 42, 0.3f, level, 0.001f, 0.15f}, wrap);
}

void Snare(Samples& s, float at, float level, Noise& noise, bool wrap) {
  Add(s, at, Hiss{Filter::kBandPass, 3000, 0, 0.6f, 0.2f, level, 0.001f, 0.09f}, noise, wrap);
  Add(s, at, Tone{Wave::kTriangle, 200, 170, 0.1f, level * 0.5f, 0.001f, 0.05f}, wrap);
}

void Hat(Samples& s, float at, float level, Noise& noise, bool wrap) {
  Add(s, at, Hiss{Filter::kHighPass, 7000, 0, 0.7f, 0.06f, level, 0.0005f, 0.025f}, noise, wrap);
}

// An electric piano: a sine with a bell-like upper partial, dying away.
void Keys(Samples& s, float at, float note, float seconds, float level, bool wrap) {
  const float hz = NoteHz(note);
  Add(s, at, Tone{Wave::kSine, hz, hz, seconds, level, 0.004f, 1.4f}, wrap);
  Add(s, at, Tone{Wave::kSine, hz * 4.0f, hz * 4.0f, seconds * 0.5f, level * 0.15f, 0.002f, 0.25f}, wrap);
  Add(s, at, Tone{Wave::kTriangle, hz * 2.0f, hz * 2.0f, seconds, level * 0.2f, 0.004f, 0.9f}, wrap);
}

// A soft string pad: two detuned triangles swelling in.
void Pad(Samples& s, float at, float note, float seconds, float level, bool wrap) {
  for (float detune : {-0.07f, 0.07f})
    Add(s, at,
        Tone{Wave::kTriangle, NoteHz(note + detune), NoteHz(note + detune), seconds, level, seconds * 0.3f,
             0.0f, 5.0f, 0.003f},
        wrap);
}

void Bass(Samples& s, float at, float note, float seconds, float level, bool wrap) {
  const float hz = NoteHz(note);
  Add(s, at, Tone{Wave::kSine, hz, hz, seconds, level, 0.003f, 1.0f}, wrap);
  Add(s, at, Tone{Wave::kSaw, hz, hz, seconds, level * 0.25f, 0.003f, 0.3f}, wrap);
}

void Lead(Samples& s, float at, float note, float seconds, float level, bool wrap) {
  const float hz = NoteHz(note);
  Add(s, at, Tone{Wave::kPulse25, hz, hz, seconds, level, 0.01f, 1.5f, 5.5f, 0.006f}, wrap);
}

struct Song {
  float bpm;
  std::vector<std::vector<float>> chords;  // one a bar, MIDI notes, root first
  std::vector<float> tune;                 // one note an eighth, 0 a rest; empty: arpeggios
};

}  // namespace

Samples MusicLoop(int track) {
  static const Song songs[] = {
      // A relaxed loop in C: C, A minor, F, G.
      {100,
       {{48, 64, 67, 72}, {45, 64, 69, 72}, {41, 65, 69, 72}, {43, 62, 67, 71}},
       {72, 0, 76, 0,  79, 76, 74, 72, 76, 0, 72, 0, 69, 72, 76, 0,
        77, 0, 76, 74, 72, 0,  69, 0,  74, 0, 71, 0, 67, 0,  0,  0}},
      // A bouncy garage shuffle in A: A, D, A, E.
      {120,
       {{45, 61, 64, 69}, {50, 62, 66, 69}, {45, 61, 64, 69}, {40, 59, 64, 68}},
       {69, 0, 72, 69, 74, 0, 72, 69, 74, 0, 77, 74, 78, 0, 74, 0,
        69, 0, 72, 69, 76, 0, 74, 72, 71, 0, 68, 0,  64, 0, 0,  0}},
      // A warm, thankful loop in F: F, D minor, B flat, C.
      {110, {{41, 65, 69, 72}, {38, 65, 69, 74}, {46, 65, 70, 74}, {48, 64, 67, 72}}, {}},
  };
  const Song& song = songs[track];
  const float beat = 60.0f / song.bpm;
  const int bars = static_cast<int>(song.chords.size());
  Samples s(Frames(bars * 4 * beat));
  Noise noise(600 + track);
  for (int bar = 0; bar < bars; ++bar) {
    const std::vector<float>& chord = song.chords[bar];
    const float start = bar * 4 * beat;
    // Drums: kick on 1 and 3 (and an extra push in the shuffle), snare on 2
    // and 4, hats on the eighths.
    for (int b = 0; b < 4; ++b) {
      const float at = start + b * beat;
      if (b % 2 == 0) Kick(s, at, 0.8f, true);
      if (b % 2 == 1) Snare(s, at, track == 0 ? 0.25f : 0.4f, noise, true);
      const float swing = track == 1 ? beat * 0.16f : 0.0f;
      Hat(s, at, 0.15f, noise, true);
      Hat(s, at + beat * 0.5f + swing, 0.09f, noise, true);
    }
    if (track == 1) Kick(s, start + 2.5f * beat, 0.5f, true);
    // Bass: root and fifth, walking up to the next bar in the shuffle.
    const float root = chord[0] - 12.0f * (chord[0] > 44 ? 1.0f : 0.0f);
    const float line[3][4] = {{0, 0, 7, 0}, {0, 4, 7, 9}, {0, 7, 12, 7}};
    for (int b = 0; b < 4; ++b) Bass(s, start + b * beat, root + line[track][b], beat * 0.95f, 0.5f, true);
    // Chords.
    for (std::size_t k = 1; k < chord.size(); ++k) {
      if (track == 0) {
        Keys(s, start, chord[k], beat * 2.0f, 0.15f, true);
        Keys(s, start + beat * 2.5f, chord[k], beat * 1.5f, 0.1f, true);
      } else if (track == 1) {
        for (int b = 0; b < 4; ++b)
          Keys(s, start + b * beat + beat * 0.5f + beat * 0.16f, chord[k], beat * 0.3f, 0.08f, true);
      } else {
        Pad(s, start, chord[k], 4 * beat, 0.08f, true);
      }
    }
    // The tune, or (in the third loop) a plucked arpeggio of the chord.
    for (int e = 0; e < 8; ++e) {
      const float at = start + e * beat * 0.5f;
      if (track == 2) {
        const float note = chord[1 + (e * 5 / 2) % 3] + (e >= 4 ? 12.0f : 0.0f);
        Pluck(s, at, NoteHz(note), beat * 1.5f, 0.35f, noise, true);
        continue;
      }
      const float note = song.tune[bar * 8 + e];
      if (note <= 0) continue;
      int held = 1;
      while (e + held < 8 && song.tune[bar * 8 + e + held] <= 0 && held < 2) ++held;
      if (track == 0)
        Pluck(s, at, NoteHz(note), beat * 0.5f * held + 0.3f, 0.4f, noise, true);
      else
        Lead(s, at, note, beat * 0.5f * held, 0.12f, true);
    }
  }
  return s;
}

Samples Victory(int jingle) {
  Samples s(Frames(2.8f));
  Noise noise(700 + jingle);
  if (jingle == 0) {
    // Up the C major chord and a held chord over a snare roll.
    const float notes[] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k) {
      Lead(s, k * 0.11f, notes[k], 0.14f, 0.25f, false);
      Pluck(s, k * 0.11f, NoteHz(notes[k]), 0.4f, 0.4f, noise, false);
    }
    for (int k = 0; k < 12; ++k) Snare(s, 0.5f + k * 0.05f, 0.15f + 0.02f * k, noise, false);
    Kick(s, 1.1f, 1.0f, false);
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f, 79.0f}) Pad(s, 1.1f, note, 1.6f, 0.12f, false);
    Lead(s, 1.1f, 84, 1.4f, 0.2f, false);
    Bass(s, 1.1f, 36, 1.5f, 0.6f, false);
  } else {
    // A brassy "ta-ta-ta-taaa": three quick Gs and a long C, then the chord.
    const float at[] = {0.0f, 0.15f, 0.3f, 0.5f};
    const float notes[] = {67, 67, 67, 72};
    const float lengths[] = {0.11f, 0.11f, 0.11f, 1.6f};
    for (int k = 0; k < 4; ++k)
      for (float detune : {-0.08f, 0.0f, 0.08f})
        Add(s, at[k],
            Tone{Wave::kSaw, NoteHz(notes[k] + detune), NoteHz(notes[k] + detune), lengths[k], 0.1f, 0.02f,
                 k == 3 ? 1.8f : 0.0f, 5.5f, 0.005f});
    for (float note : {48.0f, 55.0f, 64.0f, 67.0f}) Pad(s, 0.5f, note, 1.7f, 0.12f, false);
    Kick(s, 0.5f, 1.0f, false);
    Snare(s, 0.5f, 0.4f, noise, false);
    Bass(s, 0.5f, 36, 1.6f, 0.5f, false);
    Strike(s, 0.5f, 1046.5f, {{1.0f, 1.0f, 0.8f}, {2.0f, 0.4f, 0.5f}, {3.0f, 0.2f, 0.3f}}, 0.15f);
  }
  return s;
}

}  // namespace sampledata
