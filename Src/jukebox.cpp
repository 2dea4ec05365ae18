/*
 * Plays the jukebox's music tracks and jingles. A track owns a private looped sound that Play
 * loads from the source and Stop drops, unless the track's mode is 1. Jingles are shared sounds
 * loaded once by AddJingle and given back to the source in the destructor. PlayTrack and
 * PlayNextJingle first stop whatever the current index points at, so at most one track and one
 * jingle started here play at a time.
 */
#include "Src/jukebox.h"

#include "Src/vsound.h"

TJukeBox* JukeBox = nullptr;

TJukeTrack::~TJukeTrack() {
  Stop();
  delete sound;
}

int TJukeTrack::Play(TJukeSoundSource& source) {
  // A kept (mode 1) track reuses its sound; any other mode gets a fresh private load each time,
  // replacing whatever was left.
  if (!sound || mode != 1) {
    delete sound;
    sound = source.LoadSound(path.GetText(), true, false);
  }
  // A failed load returns 0 without playing anything.
  if (!sound) return 0;
  sound->SetLooping(true);
  return sound->Play();
}

void TJukeTrack::Stop() {
  if (sound) sound->Stop();
  if (mode != 1) {
    delete sound;
    sound = nullptr;
  }
}

TJukeBox::TJukeBox(TJukeSoundSource& soundSource)
    : tracks(0, TPtrArray<TJukeTrack>::KeepItem, 16),
      jingles(0, TPtrArray<TVSound>::KeepItem, 16),
      source(soundSource) {}

TJukeBox::~TJukeBox() {
  // Shared jingles are unreferenced, not deleted, while tracks own their sounds and delete them.
  for (TVSound* jingle : jingles)
    if (jingle) source.Unref(jingle);
  for (TJukeTrack* track : tracks) delete track;
  tracks.Clear();
  jingles.Clear();
}

void TJukeBox::LoadMusic() {
  AddTrack("music\\loop1.wav", 0);
  AddTrack("music\\loop2.wav", 0);
  AddTrack("music\\loop4.wav", 0);
  AddJingle("music\\victory2.wav");
  AddJingle("music\\victory3.wav");
}

void TJukeBox::AddTrack(const TString& name, int mode) { tracks.Add(new TJukeTrack(mode, name)); }

void TJukeBox::AddJingle(const TString& name) { jingles.Add(source.LoadSound(name.GetText(), true, true)); }

int TJukeBox::PlayTrack(int n) {
  const int count = int(tracks.GetCount());
  // Out-of-range n returns the count (e.g. 3 for n = 5 with three tracks), and the current track
  // keeps playing.
  if (n < 0 || n >= count) return count;
  StopTrack();
  currentTrack = n;
  return tracks[unsigned(n)]->Play(source);
}

void TJukeBox::StopTrack() {
  if (currentTrack >= 0 && currentTrack < int(tracks.GetCount())) tracks[unsigned(currentTrack)]->Stop();
}

int TJukeBox::PlayNextJingle() {
  StopJingle();
  // From the starting -1, the first call plays jingle 0; with two jingles the calls go 0, 1, 0, 1.
  ++currentJingle;
  const int count = int(jingles.GetCount());
  if (currentJingle < 0 || currentJingle >= count) currentJingle = 0;
  if (count == 0) return 0;
  TVSound* jingle = jingles[unsigned(currentJingle)];
  return jingle ? jingle->Play() : 0;
}

void TJukeBox::StopJingle() {
  if (currentJingle >= 0 && currentJingle < int(jingles.GetCount()) && jingles[unsigned(currentJingle)])
    jingles[unsigned(currentJingle)]->Stop();
}
