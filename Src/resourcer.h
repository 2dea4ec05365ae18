#pragma once
// The resource manager: loads the game's bitmaps and sounds by path and
// shares them. A
// second request for a path hands out the same object and counts one more
// reference; references are given back with Unref, and objects nobody holds
// stay loaded until DetachUnused frees them. Bitmaps are converted to the
// display pixel format when they are loaded, so that they paste as they are.
//
// Every game path is built from DataFolder with the game's '\' separators;
// the platform's file layer translates them.

#include "Src/jukebox.h"
#include "base/ptrarray.h"
#include "base/tstring.h"

class TKitImage;
class TVSound;

// "Data\"
extern const TString DataFolder;

// What an entry holds.
enum TResourceKind : int {
  kResourceBitmap = 0,
  kResourceSound = 1,
};

// One shared object, found by its path (letter case ignored). Deleting the
// entry deletes its object.
class TResourceEntry {
 public:
  TResourceEntry(const TString& aPath, TKitImage* bitmap);
  TResourceEntry(const TString& aPath, TVSound* sound);
  TResourceEntry(const TResourceEntry&) = delete;
  TResourceEntry& operator=(const TResourceEntry&) = delete;
  ~TResourceEntry();

  TString path;
  int kind;
  void* object;
  // References handed out and not given back.
  int count = 0;
};

// It is also where the jukebox gets its music and jingles.
class TResourcer : public TJukeSoundSource {
 public:
  TResourcer();
  TResourcer(const TResourcer&) = delete;
  TResourcer& operator=(const TResourcer&) = delete;
  // Only empties the list: entries still held at exit are not deleted.
  ~TResourcer() override;

  // DataFolder + "GfxDemo\" + name, whole, in a buffer that the next call
  // overwrites.
  static const char* GfxPath(const char* name);
  // DataFolder + "Sound8\" + name, in a second such buffer.
  static const char* SoundPath(const char* name);

  // The shared bitmap of the path (GfxPath(name) when inGfxFolder), loaded
  // and converted on first use. A bitmap that cannot be loaded is fatal.
  TKitImage* LoadBitmap(const char* name, bool inGfxFolder);
  // The sound of the path (SoundPath(name) when inSoundFolder). A shared
  // sound is found by its path and counted like a bitmap; a private one is
  // never an entry and belongs to the caller. A sound that cannot be loaded
  // is fatal in TVSound::Load.
  TVSound* LoadSound(const char* name, bool inSoundFolder, bool shared) override;

  // Gives one reference back; false for null or an object no entry holds.
  bool Unref(const void* object) override;
  bool UnrefByPath(const char* path);
  TResourceEntry* FindByObject(const void* object) const;
  // Frees every entry whose count is below 1, then closes the gaps.
  void DetachUnused();
  // Every count to 0, so that DetachUnused frees everything.
  void UnrefAll();
  // Lists the sound entries in the log.
  void LogSounds() const;

  TPtrArray<TResourceEntry> entries;

 private:
  TResourceEntry* FindByPath(const char* path, int kind) const;
};

extern TResourcer Resourcer;
