#pragma once
// The game's background music and victory jingles. At most one music track
// plays at a time, looped; a track is loaded when it starts and unloaded when
// it stops (unless its mode is 1), so that only one music file is in memory.
// Jingles are shared sounds, loaded once and played in turn.

#include "base/ptrarray.h"
#include "base/tstring.h"

class TVSound;

// Where the jukebox gets its sounds: the resource manager in the game.
class TJukeSoundSource {
 public:
  virtual ~TJukeSoundSource() = default;
  // The sound of the name (inside the sound folder when inSoundFolder); a
  // shared one counts a reference, a private one belongs to the caller.
  virtual TVSound* LoadSound(const char* name, bool inSoundFolder, bool shared) = 0;
  // Gives a reference to a shared sound back.
  virtual bool Unref(const void* sound) = 0;
};

class TJukeTrack {
 public:
  TJukeTrack(int aMode, const TString& aPath) : mode(aMode), path(aPath) {}
  TJukeTrack(const TJukeTrack&) = delete;
  TJukeTrack& operator=(const TJukeTrack&) = delete;
  ~TJukeTrack();

  // Loads the sound unless it is kept (mode 1), and plays it looped.
  int Play(TJukeSoundSource& source);
  // Stops it; unless the mode is 1 the sound is deleted.
  void Stop();

  int mode;
  TString path;
  TVSound* sound = nullptr;
};

class TJukeBox {
 public:
  explicit TJukeBox(TJukeSoundSource& soundSource);
  TJukeBox(const TJukeBox&) = delete;
  TJukeBox& operator=(const TJukeBox&) = delete;
  // Gives the jingles back and deletes the tracks.
  ~TJukeBox();

  // The game's three tracks and two jingles.
  void LoadMusic();
  void AddTrack(const TString& name, int mode);
  void AddJingle(const TString& name);

  // Stops the current track and plays track n; the track count (and nothing
  // changes) when n is out of range.
  int PlayTrack(int n);
  void StopTrack();
  // Stops the current jingle and plays the next one, round robin; 0 without
  // jingles.
  int PlayNextJingle();
  void StopJingle();

  TPtrArray<TJukeTrack> tracks;
  TPtrArray<TVSound> jingles;
  int currentJingle = -1;
  int currentTrack = -1;

 private:
  TJukeSoundSource& source;
};

// The game's jukebox, made by the program's entry.
extern TJukeBox* JukeBox;
